#pragma once
// How the menu looks: its colours, type sizes and the backdrop with the game's title behind every
// screen. The screens lay themselves out and take every colour and size from here, so a new look
// for the title scene changes this file and the menu's sprites, not the screens.
#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"

namespace vorlash::menu_look {

using engine::Color;

// Backdrop: a dusk sky over layered hills.
inline constexpr Color kSkyTop = Color{0.07f, 0.10f, 0.20f, 1};
inline constexpr Color kSkyBottom = Color{0.20f, 0.17f, 0.32f, 1};

// Panels and cards.
inline constexpr Color kPanel = Color{0.10f, 0.13f, 0.21f, 1};
inline constexpr Color kPanelOutline = Color{0.47f, 0.58f, 0.78f, 1};
inline constexpr Color kCard = Color{0.16f, 0.20f, 0.31f, 1};
inline constexpr Color kBar = Color{0.05f, 0.06f, 0.11f, 0.85f};
inline constexpr Color kVeil = Color{0, 0, 0, 0.66f};

// Text.
inline constexpr Color kTitle = Color{0.98f, 0.78f, 0.35f, 1};
inline constexpr Color kText = Color{1, 1, 1, 1};
inline constexpr Color kSoftText = Color{0.78f, 0.84f, 0.95f, 1};
inline constexpr Color kGold = Color{1.0f, 0.82f, 0.25f, 1};
inline constexpr Color kCrystal = Color{0.50f, 0.86f, 1.0f, 1};
inline constexpr Color kXp = Color{0.55f, 0.95f, 0.45f, 1};

// Buttons by their weight on the screen.
inline constexpr Color kPlayButton = Color{0.27f, 0.70f, 0.33f, 1};
inline constexpr Color kButton = Color{0.23f, 0.36f, 0.58f, 1};
inline constexpr Color kQuietButton = Color{0.22f, 0.25f, 0.34f, 1};
inline constexpr Color kWarmButton = Color{0.80f, 0.47f, 0.18f, 1};

// Type sizes, canvas units.
inline constexpr float kHugeType = 120;
inline constexpr float kTitleType = 72;
inline constexpr float kHeadType = 52;
inline constexpr float kBodyType = 38;
inline constexpr float kSmallType = 30;

// Type this large is a heading or a number to be seen from afar: it is set in the display face.
inline constexpr float kDisplayFrom = kTitleType * 0.85f;

// The experience bar's fill.
inline constexpr Color kXpFill = Color{0.45f, 0.85f, 0.35f, 1};

// Builds the sky, the hills and the game's name under `parent` (behind the screens).
void build_backdrop(engine::Transform* parent);

}  // namespace vorlash::menu_look
