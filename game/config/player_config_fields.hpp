/*
 * Passes the fields of a config one by one to a visitor, each with a key made from the field's own
 * name, so that writing and reading cannot drift apart in their keys. A const record hands out
 * const references, which suits the writer; a mutable one lets the reader overwrite fields in
 * place. The visitor chooses its handling by the field's C++ type, so a field of a new type needs
 * a matching overload in the writer and a branch that can take it in the reader.
 */
#pragma once
// The one list of Player_Config fields with their JSON keys, in declaration order. The writer and
// the reader both walk it, so a field added to the record and to this list is read and written.
#include "game/config/player_config.hpp"

namespace vorlash {

// Calls visit(key, field) for every field, in declaration order. C is Player_Config, const or not.
template <class C, class V>
void visit_player_config_fields(C& c, V&& visit) {
// `#name` makes the key from the identifier, so renaming a member also renames its JSON key, and
// text written under the old name no longer reaches it. The visitor is called as the same object
// each time and not forwarded, so it may keep state between fields.
#define VORLASH_FIELD(name) visit(#name, c.name)
  VORLASH_FIELD(pack_hc_1);
  VORLASH_FIELD(pack_hc_2);
  VORLASH_FIELD(pack_hc_3);
  VORLASH_FIELD(pack_hc_4);
  VORLASH_FIELD(pack_hc_5);
  VORLASH_FIELD(pack_hc_6);
  VORLASH_FIELD(pack_sc_1_amount);
  VORLASH_FIELD(pack_sc_1_price);
  VORLASH_FIELD(pack_sc_2_amount);
  VORLASH_FIELD(pack_sc_2_price);
  VORLASH_FIELD(pack_sc_3_amount);
  VORLASH_FIELD(pack_sc_3_price);
  VORLASH_FIELD(pack_sc_4_amount);
  VORLASH_FIELD(pack_sc_4_price);
  VORLASH_FIELD(starting_sc);
  VORLASH_FIELD(starting_hc);
  VORLASH_FIELD(starting_lives);
  VORLASH_FIELD(max_recharging_lives);
  VORLASH_FIELD(recharge_life_time);
  VORLASH_FIELD(ad_merchand_cooldown);
  VORLASH_FIELD(interstitial_cooldown);
  VORLASH_FIELD(ad_revive_cooldown);
  VORLASH_FIELD(ad_reroll_cooldown);
  VORLASH_FIELD(ad_merchant_appear_rate);
  VORLASH_FIELD(intestitial_rate);
  VORLASH_FIELD(ad_revive_rate);
  VORLASH_FIELD(ad_reroll_rate);
  VORLASH_FIELD(sc_OnLevelUp);
  VORLASH_FIELD(hc_OnLevelUp);
  VORLASH_FIELD(base_health);
  VORLASH_FIELD(base_attack_speed);
  VORLASH_FIELD(base_damage);
  VORLASH_FIELD(base_crit_damage);
  VORLASH_FIELD(base_crit_chance);
  VORLASH_FIELD(base_defense);
  VORLASH_FIELD(chance_legendary_roll);
  VORLASH_FIELD(chance_epic_roll);
  // The key keeps the member's exact letters, here with a capital C unlike its neighbours.
  VORLASH_FIELD(Chance_rare_roll);
  VORLASH_FIELD(base_orb_heal);
  // An array: the reader replaces it whole or leaves the default, and does not merge entries.
  VORLASH_FIELD(perm_upgrade_cost);
  VORLASH_FIELD(inc_upgrade_cost);
  VORLASH_FIELD(xp_to_level_up);
  VORLASH_FIELD(xp_to_level_up_in_run);
  VORLASH_FIELD(base_revive_cost);
  VORLASH_FIELD(inc_revive_cost);
  VORLASH_FIELD(base_reroll_cost);
  VORLASH_FIELD(inc_reroll_cost);
  // The one table of records. read_prizes looks it up by the literal "prizes", not by the key
  // passed here, so a rename has to be made there too.
  VORLASH_FIELD(prizes);
  VORLASH_FIELD(angel_heal);
  VORLASH_FIELD(upgrade_max_hp_inc);
  VORLASH_FIELD(upgrade_attack_speed_inc);
  VORLASH_FIELD(upgrade_damage_inc);
  VORLASH_FIELD(upgrade_crit_damage_inc);
  VORLASH_FIELD(upgrade_crit_chance_inc);
  VORLASH_FIELD(upgrade_max_hp_when_cleared_room_not_taking_damage_inc);
  VORLASH_FIELD(upgrade_damage_when_cleared_room_not_taking_damage_inc);
  VORLASH_FIELD(upgrade_life_per_life_plus);
  VORLASH_FIELD(upgrade_tanker_defense_amount);
  VORLASH_FIELD(upgrade_tanker_friction_amount);
  VORLASH_FIELD(upgrade_unbrekable_inc);
  VORLASH_FIELD(upgrade_unbrekable_amount);
  VORLASH_FIELD(upgrade_vampirism_amount);
  VORLASH_FIELD(upgrade_vampirism_inc);
  VORLASH_FIELD(upgrade_attack_inc);
  VORLASH_FIELD(upgrade_rage_amount);
  VORLASH_FIELD(upgrade_fire_rate_plus_inc);
  VORLASH_FIELD(upgrade_focus_inc);
  VORLASH_FIELD(upgrade_focus_stacks);
  VORLASH_FIELD(upgrade_missiles_number);
  VORLASH_FIELD(upgrade_missiles_inc);
  VORLASH_FIELD(upgrade_missiles_default_damage);
  VORLASH_FIELD(upgrade_less_incoming_damage_inc);
  VORLASH_FIELD(upgrade_more_xp_from_monsters_inc);
  VORLASH_FIELD(upgrade_more_gold_from_monsters_inc);
  VORLASH_FIELD(upgrade_dodge_change_when_jumping);
  VORLASH_FIELD(upgrade_more_hp_from_orb_inc);
  VORLASH_FIELD(upgrade_rifle_number);
  VORLASH_FIELD(upgrade_rifle_damage_default);
  VORLASH_FIELD(upgrade_rifle_inc);
  VORLASH_FIELD(upgrade_shotgun_number);
  VORLASH_FIELD(upgrade_shotgun_damage_default);
  VORLASH_FIELD(upgrade_shotgun_inc);
  VORLASH_FIELD(upgrade_grenade_number);
  VORLASH_FIELD(upgrade_grenade_damage_default);
  VORLASH_FIELD(upgrade_grenade_inc);
  // A float despite being a count, so it takes the writer's float overload.
  VORLASH_FIELD(upgrade_sneaky_count);
  VORLASH_FIELD(upgrade_blast_number);
  VORLASH_FIELD(upgrade_blast_damage_default);
  VORLASH_FIELD(upgrade_blast_inc);
  VORLASH_FIELD(percent_slow);
  VORLASH_FIELD(gatling_fire_rate_multiplier);
  VORLASH_FIELD(upgrade_block_cd_per_upgrade);
  VORLASH_FIELD(upgrade_killing_spree_inc);
  VORLASH_FIELD(upgrade_extra_chance_inc);
  VORLASH_FIELD(upgrade_extra_chance_default);
  VORLASH_FIELD(upgrade_death_nova_default);
  VORLASH_FIELD(upgrade_death_nova_inc);
  VORLASH_FIELD(upgrade_bloodseker_percent);
  VORLASH_FIELD(upgrade_fire_circle_percent);
  VORLASH_FIELD(upgrade_ice_circle_percent);
  VORLASH_FIELD(upgrade_holy_circle_percent);
  VORLASH_FIELD(upgrade_bolt_circle_percent);
  VORLASH_FIELD(upgrade_dummy_default_time);
  VORLASH_FIELD(upgrade_dummy_time_inc);
  VORLASH_FIELD(effect_burn_inc);
  VORLASH_FIELD(effect_burn_default);
  VORLASH_FIELD(effect_poison_default);
  VORLASH_FIELD(effect_bolt_default);
  VORLASH_FIELD(effect_dark_default);
  VORLASH_FIELD(upgrade_phantom_orb_chance);
  // minimum_length names this array and the two after it by literal key to demand three entries;
  // renaming one here alone would lower its minimum to one.
  VORLASH_FIELD(power_unlock_world);
  VORLASH_FIELD(power_duration);
  VORLASH_FIELD(power_cost);
#undef VORLASH_FIELD
}

}  // namespace vorlash
