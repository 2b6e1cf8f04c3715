/*
 * Moves a dropped coin and draws it. start gives it a random toss and must run before update,
 * which uses the transform stored there. update lets it fall and slide on the floor at y 0 until
 * the room has no enemies left, then flies it to the hero and destroys it once it is close.
 */
#include "enemies/droppable_movement.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/asset_store.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/world.hpp"
#include "fx/audio.hpp"
#include "fx/comfort.hpp"
#include "fx/visual_effects.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"
#include "game/world_services.hpp"

namespace vorlash {

using engine::Vec3;

void Droppable_Movement::start() {
  m_transform = &transform();
  dp = {static_cast<float>(engine::Random::range(-7, 7)), static_cast<float>(engine::Random::range(2, 6))};
}

void Droppable_Movement::update() {
  if (GI::is_loading || engine::Time::is_paused()) return;
  float h = engine::Time::delta_time();
  m_transform->set_local_rotation_z(0);  // the spin about the up axis is drawn by the look
  bool loading = GI::world_system && GI::world_system->loading_addressables > 0;
  // An empty list while addressables load does not count as a cleared room. The flag is not reset
  // here, so enemies that appear later do not stop the flight.
  if (GI::level.enemys.empty() && !loading) moving_to_player = true;
  Vec3 at = m_transform->position();
  Hero* hero = GI::player.get();
  if (moving_to_player && hero) {
    Vec3 to = hero->position() + Vec3{0, 0.5f, 0} - at;
    float d = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    if (d < 0.25f) {
      Audio::Play("coin");
      VisualEffects::SpawnAtPosition("coin_sparkle", at);
      engine::destroy(&object());
      return;
    }
    // Each axis is capped at the distance left, so the coin cannot overshoot: with the hero 3
    // right and 4 up and a step of 0.5, d is 5 and it moves 0.3 and 0.4. The return above keeps d
    // from being 0.
    float sx = std::min(std::fabs(to.x), std::fabs(to.x) * kFlySpeed * h / d);
    float sy = std::min(std::fabs(to.y), std::fabs(to.y) * kFlySpeed * h / d);
    m_transform->set_position({at.x + std::copysign(sx, to.x), at.y + std::copysign(sy, to.y), at.z});
    return;
  }
  float drag = 0.5f;
  // Gravity below pulls a resting coin just under 0 again, so this test holds in each resting
  // frame and the strong drag goes on.
  if (at.y < 0) {
    at.y = 0;
    dp.y = 0;
    drag = 10;  // resting on the room's floor
  }
  float change = -drag * dp.x * h;
  dp.x += change;
  dp.y -= 9 * h;
  at.x += h * (dp.x + 0.5f * change);
  at.y += h * dp.y - 4.5f * h * h;
  m_transform->set_position(at);
}

void CoinLook::draw(engine::WorldPainter& p) {
  float turn = std::fabs(std::cos(static_cast<float>(engine::Time::time()) * 3.14159265f));  // 180 degrees a second
  float w = 0.2f * std::max(turn, 0.15f);
  // A dark rim keeps it apart from any ground (heavier and darker in high contrast), and a glint
  // runs across its face now and then.
  const float rim = Comfort::high_contrast ? 0.06f : 0.035f;
  p.ellipse({0, 0.2f}, {w + rim, 0.2f + rim},
            Comfort::high_contrast ? engine::Color::rgb(40, 24, 0) : engine::Color::rgb(110, 70, 10));
  p.ellipse({0, 0.2f}, {w, 0.2f}, engine::Color::rgb(200, 140, 20));
  p.ellipse({0, 0.2f}, {w * 0.7f, 0.15f}, engine::Color::rgb(255, 215, 60));
  float glint = std::fmod(static_cast<float>(engine::Time::time()) * 0.8f + transform().position().x * 0.37f, 1.f);
  if (glint < 0.3f) {
    float k = glint / 0.3f;
    // As k goes from 0 to 1 the glint crosses from left to right and slopes down, growing from
    // nothing and shrinking back.
    engine::Vec2 at{w * 0.5f * (2 * k - 1), 0.2f + 0.08f * (1 - 2 * k)};
    float r = 0.07f * std::sin(k * 3.14159265f);
    p.polygon({at + engine::Vec2{0, r * 1.6f}, at + engine::Vec2{r * 0.45f, 0}, at + engine::Vec2{0, -r * 1.6f},
               at + engine::Vec2{-r * 0.45f, 0}},
              engine::Color::white());
  }
}

void register_coin_template() {
  engine::AssetStore::instance().register_template("coin", [](Vec3 position, engine::Transform* parent) {
    engine::Object* o = engine::create_object("coin", parent);
    o->transform().set_position(position);
    o->add_component<Droppable_Movement>();
    o->add_component<CoinLook>()->sorting_order = 25;
    return o;
  });
}

}  // namespace vorlash
