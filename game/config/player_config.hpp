#pragma once
// The game's tuning record: shop packs, starting currencies, lives, ad cadences, base stats, perk
// coefficients, experience tables, prices, level-up prizes and powers. Plain data; the field names
// are the keys of its JSON text and the declaration order is the order it is written in.
// Units: cool-downs in seconds except `interstitial_cooldown` (minutes); rates and shares are 0..1.
#include <cstdint>
#include <vector>

#include "game/config/level_up_prizes.hpp"

namespace vorlash {

struct Player_Config {
  int pack_hc_1 = 25;
  int pack_hc_2 = 140;
  int pack_hc_3 = 300;
  int pack_hc_4 = 650;
  int pack_hc_5 = 2000;
  int pack_hc_6 = 4500;
  int pack_sc_1_amount = 250;
  int pack_sc_1_price = 100;
  int pack_sc_2_amount = 1500;
  int pack_sc_2_price = 500;
  int pack_sc_3_amount = 5000;
  int pack_sc_3_price = 1500;
  int pack_sc_4_amount = 10000;
  int pack_sc_4_price = 2500;
  int starting_sc = 500;
  int starting_hc = 150;
  int starting_lives = 5;
  int max_recharging_lives = 5;
  int recharge_life_time = 1800;    // seconds per life
  int ad_merchand_cooldown = 120;   // seconds
  int interstitial_cooldown = 120;  // minutes
  int ad_revive_cooldown = 120;     // seconds
  int ad_reroll_cooldown = 120;     // seconds
  float ad_merchant_appear_rate = 0.5f;
  float intestitial_rate = 0.5f;
  float ad_revive_rate = 0.5f;
  float ad_reroll_rate = 0.5f;
  int sc_OnLevelUp = 50;
  int hc_OnLevelUp = 50;
  float base_health = 500;
  float base_attack_speed = 1.25f;  // shots per second
  float base_damage = 100;
  float base_crit_damage = 1.5f;
  float base_crit_chance = 0.05f;
  float base_defense = 1;
  float chance_legendary_roll = 10;
  float chance_epic_roll = 30;
  float Chance_rare_roll = 90;
  float base_orb_heal = 25;
  std::vector<int> perm_upgrade_cost = default_perm_upgrade_cost();
  int inc_upgrade_cost = 25;
  std::vector<int> xp_to_level_up = default_xp_to_level_up();
  std::vector<int> xp_to_level_up_in_run = default_xp_to_level_up_in_run();
  int base_revive_cost = 50;
  int inc_revive_cost = 50;
  int base_reroll_cost = 50;
  int inc_reroll_cost = 50;
  std::vector<Level_Up_Prizes> prizes = default_prizes();
  float angel_heal = 0.4f;
  float upgrade_max_hp_inc = 0.1f;
  float upgrade_attack_speed_inc = 0.1f;
  float upgrade_damage_inc = 0.2f;
  float upgrade_crit_damage_inc = 0.3f;
  float upgrade_crit_chance_inc = 0.1f;
  float upgrade_max_hp_when_cleared_room_not_taking_damage_inc = 0.1f;
  float upgrade_damage_when_cleared_room_not_taking_damage_inc = 0.1f;
  float upgrade_life_per_life_plus = 100;
  float upgrade_tanker_defense_amount = 0.1f;
  float upgrade_tanker_friction_amount = 3;
  float upgrade_unbrekable_inc = 0.025f;
  float upgrade_unbrekable_amount = 0.05f;
  float upgrade_vampirism_amount = 0.028f;
  float upgrade_vampirism_inc = 0.003f;
  float upgrade_attack_inc = 0.1f;
  float upgrade_rage_amount = 0.2f;
  float upgrade_fire_rate_plus_inc = 0.1f;
  float upgrade_focus_inc = 0.05f;
  int upgrade_focus_stacks = 5;
  int upgrade_missiles_number = 8;
  float upgrade_missiles_inc = 0.002f;
  float upgrade_missiles_default_damage = 0.5f;
  float upgrade_less_incoming_damage_inc = 0.1f;
  float upgrade_more_xp_from_monsters_inc = 0.05f;
  float upgrade_more_gold_from_monsters_inc = 0.05f;
  float upgrade_dodge_change_when_jumping = 0.05f;
  float upgrade_more_hp_from_orb_inc = 25;
  int upgrade_rifle_number = 6;
  float upgrade_rifle_damage_default = 0.25f;
  float upgrade_rifle_inc = 0.002f;
  int upgrade_shotgun_number = 7;
  float upgrade_shotgun_damage_default = 0.75f;
  float upgrade_shotgun_inc = 0.001f;
  int upgrade_grenade_number = 10;
  float upgrade_grenade_damage_default = 0.5f;
  float upgrade_grenade_inc = 0.005f;
  float upgrade_sneaky_count = 4;
  int upgrade_blast_number = 9;
  float upgrade_blast_damage_default = 1.5f;
  float upgrade_blast_inc = 0.001f;
  float percent_slow = 0.5f;
  float gatling_fire_rate_multiplier = 0.45f;
  float upgrade_block_cd_per_upgrade = 1;
  float upgrade_killing_spree_inc = 0.015f;
  float upgrade_extra_chance_inc = 0.01f;
  float upgrade_extra_chance_default = 0.01f;
  float upgrade_death_nova_default = 0.3f;
  float upgrade_death_nova_inc = 0.02f;
  float upgrade_bloodseker_percent = 0.25f;
  float upgrade_fire_circle_percent = 0.75f;
  float upgrade_ice_circle_percent = 0.75f;
  float upgrade_holy_circle_percent = 0.75f;
  float upgrade_bolt_circle_percent = 0.75f;
  float upgrade_dummy_default_time = 3;  // seconds
  float upgrade_dummy_time_inc = 0.2f;
  float effect_burn_inc = 0.5f;
  float effect_burn_default = 0.25f;
  float effect_poison_default = 0.3f;
  float effect_bolt_default = 0.25f;
  float effect_dark_default = 0.025f;
  float upgrade_phantom_orb_chance = 0.05f;
  std::vector<int> power_unlock_world = {1, 2, 3};   // by Power value
  std::vector<float> power_duration = {10, 10, 10};  // seconds, by Power value
  std::vector<int> power_cost = {50, 50, 50};        // crystals, by Power value

  // The default tables, each call a fresh array.
  static std::vector<int> default_perm_upgrade_cost();
  static std::vector<int> default_xp_to_level_up();
  static std::vector<int> default_xp_to_level_up_in_run();
  static std::vector<Level_Up_Prizes> default_prizes();

  bool operator==(const Player_Config&) const = default;
};

// Talent slots a purchase can raise (MORE_DAMAGE … MORE_DODGE_CHANCE_WHEN_JUMPING); the reserved
// slots after them have no tile.
inline constexpr int kTalentSlots = 8;
// The most talents a player can own under `config`: past it the next price no longer fits in a
// 32-bit gold balance. Without a rising price beyond the table, the table's own length.
int32_t reachable_talent_total(const Player_Config& config);
// The gold the next talent costs when `total` talents are owned: the table's entry, and past the
// table's end its last entry plus `inc_upgrade_cost` for every talent beyond it. The label, the
// affordability test and the charge all read this one price, so what the screen promises is what
// the button takes. Never below 0; an empty table prices every talent out of reach.
int64_t talent_price(const Player_Config& config, int64_t total);
// Whether a cumulative experience table rises from its first row on (every row above the one
// before, the first above 0): a row that does not would grant levels for nothing, without end.
bool experience_table_rises(const std::vector<int>& table);

}  // namespace vorlash
