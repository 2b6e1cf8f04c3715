#pragma once
// Steps of the hero model already played in one room, by the exact state and keys they started
// from. A step is a pure function of the room, the motion rules, the state and the keys, and the
// planners play the same steps again and again (nine dodges from one state, the look ahead of a
// hero at rest every tick, flights from the same take-off), so a step found here is the step the
// model would play, bit for bit: every field of the state takes part in the key as its bits.
//
// A fixed table, each state's slot found by a hash; a newer step takes the slot of an older one.
// Made once per room; playing allocates nothing.
#include <array>
#include <cstdint>
#include <vector>

#include "bot/nav_model.hpp"

namespace vorlash {

class StepMemo {
 public:
  StepMemo();

  // The step from `s` under `in`: the kept one, or `play()` (which steps `s` itself), kept.
  template <class Play>
  StepResult step(const HeroMotion& m, HeroState& s, TickInput in, bool was_jump, Play&& play) {
    use_rules(m);
    const Key k = key_of(s, in, was_jump);
    Entry& e = entries_[slot_of(k)];
    if (e.used && e.key == k) {
      s = e.after;
      return e.result;
    }
    const StepResult r = play();
    e = {k, s, r, true};
    return r;
  }

 private:
  static constexpr size_t kSlots = 2048;  // a power of two
  // The bits of a state and the keys; of the motion rules.
  using Key = std::array<uint32_t, 24>;
  using Rules = std::array<uint32_t, 14>;
  static Key key_of(const HeroState& s, TickInput in, bool was_jump);
  static Rules rules_of(const HeroMotion& m);
  static size_t slot_of(const Key& k);
  // Forgets everything when the rules change (a perk or a condition in the middle of a room).
  void use_rules(const HeroMotion& m);

  struct Entry {
    Key key{};
    HeroState after;
    StepResult result;
    bool used = false;
  };
  std::vector<Entry> entries_;
  Rules rules_{};
  bool has_rules_ = false;
};

}  // namespace vorlash
