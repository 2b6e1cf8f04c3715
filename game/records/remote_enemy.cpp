/*
 * Prints a tuning number in fixed notation, then drops the zero before the point.
 */
#include "game/records/remote_enemy.hpp"

#include <charconv>
#include <cmath>

namespace vorlash {

std::string enemy_number_text(float value) {
  if (!std::isfinite(value)) return ".0";
  // Negative zero also equals 0, so "-0" never reaches the text.
  if (value == 0) return ".0";
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) return ".0";
  std::string text(buffer, end);
  // The texts drop the zero before the point: ".05", "-.5".
  if (text.starts_with("0."))
    text.erase(0, 1);
  else if (text.starts_with("-0."))
    text.erase(1, 1);
  return text;
}

}  // namespace vorlash
