#pragma once
// A hazard of the room: spikes that sink, peek and spring up, damage zones (flames, pits),
// condition zones (webs). Each kind is the same component with its own flags and values, read
// from content/enemies/kinds.json; the hero is touched through GI::player only.
#include <array>
#include <cstdint>
#include <vector>

#include "enemies/enemy_types.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/components/collider.hpp"
#include "engine/scene/object.hpp"

namespace vorlash {

class Environment_Object : public engine::Component {
 public:
  // A hero is this tall above its feet, for the contact test.
  static constexpr float kHeroHeight = 1.3f;
  // How far below its raised place a trap sits down and peeking, and how fast it gets there.
  static constexpr float kDownDepth = 0.45f;
  static constexpr float kPeekDepth = 0.25f;
  static constexpr float kSpeed = 3;

  bool apply_condition = false;
  bool respawn_player = false;
  bool movement = false;
  bool destroy_on_interact = false;
  bool damage_per_sec = false;
  std::vector<int32_t> conditions;
  std::vector<float> duration;
  float damage = 0;
  float time_to_damage = 0;
  std::array<float, 3> times{1, 1, 1};

  float damage_counter = 0;
  float t = 0;
  Spike_State state = Spike_State::DOWN;
  engine::Collider* m_collider = nullptr;
  // Spikes on walls and ceilings rise along their own up, not the world's.
  engine::Vec2 up_axis{0, 1};

  void start() override;
  void update() override;

  // How far the trap stands out of its raised place along its up (0 raised, negative sunk).
  float rise() const;
  bool hurts_now() const { return damage != 0 && (!movement || state == Spike_State::UP); }

 private:
  void step_contact(float dt);
  void step_movement(float dt);
  engine::Vec2 up_position_{};
};

}  // namespace vorlash
