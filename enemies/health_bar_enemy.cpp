#include "enemies/health_bar_enemy.hpp"

#include <algorithm>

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

void HealthBarEnemy::draw(engine::WorldPainter& p) {
  // One unit long and one unit high in the bar's frame; the controller scales it.
  p.rect({0, 0}, {1.08f, 1.5f}, Color::rgb(20, 16, 24, 220), 0.2f);
  auto band = [&](float fraction, Color c) {
    if (fraction <= 0) return;
    p.rect({-0.5f + 0.5f * fraction, 0}, {fraction, 1}, c);
  };
  band(trail, Color::rgb(255, 235, 170));
  band(fill, fill > 0.5f ? Color::rgb(90, 210, 80) : fill > 0.25f ? Color::rgb(240, 190, 40) : Color::rgb(230, 60, 50));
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
