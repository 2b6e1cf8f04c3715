/*
 * Relocalises a screen's registered labels, skipping references that no longer resolve, and finds
 * a screen's index by its exact name, giving nullopt for unknown ones.
 */
#include "ui/menu/menu_screen.hpp"

#include "ui/i18n/i18n.hpp"

namespace vorlash {

void MenuScreen::update_all_texts() {
  for (const auto& ref : texts)
    if (engine::ui::Text* label = ref.get()) I18N::update_text(*label);
}

std::optional<int> menu_screen_index(std::string_view name) {
  for (size_t i = 0; i < kMenuScreenNames.size(); ++i)
    if (kMenuScreenNames[i] == name) return static_cast<int>(i);
  return std::nullopt;
}

}  // namespace vorlash
