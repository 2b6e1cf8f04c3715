/*
 * Builds the sample record for the save tests, moves raw bytes to and from files, and turns a
 * record into text that can be compared line by line. The text comes from walking the table of
 * save fields: each entry holds a pointer to a member, and its type selects the formatter. Nulls,
 * string bytes and float bits are written out exactly, so two records with equal lines agree in
 * every listed field. Test folders sit under one folder per process, which is registered for
 * removal at exit.
 */
#include "tests/save/save_test_util.hpp"

#include <fmt/format.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "tests/support/scratch_folders.hpp"

namespace vorlash::test {

namespace {

// Merges several lambdas into one object whose call operator is overloaded, so std::visit picks
// the one matching the member's type. A field type without a matching lambda fails to compile.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The "s:" prefix keeps null, empty and the text "null" apart: they give "null", "s:" and
// "s:6e756c6c".
std::string hex(const std::optional<std::string>& s) {
  if (!s) return "null";
  std::string out = "s:";
  // The unsigned type matters for bytes from 0x80 up, which could otherwise be formatted as
  // negative numbers.
  for (unsigned char c : *s) out += fmt::format("{:02x}", c);
  return out;
}
// Prints the bit pattern, so no rounding can hide a difference: 1.0f gives "f:3f800000".
std::string bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return fmt::format("f:{:08x}", u);
}
// A missing array gives "null" and an empty one "[]", while {1, 0, 4} gives "[1,0,4]".
template <class T, class F>
std::string join(const std::optional<std::vector<T>>& a, F f) {
  if (!a) return "null";
  std::string out = "[";
  for (size_t i = 0; i < a->size(); ++i) out += (i ? "," : "") + f((*a)[i]);
  return out + "]";
}

}  // namespace

Save_Data mid_run_save() {
  Save_Data d;
  d.is_premium = true;
  // The last two characters take two and three bytes in UTF-8, so the text has 11 characters but
  // 14 bytes, and a length counted in characters would be wrong.
  d.accountGUID = "0b7e-run-\xc3\xa9\xe2\x9c\x93";
  d.lives = -3;
  d.crystals = INT32_MAX;
  d.gold = INT32_MIN;
  d.SucessfullPurchases = 2;
  d.total_played_time = 1234.5678f;
  d.total_sessions = 41;
  d.today_sessions = 3;
  d.total_won_runs = 7;
  d.total_runs_completed = 12;
  d.player_level = 9;
  d.player_xp = 777;
  d.last_unlocked_level = 6;
  d.world_to_play = 5;
  for (int i = 0; i < 73; ++i) (*d.upgrades)[i] = i * 3 - 10;
  d.powerUsesLeft = std::vector<int32_t>{1, 0, 4};
  d.unlocked_powers = std::vector<bool>{true, false, true};
  d.power_tutorials_shown = std::vector<bool>{false, true, false};
  d.last_session_date = {638712345678901234, 1};
  d.last_life_time = {638712000000000000, 1};
  d.last_recorded_time = {638712300000000000, 1};
  // Together the dates cover the kinds 0, 1 and 2.
  d.last_interstitial_time = {0, 0};
  d.last_ad_revive_time = {3155378975999999999, 1};
  d.last_ad_merchant_time = {638700000000000000, 2};
  d.last_ad_reroll_time = {638712345000000000, 1};
  d.current_health = 42.75f;
  d.xp = 120;
  d.sc = 340;
  d.accumulated_xp = 55;
  d.xp_not_leveled_up = 8;
  d.run_upgrades = std::vector<int32_t>(73, 0);
  (*d.run_upgrades)[5] = 2;
  (*d.run_upgrades)[72] = 1;
  d.current_world_index = 5;
  d.current_level = 7;
  d.level_in_sequence = 1;
  d.angel_perk_save = "MORE_DAMAGE";
  d.perk_chosen_save = "MORE_DAMAGE";
  // The entries cover a null name between two real ones, a null env and a null list of levels.
  d.level_sequences = std::vector<SavedLevelSequence>{
      {"forest", 1, 4, 1.0f, std::vector<std::optional<std::string>>{"5_2", "5_3"}},
      {"forest", 5, 5, 1.25f, std::vector<std::optional<std::string>>{"5_merchant"}},
      {"swamp", 6, 9, 1.75f, std::vector<std::optional<std::string>>{"5_8", std::nullopt, "5_2"}},
      {std::nullopt, 10, 10, 2.5f, std::nullopt},
  };
  d.current_level_sequence = 2;
  d.level_name = "5_7";
  d.rooms_cleared_without_taking_damage = 3;
  d.run_level = 4;
  d.rooms_completed = 6;
  d.reroll_count = 2;
  d.revives_this_run = 1;
  d.SFXVolume = 0.35f;
  // Fixed decimal output would print this as zero; the bit pattern keeps it distinct.
  d.MusicVolume = 1e-30f;
  d.xp_to_level_up = std::vector<int32_t>{100, 220, 390, 600};
  d.room_zero_completed = true;
  return d;
}

std::vector<uint8_t> read_bytes(const std::string& path) {
  // Binary mode keeps the bytes unaltered. A file that cannot be opened yields an empty vector.
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> canonical_lines(const Save_Data& data) {
  std::vector<std::string> lines;
  for (const SaveField& f : save_fields()) {
    std::string value = std::visit(
        Overloaded{
            [&](int32_t Save_Data::*p) { return std::to_string(data.*p); },
            [&](bool Save_Data::*p) { return std::string(data.*p ? "true" : "false"); },
            [&](float Save_Data::*p) { return bits(data.*p); },
            [&](SaveDateTime Save_Data::*p) { return fmt::format("{}:{}", (data.*p).ticks, (data.*p).kind); },
            [&](NullableString Save_Data::*p) { return hex(data.*p); },
            [&](IntArray Save_Data::*p) { return join(data.*p, [](int32_t v) { return std::to_string(v); }); },
            [&](BoolArray Save_Data::*p) {
              return join(data.*p, [](bool v) { return std::string(v ? "true" : "false"); });
            },
            [&](SavedSequences Save_Data::*p) {
              return join(data.*p, [](const SavedLevelSequence& s) {
                // Doubled braces print as single ones. The last sequence of mid_run_save becomes
                // "{null;10;10;f:40200000;null}".
                return fmt::format("{{{};{};{};{};{}}}", hex(s.env), s.first, s.last, bits(s.difficulty),
                                   join(s.levels, [](const std::optional<std::string>& l) { return hex(l); }));
              });
            },
        },
        f.field);
    lines.push_back(std::string(f.name) + "=" + value);
  }
  return lines;
}

std::string fresh_dir(const std::string& name) {
  // The process id keeps test processes running side by side out of each other's folders.
  const auto mine = std::filesystem::temp_directory_path() / ("vorlash_save_test_" + std::to_string(::getpid()));
  remove_at_exit(mine);
  auto dir = mine / name;
  // A second call with the same name starts empty again, so a path from an earlier call loses its
  // contents.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

}  // namespace vorlash::test
