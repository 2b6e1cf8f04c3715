#pragma once
// JSON text of the content records. Field names are the keys; vectors are {x, y[, z[, w]]}
// objects. Readers are tolerant: absent keys keep defaults; a mistyped field, an over-long array or
// a non-finite number is logged with the field's name and keeps its default; empty, null or
// malformed text gives a record of defaults (logged). Nothing throws.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/config/player_config.hpp"
#include "game/config/player_config_json.hpp"
#include "game/records/level.hpp"
#include "game/records/remote_enemy.hpp"
#include "game/records/worlds.hpp"

namespace vorlash {

std::string to_json_text(const Worlds& worlds);
std::string to_json_text(const World& world);
std::string to_json_text(const Level& level);
// Numbers as strings in the spelling of enemy_number_text.
std::string to_json_text(const Remote_Enemy& enemy);

Worlds parse_worlds(std::string_view text);
std::shared_ptr<World> parse_world(std::string_view text);
std::shared_ptr<Level> parse_level(std::string_view text);
// Each number may be a string ("850", ".05") or a JSON number; unknown keys are ignored.
std::shared_ptr<Remote_Enemy> parse_remote_enemy(std::string_view text);

// How the loader hands out each record type: shared records as std::shared_ptr, Worlds by value.
template <class T>
struct Record_Kind;
template <>
struct Record_Kind<Worlds> {
  static constexpr bool shared = false;
  using Handle = Worlds;
};
template <>
struct Record_Kind<World> {
  static constexpr bool shared = true;
  using Handle = std::shared_ptr<World>;
};
template <>
struct Record_Kind<Level> {
  static constexpr bool shared = true;
  using Handle = std::shared_ptr<Level>;
};
template <>
struct Record_Kind<Remote_Enemy> {
  static constexpr bool shared = true;
  using Handle = std::shared_ptr<Remote_Enemy>;
};
// Shared: every menu start after the first receives the same cached record.
template <>
struct Record_Kind<Player_Config> {
  static constexpr bool shared = true;
  using Handle = std::shared_ptr<Player_Config>;
};

template <class T>
using Record_Handle = typename Record_Kind<T>::Handle;

// The content loader's parse step. Never null: empty or null text gives a record of defaults.
template <class T>
Record_Handle<T> parse_record(std::string_view text) {
  if constexpr (std::is_same_v<T, Worlds>)
    return parse_worlds(text);
  else if constexpr (std::is_same_v<T, World>)
    return parse_world(text);
  else if constexpr (std::is_same_v<T, Level>)
    return parse_level(text);
  else if constexpr (std::is_same_v<T, Remote_Enemy>)
    return parse_remote_enemy(text);
  else
    return std::make_shared<Player_Config>(parse_player_config(text));
}

}  // namespace vorlash
