// One-way platforms: made non-solid for the hero while it passes through them, solid again once
// it is clear above or below.
#include "engine/physics/components/physics.hpp"
#include "player/player.hpp"

namespace vorlash {

namespace {
float controller_height(const engine::CharacterController* c) { return c ? c->bounds().size().y : 1.2f; }

float top_of(const engine::Collider& platform) {
  return platform.transform().position().y + platform.bounds().size().y * 0.5f;
}

// Feet clear above the top, or head clear below the bottom.
bool clear_above(const engine::Collider& platform, float feet) {
  float c = platform.transform().position().y;
  float half = platform.bounds().size().y * 0.5f;
  return feet - 0.1f > c + half;
}
bool clear_below(const engine::Collider& platform, float feet, float height) {
  float c = platform.transform().position().y;
  float half = platform.bounds().size().y * 0.5f;
  return feet + height + 0.1f < c - half;
}
}  // namespace

void Player::platform_fall(bool isUpper) {
  float height = controller_height(character_controller);
  engine::Vec3 feet = transform().position();
  engine::Vec3 base = isUpper ? feet : feet + engine::Vec3{0, 1, 0};
  engine::Vec3 dir = isUpper ? engine::Vec3{0, 1, 0} : engine::Vec3{0, -1, 0};
  for (float dx : {0.f, 0.5f, -0.5f}) {
    auto hit = engine::Physics::raycast(base + engine::Vec3{dx, 0, 0}, dir, 1.25f * height, layer_platform);
    if (hit && hit->collider) {
      track_fell_platform(hit->collider);
      dropping_platform_ = !isUpper;
      // A platform overhead must stay open; the side rays below would swap it for one already
      // passed and the hero would hit its head on the one it is jumping through.
      if (isUpper) return;
      break;
    }
  }
  // The side rays look below the feet; while falling they would open the platform about to be
  // landed on, so they count only when rising or asked to drop, and never for a platform whose
  // top is already under the feet of a rising hero.
  if (isUpper && dp.y <= 0) return;
  for (float dx : {0.6f, -0.6f}) {
    auto hit = engine::Physics::raycast(feet + engine::Vec3{dx, 0, 0}, {0, -1, 0}, height, layer_platform);
    if (hit && hit->collider) {
      if (isUpper && top_of(*hit->collider) <= feet.y) continue;
      track_fell_platform(hit->collider);
      dropping_platform_ = !isUpper;
      break;
    }
  }
}

void Player::track_fell_platform(engine::Collider* platform) {
  engine::Collider* current = active_platform_fall.get();
  if (current == platform) return;
  // The replaced platform stays non-solid until the hero is clear of it, then it is restored too,
  // so no platform is left open for good.
  if (current) {
    bool parked = false;
    for (auto& slot : released_platforms_)
      if (!slot) {
        slot = current;
        parked = true;
        break;
      }
    if (!parked) release_platform(current);
  }
  fell_platform = true;
  if (character_controller) engine::Physics::ignore_collision(platform, character_controller, true);
  active_platform_fall = platform;
}

void Player::release_platform(engine::Collider* platform) {
  if (platform && character_controller) engine::Physics::ignore_collision(platform, character_controller, false);
}

void Player::handle_fell_platform() {
  engine::Collider* platform = active_platform_fall.get();
  if (!fell_platform || !platform) {
    if (!platform) fell_platform = false;
    return;
  }
  float feet = transform().position().y;
  float height = controller_height(character_controller);
  // Coming down with the feet on or over the top (an apex just above it) lands instead of
  // dropping back through; a requested drop is left to fall clear.
  bool landing = !dropping_platform_ && dp.y <= 0 && feet >= top_of(*platform);
  if (landing || clear_above(*platform, feet) || (clear_below(*platform, feet, height) && dp.y < 0)) {
    release_platform(platform);
    fell_platform = false;
    active_platform_fall = nullptr;
    dropping_platform_ = false;
  }
}

void Player::restore_released_platforms() {
  float feet = transform().position().y;
  float height = controller_height(character_controller);
  for (auto& slot : released_platforms_) {
    engine::Collider* platform = slot.get();
    if (!platform) {
      slot = nullptr;
      continue;
    }
    if (platform == active_platform_fall.get()) {
      slot = nullptr;
      continue;
    }
    if (clear_above(*platform, feet) || clear_below(*platform, feet, height)) {
      release_platform(platform);
      slot = nullptr;
    }
  }
}

}  // namespace vorlash
