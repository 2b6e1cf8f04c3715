/*
 * Looks texts up by key in an embedded table, fills their ^ marks with current values, and
 * remembers which label shows which key, so that a label can be localised again after its key has
 * been replaced by words. init_i18n_data has to run before lookups; until then they log an error
 * and return the key.
 */
#include "ui/i18n/i18n.hpp"

#include <fmt/format.h>

#include "engine/core/embedded.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "game/save/persistent_run_data.hpp"
#include "ui/i18n/i18n_table.hpp"

namespace vorlash {
namespace {

// Labels of screens long gone are forgotten once the map has grown this much past its last
// clean-up, so menus built again and again do not pile up entries.
constexpr size_t kForgetAfter = 512;
// The map's size just after the last clean-up: if 300 entries were kept, the next one comes at
// 812.
size_t remembered_at_last_clean = 0;

void forget_gone_labels() {
  if (I18N::original_keys.size() < remembered_at_last_clean + kForgetAfter) return;
  // A handle that no longer leads to the address it is filed under belongs to a label that is
  // gone.
  std::erase_if(I18N::original_keys, [](const auto& entry) { return entry.second.label.get() != entry.first; });
  remembered_at_last_clean = I18N::original_keys.size();
}

void remember(engine::ui::Text& label, const std::string& key) {
  forget_gone_labels();
  I18N::original_keys[&label] = {engine::Ref<engine::ui::Text>(&label), key};
}

// The address alone is not enough, since a new label may stand where an old one was; the weak
// handle must still lead to this very label.
const std::string* remembered_key(const engine::ui::Text& label) {
  auto it = I18N::original_keys.find(&label);
  if (it == I18N::original_keys.end() || it->second.label.get() != &label) return nullptr;
  return &it->second.key;
}

// Writes the shortest form, 20 rather than the 20.000000 of std::to_string.
std::string number_text(float value) { return fmt::format("{}", value); }

// Every ^ gets the same fill, and the fill itself is not searched for marks.
std::string fill_in(std::string_view text, std::string_view fill) {
  std::string out;
  out.reserve(text.size() + fill.size());
  for (char ch : text) {
    if (ch == '^')
      out += fill;
    else
      out += ch;
  }
  return out;
}

}  // namespace

void I18N::init_i18n_data() {
  // Cleared first, so a second call replaces the table. If the file is not found the map stays
  // empty.
  i18n_data.clear();
  std::optional<std::string_view> text = engine::embedded_file(kI18nTablePath);
  if (!text) {
    engine::Log::errorf("I18N: [{}] The text table is not in the build; keys show as themselves", kI18nTablePath);
    return;
  }
  I18nTable table = parse_i18n_table(*text);
  for (const std::string& e : table.errors) engine::Log::errorf("I18N: [{}] {}", kI18nTablePath, e);
  // Has to come before the loop below, which moves the strings out of the table. Errors are logged
  // and the entries are loaded all the same.
  for (const std::string& e : check_i18n_table(table)) engine::Log::errorf("I18N: [{}] {}", kI18nTablePath, e);
  for (auto& [key, value] : table.entries) i18n_data.emplace(std::move(key), std::move(value));
}

std::string I18N::get_localized_string(const std::string& key) {
  auto it = i18n_data.find(key);
  if (it != i18n_data.end()) return TryReplace(key, it->second);
  engine::Log::error("<Color=darkred><b>Localization error: </b></color> key ''" + key + "'' not found.");
  return key;
}

// On a missing key `value` is left as it was.
bool I18N::get_localized_string_if_valid(const std::string& key, std::string& value) {
  auto it = i18n_data.find(key);
  if (it == i18n_data.end()) {
    engine::Log::error("<Color=red><b>Localization error: </b></color> key ''" + key + "'' not found.");
    return false;
  }
  value = TryReplace(key, it->second);
  return true;
}

// Gives the raw text with its ^ marks and logs nothing on a miss. The pointer is good only until
// the table is read again.
const std::string* I18N::find_text(const std::string& key) {
  auto it = i18n_data.find(key);
  return it == i18n_data.end() ? nullptr : &it->second;
}

void I18N::update_text(engine::ui::Text& label) {
  // Remembered keys come first: after one update the label holds words, which are no longer a key.
  if (const std::string* key = remembered_key(label)) {
    label.set_text(get_localized_string(*key));
    return;
  }
  if (i18n_data.count(label.text)) {
    // Copied, because set_text below overwrites the string the key came from.
    std::string key = label.text;
    remember(label, key);
    label.set_text(get_localized_string(key));
    return;
  }
  engine::Log::warning("Unknown i18n key: " + label.text);
}

void I18N::set_key(engine::ui::Text& label, const std::string& key) {
  // Remembered even while the table is empty, so a later update_text can turn the bare key into
  // words.
  remember(label, key);
  // Screens built before the table is read are localised when they are first shown.
  label.set_text(i18n_data.empty() ? key : get_localized_string(key));
}

// Fills the marks only for the keys listed; the text of any other key keeps its ^. The values are
// read at each call, and [better_than] draws a new random number each time, so repeated lookups
// may differ.
std::string I18N::TryReplace(const std::string& key, std::string value) {
  if (value.find('^') == std::string::npos) return value;
  const Player_Config& c = GI::config;
  std::string fill;
  if (key == "[u_hint_HEAL]")
    fill = number_text(c.angel_heal * 100);
  else if (key == "[better_than]")
    fill = std::to_string(engine::Random::range(0, 10) + 6 * GI::persistentRunData.rooms_cleared_without_taking_damage);
  else if (key == "[u_hint_BLAST_SHOT]")
    fill = std::to_string(c.upgrade_blast_number);
  else if (key == "[u_hint_GRENADE_LAUNCHER]")
    fill = std::to_string(c.upgrade_grenade_number);
  else if (key == "[u_hint_GUIDED_MISSILES]")
    fill = std::to_string(c.upgrade_missiles_number);
  else if (key == "[u_hint_SHOTGUN]")
    fill = std::to_string(c.upgrade_shotgun_number);
  else if (key == "[u_hint_RIFLE_COMPONENT]")
    fill = std::to_string(c.upgrade_rifle_number);
  else if (key == "[u_hint_SNEAKY]")
    fill = number_text(c.upgrade_sneaky_count);
  else if (key == "[selected_world]")
    fill = std::to_string((GI::current_world_index - 1) / 5 + 1);
  else if (key == "[selected_zone]")
    fill = std::to_string((GI::current_world_index - 1) % 5 + 1);
  else
    return value;
  return fill_in(value, fill);
}

std::string I18N::get_filled(const std::string& key, std::string_view fill) {
  // Starts from the raw text, so the caller's fill is used even for a key that TryReplace would
  // fill itself.
  const std::string* text = find_text(key);
  if (!text) return get_localized_string(key);  // logs it
  return fill_in(*text, fill);
}

void LocalizedTextsUpdater::update_all_texts() {
  // Labels that are gone are skipped but stay in the list.
  for (const auto& ref : texts)
    if (engine::ui::Text* label = ref.get()) I18N::update_text(*label);
}

}  // namespace vorlash
