#include "ui/hud/zone_title.hpp"

#include <fmt/format.h>

namespace vorlash {

std::string zone_title(int32_t zone_index) {
  if (zone_index <= 0) return "Tutorial";
  return fmt::format("World {0} - Zone {1}", (zone_index - 1) / 5 + 1, (zone_index - 1) % 5 + 1);
}

}  // namespace vorlash
