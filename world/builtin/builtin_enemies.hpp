#pragma once
// Enemy tuning of the built-in content, kept in the exact spelling of the texts: numbers as
// strings, no zero before the point (".05"), zero as ".0", whole values without a point ("2").
#include <span>
#include <string>
#include <string_view>

namespace vorlash {

struct Builtin_Enemy {
  std::string_view key;
  std::string_view hp;
  std::string_view crit;
  std::string_view dmg;
  std::string_view fr;
};

// The 66 enemy kinds in table order.
std::span<const Builtin_Enemy> builtin_enemies();

// {"mult":"1","hp":…,"crit":…,"dmg":…,"fr":…,"run_xp":0}
std::string builtin_enemy_text(const Builtin_Enemy& enemy);

}  // namespace vorlash
