#include "enemies/health_bar_enemy.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/scene/world.hpp"

namespace vorlash {

using engine::Color;

void HealthBarEnemy::update_bar(float amount) {
  health = amount;
  fill = health_max > 0 ? std::clamp(amount / health_max, 0.f, 1.f) : 0.f;
  trail = std::max(trail, fill);
}

void HealthBarEnemy::update() {
  // Unscaled: the band settles the same while the game runs slowed.
  if (trail > fill) trail = std::max(fill, trail - kTrailSpeed * engine::Time::unscaled_delta_time());
}

namespace {

// The bar's backing: a box of `size` with its corners cut twice, in eight points, the outline of a
// box rounded by `corner` pixels as few points draw it. The frame is scaled unevenly, so the cuts
// are measured in pixels.
void backing(engine::WorldPainter& p, engine::Vec2 size, float corner, Color colour) {
  engine::Vec2 o = p.to_screen({0, 0});
  float kx = std::max((p.to_screen({1, 0}) - o).length(), 1e-4f);
  float ky = std::max((p.to_screen({0, 1}) - o).length(), 1e-4f);
  engine::Vec2 h = size * 0.5f;
  // Tangents of the arc at an eighth and three eighths of a turn meet the sides this far from the
  // corner, as a share of its radius: 1 - tan(22.5 degrees).
  constexpr float kCut = 0.5858f;
  float cx = std::min(corner / kx, h.x) * kCut, cy = std::min(corner / ky, h.y) * kCut;
  p.polygon({{h.x, h.y - cy},
             {h.x - cx, h.y},
             {-h.x + cx, h.y},
             {-h.x, h.y - cy},
             {-h.x, -h.y + cy},
             {-h.x + cx, -h.y},
             {h.x - cx, -h.y},
             {h.x, -h.y + cy}},
            colour);
}

}  // namespace

void HealthBarEnemy::draw(engine::WorldPainter& p) {
  // One unit long and one unit high in the bar's frame; the controller scales it.
  backing(p, {1.08f, 1.5f}, p.to_pixels(0.2f), Color::rgb(20, 16, 24));
  // Side by side, never stacked: each pixel once.
  auto band = [&](float from, float to, Color c) {
    if (to - from <= 1e-3f) return;
    p.rect({-0.5f + 0.5f * (from + to), 0}, {to - from, 1}, c);
  };
  band(fill, trail, Color::rgb(255, 235, 170));
  band(0, fill,
       fill > 0.5f    ? Color::rgb(90, 210, 80)
       : fill > 0.25f ? Color::rgb(240, 190, 40)
                      : Color::rgb(230, 60, 50));
}

void HealthBarEnemyController::awake() {
  engine::Object* bar = engine::create_object("health_bar", &transform());
  bar->transform().set_local_position(offset_position);
  bar->transform().set_local_scale({size_bar.x, size_bar.y, 1});
  health_bar = bar->add_component<HealthBarEnemy>();
  health_bar->sorting_order = 50;  // over creatures and shots
  health_bar->health_barUI = bar;
  health_barUI = bar;
  bar->set_active(false);
}

void HealthBarEnemyController::reset(float max_health) {
  if (!health_bar) return;
  health_bar->health_max = max_health;
  health_bar->health = max_health;
  health_bar->fill = health_bar->trail = 1;
  hide();
}

void HealthBarEnemyController::show() {
  if (health_barUI) health_barUI->set_active(true);
}

void HealthBarEnemyController::hide() {
  if (health_barUI) health_barUI->set_active(false);
}

void HealthBarEnemyController::update_bar(float amount) {
  if (health_bar) health_bar->update_bar(amount);
}

bool HealthBarEnemyController::shown() const { return health_barUI && health_barUI->active_self(); }

}  // namespace vorlash
