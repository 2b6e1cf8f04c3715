#include "game/active_level.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "engine/assets/asset_store.hpp"
#include "fx/damage_text.hpp"

namespace vorlash {

Active_Level::Active_Level() = default;

namespace {

// Covered length of the horizontal line at `y` (merged block intervals). Rooms have a few dozen
// blocks at most; past kMaxBlocks the rest are not counted.
float covered_length(std::span<const engine::Vec4> grounds, float y) {
  constexpr size_t kMaxBlocks = 256;
  std::array<std::pair<float, float>, kMaxBlocks> spans;
  size_t n = 0;
  for (const engine::Vec4& g : grounds)
    if (n < kMaxBlocks && y >= g.y - g.w * 0.5f && y <= g.y + g.w * 0.5f)
      spans[n++] = {g.x - g.z * 0.5f, g.x + g.z * 0.5f};
  std::sort(spans.begin(), spans.begin() + static_cast<std::ptrdiff_t>(n));
  float total = 0, end = -std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < n; ++i) {
    float lo = std::max(spans[i].first, end);
    if (spans[i].second > lo) total += spans[i].second - lo;
    end = std::max(end, spans[i].second);
  }
  return total;
}

}  // namespace

std::optional<engine::Rect> Active_Level::extent_of(std::span<const engine::Vec4> grounds) {
  if (grounds.empty()) return std::nullopt;
  engine::Rect r{{grounds[0].x, grounds[0].y}, {grounds[0].x, grounds[0].y}};
  for (const engine::Vec4& g : grounds) {
    r.min = {std::min(r.min.x, g.x - g.z * 0.5f), std::min(r.min.y, g.y - g.w * 0.5f)};
    r.max = {std::max(r.max.x, g.x + g.z * 0.5f), std::max(r.max.y, g.y + g.w * 0.5f)};
  }
  // Lines just above each block's underside; the fullest of them is the floor's.
  constexpr float kAbove = 1e-3f, kSlack = 1.f;
  float fullest = 0;
  for (const engine::Vec4& g : grounds) fullest = std::max(fullest, covered_length(grounds, g.y - g.w * 0.5f + kAbove));
  float floor_bottom = r.max.y;
  for (const engine::Vec4& g : grounds) {
    float bottom = g.y - g.w * 0.5f;
    if (bottom < floor_bottom && covered_length(grounds, bottom + kAbove) >= fullest - kSlack) floor_bottom = bottom;
  }
  r.min.y = floor_bottom;
  return r;
}

engine::Rect Active_Level::inside_of(std::span<const engine::Vec4> grounds, const engine::Rect& extent) {
  // A wall may stand a little in from the extent's side (on a floor that reaches past it).
  constexpr float kSideSlack = 1.f, kTopSlack = 2.f;
  engine::Rect r = extent;
  float left = extent.min.x, right = extent.max.x;
  for (const engine::Vec4& g : grounds) {
    float x0 = g.x - g.z * 0.5f, x1 = g.x + g.z * 0.5f, top = g.y + g.w * 0.5f;
    if (top < extent.max.y - kTopSlack) continue;
    if (x0 <= extent.min.x + kSideSlack) left = std::max(left, x1);
    if (x1 >= extent.max.x - kSideSlack) right = std::min(right, x0);
  }
  if (left < right) {
    r.min.x = left;
    r.max.x = right;
  }
  return r;
}

void Active_Level::clear_room_lists() {
  enemys.clear();
  platforms.clear();
  free_enemy_bullets.clear();
  free_texts.clear();
  room_clear_latched = false;
}

Damage_Text* Active_Level::get_free_text() {
  while (!free_texts.empty()) {
    Damage_Text* text = free_texts.front().get();
    free_texts.erase(free_texts.begin());
    if (text) return text;  // texts of a room that is gone read as null and are skipped
  }
  engine::AssetStore& store = engine::AssetStore::instance();
  if (!store.has("Damage_Text", engine::AssetKind::Template)) return nullptr;
  engine::Object* copy = store.instantiate_now("Damage_Text", {});
  Damage_Text* text = copy ? copy->get_component<Damage_Text>() : nullptr;
  if (text) text->home_pool = &free_texts;
  return text;
}

}  // namespace vorlash
