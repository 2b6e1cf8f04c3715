#pragma once
// Whether a parsed content record is one the game can play with. Parsing is tolerant and always
// gives a record; these checks say when that record is unusable (no zones, a zone without
// sequences, a room without grounds or without entry and exit, a negative or non-finite number
// where it matters), so the loader can fall back to the built-in text of the key instead.
#include <string>
#include <string_view>

#include "game/config/player_config.hpp"
#include "game/records/level.hpp"
#include "game/records/record_json.hpp"
#include "game/records/remote_enemy.hpp"
#include "game/records/worlds.hpp"

namespace vorlash {

// Each returns why the record cannot be used, or nothing when it can. `text` is the text the
// record was parsed from, for what the record alone cannot tell (a key missing rather than zero).
std::string record_problem(std::string_view text, const Worlds& worlds);
std::string record_problem(std::string_view text, const World& world);
std::string record_problem(std::string_view text, const Level& level);
std::string record_problem(std::string_view text, const Remote_Enemy& enemy);
std::string record_problem(std::string_view text, const Player_Config& config);

// The check for the loader's handle of any record type (a null shared record is unusable too).
template <class T>
std::string record_problem_of(std::string_view text, const Record_Handle<T>& record) {
  if constexpr (Record_Kind<T>::shared) {
    if (!record) return "no record";
    return record_problem(text, *record);
  } else {
    return record_problem(text, record);
  }
}

}  // namespace vorlash
