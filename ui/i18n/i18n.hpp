#pragma once
// The game's texts in one language. Screens are written with localisation keys ("[btn_play]") and
// I18N turns them into texts: on demand for texts a screen builds, and in place for labels, which
// remember the key they first held so that they can be localised again later (a placeholder such
// as the "^" of "[better_than]" takes a fresh value each time). The table is data
// (content/i18n/texts.json), read once at start-up. A missing key shows as itself.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/object.hpp"
#include "engine/ui/text.hpp"

namespace vorlash {

struct I18N {
  // Key to text.
  static inline std::unordered_map<std::string, std::string> i18n_data;

  // Label to the key it held before its first localisation. A label that is gone no longer
  // counts: a new label at its address starts afresh.
  struct RememberedKey {
    engine::Ref<engine::ui::Text> label;
    std::string key;
  };
  static inline std::unordered_map<const engine::ui::Text*, RememberedKey> original_keys;

  // Reads the embedded table; what is wrong with it is logged (the keys that read stay usable).
  static void init_i18n_data();
  // The text of `key` with its placeholder filled, or the key itself (logged) when the table has none.
  static std::string get_localized_string(const std::string& key);
  // The same without the fallback: false (logged) when the key is missing.
  static bool get_localized_string_if_valid(const std::string& key, std::string& value);
  // Localises a label in place: from the key it remembers, else from its own text when that is a
  // key; any other text (a number, a name) is left as it is, with a warning.
  static void update_text(engine::ui::Text& label);
  // `value` with every "^" replaced by the live value of `key`'s placeholder; other keys unchanged.
  static std::string TryReplace(const std::string& key, std::string value);
  // The text of a key whose "^" the screen fills itself (a key's or a pad button's name).
  static std::string get_filled(const std::string& key, std::string_view fill);

  // The stored text of a key, unfilled and without copying it; null when the table has none. For
  // labels written every frame (the top bar's "FULL").
  static const std::string* find_text(const std::string& key);
  // Whether the table holds `key`.
  static bool has(const std::string& key) { return i18n_data.count(key) != 0; }
  // Writes `key`'s text into `label` (the key itself before the table is read) and remembers the
  // key, so update_text localises it from there on.
  static void set_key(engine::ui::Text& label, const std::string& key);
};

// Relocalises its labels every time its object becomes active (a panel shown again).
class LocalizedTextsUpdater : public engine::Component {
 public:
  std::vector<engine::Ref<engine::ui::Text>> texts;
  void on_enable() override { update_all_texts(); }
  void update_all_texts();
};

}  // namespace vorlash
