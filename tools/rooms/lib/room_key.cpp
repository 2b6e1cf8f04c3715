/*
 * Converts room keys between text and numbers, lists them in table order and computes rewards from
 * a room's place in its world. Parsing and listing each spell out the same limits, 4 tutorial
 * rooms and 4 worlds of 50, so they must change together.
 */
#include "tools/rooms/lib/room_key.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace vorlash::rooms {
namespace {

// from_chars stops at the first character it cannot use, so the end check refuses "7x"; refusing a
// leading zero keeps "1_07" from being a second spelling of 1_7.
std::optional<int> number_from(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '0') return std::nullopt;
  return value;
}

int rising(int low, int high, int k) {
  return low + static_cast<int>(std::lround(static_cast<double>(high - low) * k / 19.0));
}

}  // namespace

std::string Room_Key::text() const {
  return world == 0 ? fmt::format("t{}", number) : fmt::format("{}_{}", world, number);
}

std::optional<Room_Key> parse_room_key(std::string_view key) {
  if (key.size() >= 2 && key[0] == 't') {
    std::optional<int> n = number_from(key.substr(1));
    if (!n || *n > 4) return std::nullopt;
    return Room_Key{0, *n};
  }
  if (key.size() >= 3 && key[1] == '_' && key[0] >= '1' && key[0] <= '4') {
    std::optional<int> n = number_from(key.substr(2));
    if (!n || *n > 50) return std::nullopt;
    return Room_Key{key[0] - '0', *n};
  }
  return std::nullopt;
}

std::vector<std::string> all_room_keys() {
  std::vector<std::string> keys;
  for (int n = 1; n <= 4; ++n) keys.push_back(fmt::format("t{}", n));
  for (int world = 1; world <= 4; ++world)
    for (int n = 1; n <= 50; ++n) keys.push_back(fmt::format("{}_{}", world, n));
  return keys;
}

Room_Rewards rewards_for(const Room_Key& key) {
  int p = key.position();
  if (key.world == 0 || p == 5 || p == 10) return {};
  bool early = p <= 4;
  int slot = early ? p - 1 : p - 6;
  // 2_17 is in zone 2 at position 7, so slot is 1, k is 4 + 1 = 5 and the value is 17 + round(27 *
  // 5 / 19) = 24.
  int k = 4 * (key.zone() - 1) + slot;
  int run_xp = early ? 50 : 100;
  if (key.world == 3) return {0, 0, run_xp};
  int value = early ? rising(15, 39, k) : rising(17, 44, k);
  return {value, value, run_xp};
}

}  // namespace vorlash::rooms
