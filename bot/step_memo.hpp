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
    if (e.used && same(e.key, k)) {
      s = e.after;
      return e.result;
    }
    const StepResult r = play();
    e = {true, k, s, r};
    return r;
  }

 private:
  static constexpr size_t kSlots = 1024;  // a power of two
  // The bits of a state and the keys; of the motion rules.
  using Key = std::array<uint32_t, 24>;

  static Key key_of(const HeroState& s, TickInput in, bool was_jump);

  static size_t slot_of(const Key& k) {
    // The fields that change from step to step (feet, speed, the jump buffer, the keys), mixed side
    // by side rather than in a chain, so the slot is known soon; the whole key is compared after.
    const uint64_t a = (uint64_t{k[0]} << 32 | k[1]) * 0x9e3779b97f4a7c15ull;
    const uint64_t b = (uint64_t{k[2]} << 32 | k[3]) * 0xff51afd7ed558ccdull;
    const uint64_t c = (uint64_t{k[9]} << 32 | k[13]) * 0xc4ceb9fe1a85ec53ull;
    const uint64_t h = a ^ b ^ c;
    return static_cast<size_t>(h ^ (h >> 29)) & (kSlots - 1);
  }
  // Word by word, inline: this runs on every step the planners play.
  static bool same(const Key& a, const Key& b) {
    uint32_t diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= a[i] ^ b[i];
    return diff == 0;
  }
  // Forgets everything when the rules change (a perk or a condition in the middle of a room).
  void use_rules(const HeroMotion& m) {
    if (!has_rules_ || !same_rules(m)) take_rules(m);
  }
  bool same_rules(const HeroMotion& m) const;
  void take_rules(const HeroMotion& m);

  // Whether used and the key first, on the entry's first cache lines: a miss reads only those.
  struct alignas(64) Entry {
    bool used = false;
    Key key{};
    HeroState after;
    StepResult result;
  };
  std::vector<Entry> entries_;
  HeroMotion rules_{};
  bool has_rules_ = false;
};

}  // namespace vorlash
