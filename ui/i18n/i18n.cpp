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
               // The bosses, by kind, on their bar and their entrance's card.
               {"[boss]", "BOSS"},
               {"[boss_e_spider_queen]", "SPIDER QUEEN"},
               {"[boss_e_ancient_bat]", "ANCIENT BAT"},
               {"[boss_e_bat_mini_boss]", "GREAT BAT"},
               {"[boss_e_bud_rose]", "ROSE MATRIARCH"},
               {"[boss_e_grand_metalon]", "GRAND METALON"},
               {"[boss_e_forest_queen_bee]", "QUEEN BEE"},
               {"[boss_e_alpha_wolf]", "ALPHA WOLF"},
               {"[boss_e_graveyard_bat_double]", "GRAVEWING TWINS"},
               {"[boss_e_graveyard_forsaken_morguerso]", "FORSAKEN MORGUERSO"},
               {"[boss_e_spider_toxic_queen]", "VENOM QUEEN"},
               {"[boss_e_graveyard_skeleton_king]", "SKELETON KING"},
               {"[boss_e_graveyard_shinigami]", "SHINIGAMI"},
               {"[boss_e_cactrollen_boss]", "CACTROLLEN KING"},
               {"[boss_e_dungeon_basilisk]", "BASILISK"},
               {"[boss_e_mega_abomination]", "MEGA ABOMINATION"},
               {"[boss_e_evil_robot_of_deepest_darkness]", "EVIL ROBOT OF DEEPEST DARKNESS"},
               {"[boss_e_dungeon_red_eyes_black_dragon]", "RED-EYED BLACK DRAGON"},
               {"[boss_e_spider_queen_undead]", "UNDEAD SPIDER QUEEN"},
               {"[boss_e_nightfall_bat]", "NIGHTFALL BAT"},
               {"[boss_e_bud_green]", "VERDANT MATRIARCH"},
               {"[boss_e_giga_metalon]", "GIGA METALON"},
               {"[boss_e_frost_alpha_wolf]", "FROST ALPHA WOLF"},
               // Over the level-up screen's cards.
               {"[level_up]", "LEVEL UP"},
               {"[starting_perk]", "STARTING PERK"},
               {"[choose_perk_subtitle]", "CHOOSE A PERK"},
               {"[angel_title]", "AN ANGEL'S GIFT"},
               {"[angel_subtitle]", "TAKE ONE OF TWO"},
               {"[merchant_title]", "TRAVELLING MERCHANT"},
               {"[ad_perk_subtitle]", "WATCH AN AD FOR A PERK"},
               {"[on]", "ON"},
               {"[off]", "OFF"},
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
