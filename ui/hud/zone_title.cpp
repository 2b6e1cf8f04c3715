/*
 * Puts a zone's title together from table words and two numbers.
 */
#include "ui/hud/zone_title.hpp"

#include <fmt/format.h>

#include "ui/i18n/i18n.hpp"

namespace vorlash {

std::string zone_title(int32_t zone_index) {
  if (zone_index <= 0) return I18N::get_localized_string("[tutorial]");
  // Both numbers count from 1: index 5 gives 1 and 5, index 6 gives 2 and 1.
  return fmt::format("{}{} - {}{}", I18N::get_localized_string("[world]"), (zone_index - 1) / 5 + 1,
                     I18N::get_localized_string("[zone_subtitle]"), (zone_index - 1) % 5 + 1);
}

}  // namespace vorlash
