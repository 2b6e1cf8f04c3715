#include "enemies/telegraph.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/physics/components/physics.hpp"
#include "engine/scene/world.hpp"
#include "game/gi.hpp"

namespace vorlash {

void TelegraphMark::show(engine::Vec3 at, float reach, float seconds) {
  // On the ground below the spot: the strip lies along what the hero stands on.
  float ground = at.y;
  uint32_t floors = engine::layer_bit(engine::kLayerGround) | engine::layer_bit(engine::kLayerPlatform);
  if (auto hit = engine::Physics::raycast(at + engine::Vec3{0, 0.6f, 0}, {0, -1, 0}, 30, floors)) ground = hit->point.y;
  // Just behind the hero, so it is drawn under the hero's feet and the ground in front covers its
  // lower edge.
  transform().set_position({at.x, ground, 0.01f});
  radius = std::max(reach, 0.3f);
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
  constexpr float kHeight = 0.26f, kSunk = 0.04f;
  const engine::Vec2 middle{0, kHeight * 0.5f - kSunk};
  // The reach as a strip along the ground, filling out from the middle as the moment nears, with
  // bright ends where it stops.
  p.rect(middle, {radius * 2, kHeight}, engine::Color::rgb(230, 40, 40, static_cast<uint8_t>(60 + 40 * done)));
  p.rect(middle, {radius * 2 * done, kHeight}, engine::Color::rgb(240, 50, 40, static_cast<uint8_t>(120 + 60 * done)));
  const engine::Color edge = engine::Color::rgb(255, 110, 70, static_cast<uint8_t>(170 + 85 * pulse));
  for (float side : {-1.f, 1.f}) p.rect({side * radius, middle.y + 0.06f}, {0.1f, kHeight + 0.12f}, edge);
  p.rect({0, kHeight - kSunk}, {radius * 2, 0.05f}, edge);
}

TelegraphMark* make_telegraph_mark() {
  engine::Object* o = engine::create_object("telegraph_mark");
  auto* mark = o->add_component<TelegraphMark>();
  mark->sorting_order = 5;
  o->set_active(false);
  return mark;
}

}  // namespace vorlash
