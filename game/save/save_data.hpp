#pragma once
// The save record exactly as it sits in save.sav: 52 members in file order, nullable where the
// file allows null. Encoding writes what the .NET binary serialiser writes for the same class;
// decoding accepts any well-formed stream that carries a "Save_Data" with these members.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorlash {

// A UTC instant in 100-ns ticks since 0001-01-01; kind is the two .NET kind bits (1 = Utc).
struct SaveDateTime {
  int64_t ticks = 0;
  uint8_t kind = 1;
  bool operator==(const SaveDateTime&) const = default;
};

// The file's "Level_Sequence" value record; converted to and from the content record elsewhere.
struct SavedLevelSequence {
  std::optional<std::string> env;
  int32_t first = 0;
  int32_t last = 0;
  float difficulty = 0;
  std::optional<std::vector<std::optional<std::string>>> levels;
  bool operator==(const SavedLevelSequence&) const = default;
};

using SavedSequences = std::optional<std::vector<SavedLevelSequence>>;
using IntArray = std::optional<std::vector<int32_t>>;
using BoolArray = std::optional<std::vector<bool>>;
using NullableString = std::optional<std::string>;

struct Save_Data {
  int32_t version = 1;
  bool is_premium = false;
  NullableString accountGUID;
  int32_t lives = 0;
  int32_t crystals = 0;
  int32_t gold = 0;
  int32_t SucessfullPurchases = 0;
  float total_played_time = 0;
  int32_t total_sessions = 0;
  int32_t today_sessions = 0;
  int32_t total_won_runs = 0;
  int32_t total_runs_completed = 0;
  int32_t player_level = 0;
  int32_t player_xp = 0;
  int32_t last_unlocked_level = 0;
  int32_t world_to_play = 0;
  IntArray upgrades = std::vector<int32_t>(73, 0);
  IntArray powerUsesLeft = std::vector<int32_t>(3, 0);
  BoolArray unlocked_powers = std::vector<bool>(3, false);
  BoolArray power_tutorials_shown = std::vector<bool>(3, false);
  SaveDateTime last_session_date;
  SaveDateTime last_life_time;
  SaveDateTime last_recorded_time;
  SaveDateTime last_interstitial_time;
  SaveDateTime last_ad_revive_time;
  SaveDateTime last_ad_merchant_time;
  SaveDateTime last_ad_reroll_time;
  float current_health = 0;
  int32_t xp = 0;
  int32_t sc = 0;
  int32_t accumulated_xp = 0;
  int32_t xp_not_leveled_up = 0;
  IntArray run_upgrades;
  NullableString world;
  int32_t current_world_index = 0;
  int32_t current_level = 0;
  int32_t level_in_sequence = 0;
  SavedSequences level_Sequence;
  NullableString angel_perk_save;
  NullableString perk_chosen_save;
  SavedSequences level_sequences;
  int32_t current_level_sequence = 0;
  NullableString level_name;
  int32_t rooms_cleared_without_taking_damage = 0;
  int32_t run_level = 0;
  int32_t rooms_completed = 0;
  int32_t reroll_count = 0;
  int32_t revives_this_run = 0;
  float SFXVolume = 0;
  float MusicVolume = 0;
  IntArray xp_to_level_up;
  bool room_zero_completed = false;

  bool operator==(const Save_Data&) const = default;
};

// One member of the file layout: its name and a pointer to the C++ field.
using SaveFieldPtr = std::variant<int32_t Save_Data::*, bool Save_Data::*, float Save_Data::*,
                                  SaveDateTime Save_Data::*, NullableString Save_Data::*, IntArray Save_Data::*,
                                  BoolArray Save_Data::*, SavedSequences Save_Data::*>;
struct SaveField {
  std::string_view name;
  SaveFieldPtr field;
};
inline constexpr size_t kSaveFieldCount = 52;
// The members in file order.
const std::array<SaveField, kSaveFieldCount>& save_fields();

// The display name of our code library, as the library record carries it.
inline constexpr std::string_view kSaveLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

std::vector<uint8_t> encode_save(const Save_Data& data);
// Reuses `out`'s capacity (saves happen at every room exit).
void encode_save(const Save_Data& data, std::vector<uint8_t>& out);

struct DecodeResult {
  std::optional<Save_Data> data;
  std::string error;  // why the bytes are not a save, when data is empty
};
DecodeResult decode_save(std::span<const uint8_t> bytes);

}  // namespace vorlash
