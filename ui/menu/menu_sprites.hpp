#pragma once
// The menu's pictures, drawn by the renderer and registered by name in the sprite library (and as
// loadable sprites in the asset store): the currencies and life ("hc", "sc", "life"), the
// experience star ("xp"), the settings gear, the hint arrow, the four zone pictures and one
// thumbnail per world ("world_1" to "world_4"), each in its world's own scenery.
#include <string>

namespace vorlash {

// The currencies' one picture each, wherever a price, a purse or a reward shows them.
inline constexpr const char* kCrystalSprite = "hc";
inline constexpr const char* kGoldSprite = "sc";
inline constexpr const char* kZoneCleared = "zone_cleared";
inline constexpr const char* kZoneSelected = "zone_selected";
inline constexpr const char* kZoneToPlay = "zone_to_play";
inline constexpr const char* kZoneLocked = "zone_locked";
inline constexpr int kThumbnailWorlds = 4;

// "world_1" for world index 0.
std::string world_thumbnail(int world_index);

void register_menu_sprites();

}  // namespace vorlash
