#pragma once
// The text table as data: content/i18n/texts.json maps each localisation key to its text. Reading
// it keeps the file's order and reports what a hand-edited file gets wrong (a key written twice, a
// text that is not a string); checking it says which keys the game needs and do not answer, and
// where a "^" would be shown as it stands instead of filled.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlash {

struct I18nTable {
  std::vector<std::pair<std::string, std::string>> entries;  // in the file's order
  std::vector<std::string> errors;                           // empty when the file reads cleanly
};

// The embedded table's path.
inline constexpr std::string_view kI18nTablePath = "content/i18n/texts.json";

I18nTable parse_i18n_table(std::string_view json);
// Every problem of a table that reads: keys the game needs and the table lacks (the perk names and
// hints of every perk, and the screens' keys), keys that are not a word in square brackets, empty
// texts, a "^" in a key that nothing fills and a filled key without one.
std::vector<std::string> check_i18n_table(const I18nTable& table);

// The keys of the screens the game shows, outside the two perk families.
const std::vector<std::string_view>& screen_keys();
// The keys whose "^" is filled at lookup (I18N::TryReplace) and whether their text must carry one.
struct FilledKey {
  std::string_view key;
  bool must_carry = false;  // the perk hints may quote their numbers written out instead
};
const std::vector<FilledKey>& filled_keys();

}  // namespace vorlash
