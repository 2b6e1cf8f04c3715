#pragma once
// Tuning of one enemy kind, a shared object. The texts carry these numbers as strings ("850",
// ".05"). `mult` defaults to 1 so a text that lacks it does not zero the enemy's scaling; the
// other values default to 0.
#include <string>

namespace vorlash {

struct Remote_Enemy {
  float mult = 1;  // difficulty multiplier
  float hp = 0;    // base health
  float crit = 0;  // critical chance, 0..1
  float dmg = 0;   // base damage
  float fr = 0;    // fire rate
  bool operator==(const Remote_Enemy&) const = default;
};

// A tuning number in the spelling of the enemy texts: whole values without a point ("850", "2"),
// values below 1 without the leading zero (".05", ".5"), zero as ".0".
std::string enemy_number_text(float value);

}  // namespace vorlash
