/*
 * Turns the JSON text table into an ordered list of key and text pairs, then judges that list
 * against the keys the code asks for. A streaming reader takes the parser's events and tracks the
 * nesting depth, so that only strings directly inside the top-level "texts" object become entries.
 * Mistakes in the file's shape go into the table's own errors during parsing. Mistakes in its
 * content come from a separate check that looks at the entries alone, so a caller needs both lists
 * to know the state of a table.
 */
#include "ui/i18n/i18n_table.hpp"

#include <algorithm>
#include <set>
#include <unordered_set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/upgrade.hpp"

namespace vorlash {
namespace {

// Reads {"texts": {key: text, ...}} keeping the order and every key as written: a map would drop
// the first of two equal keys without a word.
class TableReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  // Keeps a reference and fills the table while parsing runs, so the table has to outlive the
  // reader.
  explicit TableReader(I18nTable& out) : out_(out) {}

  // Returning true lets the parser go on, so one pass can gather several mistakes instead of
  // ending at the first.
  bool null() override { return value("null"); }
  bool boolean(bool) override { return value("a boolean"); }
  bool number_integer(number_integer_t) override { return value("a number"); }
  bool number_unsigned(number_unsigned_t) override { return value("a number"); }
  bool number_float(number_float_t, const string_t&) override { return value("a number"); }
  bool string(string_t& text) override {
    if (in_texts()) {
      // A repeated key is reported but still stored, so the entries can hold the same key twice.
      if (!seen_.insert(key_).second) out_.errors.push_back(fmt::format("{} is written twice", key_));
      out_.entries.emplace_back(key_, text);
    }
    return true;
  }
  // JSON text has no binary values; the override exists because the base class declares it pure
  // virtual.
  bool binary(binary_t&) override { return value("binary data"); }
  bool start_object(std::size_t) override {
    // Tested before the depth rises, while key_ still names the entry that holds the object.
    // Inside that object the depth is 3, so its strings are not taken as texts.
    if (in_texts()) out_.errors.push_back(fmt::format("{} holds an object, not a text", key_));
    ++depth_;
    // The root object brings the depth to 1 and an object held by it to 2. A "texts" nested
    // deeper, or one that holds a list, therefore does not open the section.
    if (depth_ == 2 && key_ == "texts") texts_open_ = found_texts_ = true;
    return true;
  }
  bool end_object() override {
    // Compared before the decrement, so a brace that closes an object nested in the section (depth
    // 3) leaves the section open.
    if (depth_ == 2) texts_open_ = false;
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    if (in_texts()) out_.errors.push_back(fmt::format("{} holds a list, not a text", key_));
    ++depth_;
    return true;
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool key(string_t& name) override {
    key_ = name;
    return true;
  }
  // False ends the parse; entries stored before the bad byte stay in the table.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
    out_.errors.push_back(fmt::format("not JSON at byte {}: {}", position, e.what()));
    return false;
  }
  bool found_texts() const { return found_texts_; }

 private:
  bool in_texts() const { return texts_open_ && depth_ == 2; }
  bool value(const char* what) {
    if (in_texts()) out_.errors.push_back(fmt::format("{} holds {}, not a text", key_, what));
    return true;
  }

  I18nTable& out_;
  std::string key_;
  std::unordered_set<std::string> seen_;
  int depth_ = 0;  // objects and lists open around the value read next
  bool texts_open_ = false;
  bool found_texts_ = false;
};

// The shortest key that passes is like "[a]". "[]" is too short, and "[a b]" and "[[a]]" fail
// because nothing between the outer brackets may be a bracket or a space.
bool is_key(std::string_view k) {
  return k.size() >= 3 && k.front() == '[' && k.back() == ']' &&
         k.substr(1, k.size() - 2).find_first_of("[] ") == std::string_view::npos;
}

}  // namespace

I18nTable parse_i18n_table(std::string_view json) {
  I18nTable table;
  TableReader reader(table);
  bool read = nlohmann::json::sax_parse(json.begin(), json.end(), &reader);
  // A syntax error has already left its own message, so a missing section is reported only when
  // the whole input parsed.
  if (read && !reader.found_texts()) table.errors.emplace_back("no \"texts\" object");
  return table;
}

// Built on the first call and shared from then on. The views point at string literals, which last
// as long as the program; a view of a temporary string here would dangle.
const std::vector<std::string_view>& screen_keys() {
  static const std::vector<std::string_view> keys = {
      "[btn_play]",
      "[btn_start]",
      "[btn_talents]",
      "[btn_shop]",
      "[unlocked_perks]",
      "[zone]",
      "[zones]",
      "[world_1]",
      "[world_2]",
      "[world_3]",
      "[world_4]",
      "[shop]",
      "[diamonds]",
      "[coins]",
      "[confirm_purchase]",
      "[btn_return]",
      "[refill_lives_sub_title]",
      "[btn_refill_lives]",
      "[full]",
      "[btn_watch_ad]",
      "[notification_ready_to_go]",
      "[notification_lets_shoot_monsters]",
      "[upgrades_sub_title]",
      "[btn_upgrade]",
      "[settings]",
      "[btn_sound_fx]",
      "[btn_music]",
      "[off]",
      "[on]",
      "[btn_terms_of_service]",
      "[btn_privacy_policy]",
      "[well_done]",
      "[tutorial_completed]",
      "[tutorial]",
      "[rooms_cleared]",
      "[better_than]",
      "[loot_from_this_run]",
      "[rewards]",
      "[btn_continue]",
      "[selected_world]",
      "[selected_zone]",
      "[new_level_reached]",
      "[terms_of_service]",
      "[terms_of_service_declaration]",
      "[read_our_pp_and_ts]",
      "[btn_terms_of_service_opening]",
      "[btn_privacy_policy_opening]",
      "[btn_agree]",
      "[tutorial_Start_how_hold]",
      "[tutorial_Start_tap_to_continue]",
      "[tutorial_t1_1]",
      "[tutorial_t1_2]",
      "[tutorial_t2_1]",
      "[tutorial_t2_2]",
      "[tutorial_t2_3]",
      "[tutorial_t3_1]",
      "[tutorial_t3_2]",
      "[tutorial_t4_1]",
      "[tutorial_t4_2]",
      "[lvl]",
      "[paused]",
      "[world]",
      "[zone_subtitle]",
      "[room]",
      "[active_perks]",
      "[btn_resume]",
      "[quit_to_menu_panel]",
      "[btn_quit_to_menu]",
      "[btn_resume_game]",
      "[choose_perk_subtitle]",
      "[btn_reroll]",
      "[revive]",
      "[lucky]",
      "[ad_perk_subtitle]",
      "[btn_skip]",
  };
  return keys;
}

const std::vector<FilledKey>& filled_keys() {
  static const std::vector<FilledKey> keys = {
      {"[u_hint_HEAL]", false},
      {"[better_than]", true},
      {"[u_hint_BLAST_SHOT]", false},
      {"[u_hint_GRENADE_LAUNCHER]", false},
      {"[u_hint_GUIDED_MISSILES]", false},
      {"[u_hint_SHOTGUN]", false},
      {"[u_hint_RIFLE_COMPONENT]", false},
      {"[u_hint_SNEAKY]", false},
      {"[selected_world]", true},
      {"[selected_zone]", true},
      {"[power_prompt_press]", true},
      {"[power_uses_bought]", true},
      {"[tutorial_press_to_continue]", true},
      {"[tutorial_keys_move]", true},
      {"[tutorial_keys_jump]", true},
      {"[tutorial_keys_double_jump]", true},
      {"[tutorial_keys_drop]", true},
      {"[store_pack]", true},
  };
  return keys;
}

std::vector<std::string> check_i18n_table(const I18nTable& table) {
  std::vector<std::string> problems;
  // Holds views into the table's entries, which do not change during the check, so no key is
  // copied.
  std::set<std::string_view> present;
  for (const auto& [key, text] : table.entries) {
    present.insert(key);
    if (!is_key(key)) problems.push_back(fmt::format("{} is not a word in square brackets", key));
    if (text.empty()) problems.push_back(fmt::format("{} has an empty text", key));
    // The capture names key again because a C++17 lambda cannot capture a structured binding
    // directly.
    auto filled = std::find_if(filled_keys().begin(), filled_keys().end(),
                               [&key = key](const FilledKey& f) { return f.key == key; });
    bool carries = text.find('^') != std::string::npos;
    if (filled == filled_keys().end() && carries)
      problems.push_back(fmt::format("{} carries a ^ that nothing fills", key));
    // With must_carry false, a text passes with or without the "^". "[store_pack]" without one is
    // reported here, and "[shop]" with one by the test above.
    if (filled != filled_keys().end() && filled->must_carry && !carries)
      problems.push_back(fmt::format("{} needs a ^ for its number", key));
  }
  auto need = [&](std::string key) {
    if (!present.count(key)) problems.push_back(fmt::format("{} is missing", key));
  };
  // The two families of perk keys are built from the upgrade names, so a new upgrade asks for its
  // name and hint without a change here.
  for (int32_t u = 0; u < Upgrade::COUNT; ++u) {
    need(fmt::format("[u_name_{}]", upgrade_name(u)));
    need(fmt::format("[u_hint_{}]", upgrade_name(u)));
  }
  for (std::string_view key : screen_keys()) need(std::string(key));
  return problems;
}

}  // namespace vorlash
