#include "ui/i18n/i18n.hpp"

#include "combat/perk_catalogue.hpp"
#include "engine/core/log.hpp"

namespace vorlash {

void I18N::init_i18n_data() {
  i18n_data = {{"[zone]", "ZONE "},
               {"[full]", "FULL"},
               {"[world_1]", "VERILIAN FOREST"},
               {"[world_2]", "STARDUST GRAVEYARD"},
               {"[world_3]", "DUNGEON CITY"},
               {"[world_4]", "CURSED FOREST"},
               {"[quit_to_menu_panel]", "Quit to Menu?\nAll progress will be lost"},
               {"[btn_quit_to_menu]", "QUIT TO MENU"},
               {"[btn_resume_game]", "RESUME GAME"}};
  for (const PerkRow& row : Upgrade_System::rows()) {
    i18n_data[Upgrade_System::name(row.id)] = std::string(Upgrade_System::title(row.id));
    i18n_data[Upgrade_System::hint(row.id)] = std::string(Upgrade_System::description(row.id));
  }
}

std::string I18N::get(const std::string& key) {
  auto it = i18n_data.find(key);
  if (it != i18n_data.end()) return it->second;
  engine::Log::warning("Missing localisation key " + key);
  return key;
}

}  // namespace vorlash
