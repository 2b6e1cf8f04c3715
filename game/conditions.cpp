/*
 * Maps a condition number to its name or icon key through constant tables; the views point at
 * string literals, so they stay valid for the whole run.
 */
#include "game/conditions.hpp"

namespace vorlash {

std::string_view condition_name(int32_t condition) {
  // Indexed by the Conditions value, so the order must follow the enum; a missing entry would
  // still compile and leave an empty view at the end.
  static constexpr std::array<std::string_view, CONDITIONS_COUNT> kNames = {
      "WEAK", "SLOW", "INVINCIBLE", "BLEEDER", "TOXIC",   "BURN",   "COLD",  "POISON",
      "BOLT", "HOLY", "DARK",       "STUNNER", "PHANTOM", "FROZEN", "ROOTER"};
  return condition >= 0 && condition < CONDITIONS_COUNT ? kNames[static_cast<size_t>(condition)] : "COUNT";
}

std::string_view condition_icon(int32_t condition) {
  static constexpr std::array<std::string_view, CONDITIONS_COUNT> kIcons = {
      "condition_WEAK", "condition_SLOW",    "condition_INVINCIBLE", "condition_BLEEDER", "condition_TOXIC",
      "condition_BURN", "condition_COLD",    "condition_POISON",     "condition_BOLT",    "condition_HOLY",
      "condition_DARK", "condition_STUNNER", "condition_PHANTOM",    "condition_FROZEN",  "condition_ROOTER"};
  // An unknown number gives an empty view here, not a "COUNT" text.
  return condition >= 0 && condition < CONDITIONS_COUNT ? kIcons[static_cast<size_t>(condition)] : std::string_view{};
}

}  // namespace vorlash
