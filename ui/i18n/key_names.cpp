/*
 * Finds the on-screen caption of a key by trying fixed digits first, then the engine's name for
 * it, and last a localised text looked up under that name.
 */
#include "ui/i18n/key_names.hpp"

#include <array>

#include "ui/i18n/i18n.hpp"

namespace vorlash {

std::string key_caption(engine::Key key) {
  using engine::Key;
  // Digits are answered from this table, before the engine's name for the key is asked for.
  static constexpr std::array<std::pair<Key, char>, 10> kDigits = {{{Key::Zero, '0'},
                                                                    {Key::One, '1'},
                                                                    {Key::Two, '2'},
                                                                    {Key::Three, '3'},
                                                                    {Key::Four, '4'},
                                                                    {Key::Five, '5'},
                                                                    {Key::Six, '6'},
                                                                    {Key::Seven, '7'},
                                                                    {Key::Eight, '8'},
                                                                    {Key::Nine, '9'}}};
  for (auto [k, digit] : kDigits)
    if (k == key) return std::string(1, digit);
  std::string name(engine::key_name(key));
  // These names are shown as they are and skip the lookup, which would log a missing key.
  if (name.size() == 1 || name == "F11") return name;
  // Left and right modifiers share a caption.
  if (name.size() > 1 && (name[0] == 'L' || name[0] == 'R') &&
      (name.substr(1) == "SHIFT" || name.substr(1) == "CTRL" || name.substr(1) == "ALT"))
    name = name.substr(1);
  // "LSHIFT" has become "SHIFT" by now and looks up "[key_SHIFT]", while a name such as "LEFT"
  // keeps its L. Without a table entry the bare name is shown.
  std::string text;
  return I18N::get_localized_string_if_valid("[key_" + name + "]", text) ? text : name;
}

std::string key_caption(std::optional<engine::Key> key) { return key ? key_caption(*key) : std::string("-"); }

}  // namespace vorlash
