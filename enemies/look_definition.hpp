#pragma once
// The look of an enemy kind as content/enemies/looks.json authors it: a body of parts, each a
// primitive in units of the kind's radius, coloured from the kind's palette, moved by one
// animation channel. Read once at start-up; drawing only reads it.
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"

namespace vorlash {

enum class Look_Shape : uint8_t { CIRCLE, ELLIPSE, BOX, POLYGON, LINE, CAPSULE, EYE, RING };
enum class Look_Channel : uint8_t { NONE, BOB, FLAP, WALK, SPIN, SQUASH, WINDUP, FLASH, CHARGE };

struct Look_Part {
  static constexpr size_t kMaxPoints = 8;
  Look_Shape shape = Look_Shape::CIRCLE;
  Look_Channel channel = Look_Channel::NONE;
  bool mirror = false;
  // Palette colours take the hit and wind-up flash; written colours keep theirs.
  bool from_palette = false;
  uint8_t palette_index = 0;
  uint8_t point_count = 0;
  int8_t moving_point = -1;  // the point the channel moves; -1 moves the whole part
  engine::Color colour;
  engine::Vec2 at{}, size{};  // circles, eyes and rings keep their radius in size.x
  float width = 0;            // lines, capsules and rings; the corner of a box
  std::array<engine::Vec2, kMaxPoints> points{};
  float speed = 0, amount = 0, phase = 0;
  engine::Vec2 by{};  // the wind-up's displacement; the pivot of a spin
};

struct Look_Definition {
  static constexpr size_t kMaxColours = 8;
  std::vector<Look_Part> parts;
  std::array<engine::Color, kMaxColours> palette{};
  uint8_t palette_count = 0;
  engine::Color flash = engine::Color::rgb(255, 240, 150);
  // The palette's "body" and "dark" colours (the first two when it has neither): a death bursts
  // in them, and the outline that keeps the kind apart from any backdrop is drawn in the dark one.
  engine::Color body_colour = engine::Color::rgb(140, 140, 150);
  engine::Color dark_colour = engine::Color::rgb(60, 60, 70);
  float bob_speed = 0, bob_amount = 0;
  float lean = 0;  // degrees the body tips forward at the height of a wind-up
};

using Look_Table = std::unordered_map<std::string, std::shared_ptr<const Look_Definition>>;

// Reads every kind's look. Unknown shapes, channels and field names, bad colours, sizes out of
// range and bodies that do not exist are appended to `errors` (prefixed with the kind); a kind with
// such a fault is left out of the table.
Look_Table parse_look_table(const nlohmann::json& document, std::vector<std::string>& errors);

// Appends an error for every kind of `kinds` that has no look.
void validate_looks_cover(const Look_Table& table, std::span<const std::string> kinds,
                          std::vector<std::string>& errors);

// What a kind without a look wears: a grey lump with eyes, plainly a stand-in.
std::shared_ptr<const Look_Definition> placeholder_look();

std::string_view look_shape_name(Look_Shape shape);
std::string_view look_channel_name(Look_Channel channel);

}  // namespace vorlash
