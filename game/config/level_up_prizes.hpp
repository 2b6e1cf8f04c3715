#pragma once
// The reward for leaving one player level. A value record: copied, never shared.
// `power` is a Power value (0 frost nova, 1 armageddon, 2 invincibility) or -1 for none.

namespace vorlash {

struct Level_Up_Prizes {
  int power = -1;
  int powerUses = 0;
  int hc = 0;  // crystals
  int sc = 0;  // gold
  int lives = 0;

  Level_Up_Prizes() = default;
  Level_Up_Prizes(int power_, int powerUses_, int hc_, int sc_, int lives_)
      : power(power_), powerUses(powerUses_), hc(hc_), sc(sc_), lives(lives_) {}

  bool operator==(const Level_Up_Prizes&) const = default;
};

}  // namespace vorlash
