#pragma once
// Room keys and the reward rule. A key is "t<n>" (tutorial) or "<world>_<n>"; zone z of a world
// holds rooms 10(z-1)+1 .. 10z, and a room's position in its zone is (n-1) mod 10 + 1.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlash::rooms {

struct Room_Key {
  int world = 0;   // 0 for the tutorial
  int number = 0;  // n in the key
  int zone() const { return world == 0 ? 0 : (number - 1) / 10 + 1; }
  int position() const { return world == 0 ? number : (number - 1) % 10 + 1; }
  std::string text() const;
};

std::optional<Room_Key> parse_room_key(std::string_view key);

// Every room the game ships, in table order: t1..t4, then 1_1 .. 4_50.
std::vector<std::string> all_room_keys();

struct Room_Rewards {
  int sc = 0;
  int xp = 0;
  int run_xp = 0;
  bool operator==(const Room_Rewards&) const = default;
};

// Positions 1-4 pay 15..39 and positions 6-9 pay 17..44, rising linearly over the twenty rooms of
// that kind in the world (k = 4(zone-1) + slot, k = 0..19, value = low + round((high-low) k / 19)).
// World 3 pays no gold or experience; rooms 5 and 10 and the tutorial pay nothing.
Room_Rewards rewards_for(const Room_Key& key);

}  // namespace vorlash::rooms
