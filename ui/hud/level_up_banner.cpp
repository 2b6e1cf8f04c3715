#include "ui/hud/level_up_banner.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/scene/world.hpp"
#include "player/player.hpp"
#include "ui/i18n/i18n.hpp"

namespace vorlash {

using engine::Color;
using engine::Vec2;

void LevelUpBanner::show() {
  shown_ = true;
  words_ = I18N::get_localized_string("[level_up]");
  shown_at_ = engine::Time::unscaled_time();
  late_update();
  transform().snap_interpolation();  // no slide in from where it stood last time
}

void LevelUpBanner::hide() { shown_ = false; }

double LevelUpBanner::age() const { return engine::Time::unscaled_time() - shown_at_; }

void LevelUpBanner::late_update() {
  if (!shown_) return;
  if (Player* hero = Player::current()) transform().set_position(hero->position() + engine::Vec3{0, 0, -0.02f});
}

void LevelUpBanner::draw(engine::WorldPainter& painter) {
  if (!shown_) return;
  const auto t = static_cast<float>(age());
  const auto soft = engine::Roundness::Soft;
  // Two rings, the second a beat behind, spreading from the hero's middle and fading as they go.
  for (float delay : {0.f, 0.12f}) {
    float k = std::clamp((t - delay) / 0.45f, 0.f, 1.f);
    if (k <= 0 || k >= 1) continue;
    float ease = 1 - (1 - k) * (1 - k);
    painter.circle_outline({0, 0.8f}, 0.7f + 2.2f * ease, kRingColour.with_alpha(0.85f * (1 - k)),
                           0.16f * (1 - k) + 0.04f, soft);
  }
  // The words pop in two steps and settle; a few whole-pixel sizes only, as the fonts keep a face per
  // size and a text line per size drawn.
  const float ppu = std::max(painter.pixels_per_unit(), 1e-3f);
  const float settled = std::max(std::round(kHeight * ppu / 4) * 4, 24.f);
  const float step = t < 0.06f ? 1.5f : t < 0.12f ? 1.25f : 1.f;
  const float height = std::round(settled * step) / ppu;
  // Kept inside the view: over a hero at the top of the screen the words come down until they read.
  Vec2 at{0, kAboveHero + 0.25f * std::min(t / 0.5f, 1.f)};
  const engine::Rect view = painter.view_rect();
  const Vec2 feet = transform().position().xy();
  const float half_width = height * 0.36f * static_cast<float>(words_.size()), half_height = height * 0.7f;
  at.x =
      std::clamp(feet.x, view.min.x + half_width, std::max(view.min.x + half_width, view.max.x - half_width)) - feet.x;
  at.y = std::min(feet.y + at.y, view.max.y - half_height) - feet.y;
  const float o = std::max(height * 0.06f, 1.5f / ppu);
  for (Vec2 d : {Vec2{o, -o}, Vec2{-o, o}, Vec2{o, o}, Vec2{-o, -o}})
    painter.text(words_, at + d, height, kOutline, engine::TextFace::Display);
  painter.text(words_, at, height, kWordsColour, engine::TextFace::Display);
}

LevelUpBanner* build_level_up_banner(engine::Transform* parent) {
  engine::Object* o = engine::create_object("level_up_banner", parent);
  auto* banner = o->add_component<LevelUpBanner>();
  banner->sorting_order = 30;  // over the hero and its bar
  return banner;
}

}  // namespace vorlash
