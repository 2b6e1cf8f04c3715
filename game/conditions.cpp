/*
 * Turns a condition number into its name by table index, so the names must stay in enum order;
 * numbers outside 0..14 give "COUNT".
 */
#include "game/conditions.hpp"

namespace vorlash {

std::string_view condition_name(int32_t condition) {
  static constexpr std::array<std::string_view, CONDITIONS_COUNT> kNames = {
      "WEAK", "SLOW", "INVINCIBLE", "BLEEDER", "TOXIC",   "BURN",   "COLD",  "POISON",
      "BOLT", "HOLY", "DARK",       "STUNNER", "PHANTOM", "FROZEN", "ROOTER"};
  return condition >= 0 && condition < CONDITIONS_COUNT ? kNames[static_cast<size_t>(condition)] : "COUNT";
}

}  // namespace vorlash
