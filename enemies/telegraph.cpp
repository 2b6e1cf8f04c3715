/*
 * Runs a timed warning ring. show places it and restarts the clock, update counts unpaused time
 * and hides it at the end, and draw turns elapsed over duration into a disc growing to the full
 * radius. One object is switched on and off for reuse, so each show must set every field afresh.
 */
#include "enemies/telegraph.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/scene/world.hpp"
#include "game/gi.hpp"

namespace vorlash {

void TelegraphMark::show(engine::Vec3 at, float reach, float seconds) {
  transform().set_position({at.x, at.y, -0.3f});
  radius = std::max(reach, 0.3f);
  // Kept above zero because draw divides by it; a caller may pass 0 seconds.
  duration = std::max(seconds, 1e-3f);
  elapsed = 0;
  object().set_active(true);
}

void TelegraphMark::hide() { object().set_active(false); }

bool TelegraphMark::showing() const { return object().active_self(); }

void TelegraphMark::update() {
  if (GI::is_loading || engine::Time::is_paused()) return;
  elapsed += engine::Time::delta_time();
  if (elapsed >= duration) hide();
}

void TelegraphMark::draw(engine::WorldPainter& p) {
  float done = std::clamp(elapsed / duration, 0.f, 1.f);
  // Faster pulses as the strike nears.
  float pulse = 0.5f + 0.5f * std::sin(elapsed * (8 + 16 * done));
  auto alpha = static_cast<uint8_t>(70 + 60 * done);
  p.circle({0, 0}, radius * done, engine::Color::rgb(230, 40, 40, alpha));
  p.circle_outline({0, 0}, radius, engine::Color::rgb(255, 90, 60, static_cast<uint8_t>(160 + 90 * pulse)), 0.08f);
}

TelegraphMark* make_telegraph_mark() {
  engine::Object* o = engine::create_object("telegraph_mark");
  auto* mark = o->add_component<TelegraphMark>();
  mark->sorting_order = 27;
  o->set_active(false);
  return mark;
}

}  // namespace vorlash
