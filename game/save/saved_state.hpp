#pragma once
// Which piece of the game state each member of the save file carries: the one list that the save
// build, the save apply and GI::reset_static_state walk, so a member added to the file cannot be
// forgotten by one of them. The members that are not a plain copy of one value (the version, the
// dates and counters with rules of their own, the audio settings, the tuning table, the members
// nothing reads) are written out by the save system itself and named in kDerivedSaveMembers.
#include <array>
#include <string_view>

#include "game/gi.hpp"
#include "game/save/persistent_run_data.hpp"
#include "game/save/save_data.hpp"

namespace vorlash {

// Calls visit(&Save_Data::member, state) for every member that is a copy of one piece of state.
template <class Visit>
void for_each_saved_member(Visit&& visit) {
  PersistentRunData& run = GI::persistentRunData;
  visit(&Save_Data::is_premium, GI::is_premium);
  visit(&Save_Data::accountGUID, GI::myGUID);
  visit(&Save_Data::lives, GI::lives);
  visit(&Save_Data::crystals, GI::crystals);
  visit(&Save_Data::gold, GI::gold);
  visit(&Save_Data::SucessfullPurchases, GI::sucessfullPurchases);
  visit(&Save_Data::total_played_time, GI::time_that_the_player_played_the_game);
  visit(&Save_Data::total_sessions, GI::totalSessions);
  visit(&Save_Data::total_won_runs, GI::wonRuns);
  visit(&Save_Data::total_runs_completed, GI::totalRuns);
  visit(&Save_Data::player_level, GI::player_level);
  visit(&Save_Data::player_xp, GI::player_xp);
  visit(&Save_Data::last_unlocked_level, GI::last_unlocked_world);
  visit(&Save_Data::world_to_play, GI::world_to_play);
  visit(&Save_Data::upgrades, GI::upgrades);
  visit(&Save_Data::powerUsesLeft, GI::power_uses_left);
  visit(&Save_Data::unlocked_powers, GI::unlocked_powers);
  visit(&Save_Data::power_tutorials_shown, GI::power_tutorials_shown);
  visit(&Save_Data::last_life_time, GI::last_life_time);
  visit(&Save_Data::last_recorded_time, GI::last_recorded_time);
  visit(&Save_Data::last_interstitial_time, GI::last_interstitial_time);
  visit(&Save_Data::last_ad_revive_time, GI::last_ad_revive_time);
  visit(&Save_Data::last_ad_merchant_time, GI::last_ad_merchant_time);
  visit(&Save_Data::last_ad_reroll_time, GI::last_ad_reroll_time);
  visit(&Save_Data::current_health, run.current_health);
  visit(&Save_Data::xp, run.xp);
  visit(&Save_Data::sc, run.sc);
  visit(&Save_Data::accumulated_xp, run.accumulated_xp);
  visit(&Save_Data::xp_not_leveled_up, run.xp_not_leveled_up);
  visit(&Save_Data::run_upgrades, run.run_upgrades);
  visit(&Save_Data::current_world_index, GI::current_world_index);
  visit(&Save_Data::current_level, GI::current_level);
  visit(&Save_Data::angel_perk_save, GI::angel_perks_chosen);
  visit(&Save_Data::perk_chosen_save, GI::perks_chosen);
  visit(&Save_Data::level_sequences, run.level_sequences);
  visit(&Save_Data::level_name, run.level_name);
  visit(&Save_Data::rooms_cleared_without_taking_damage, run.rooms_cleared_without_taking_damage);
  visit(&Save_Data::run_level, run.run_level);
  visit(&Save_Data::rooms_completed, run.rooms_completed);
  visit(&Save_Data::reroll_count, run.reroll_count);
  visit(&Save_Data::revives_this_run, GI::revives_this_run);
  visit(&Save_Data::room_zero_completed, run.room_zero_completed);
}

inline constexpr std::array<std::string_view, 10> kDerivedSaveMembers = {
    "version",        "today_sessions",         "last_session_date", "world",       "level_in_sequence",
    "level_Sequence", "current_level_sequence", "SFXVolume",         "MusicVolume", "xp_to_level_up"};

// Puts every saved piece of state back to its initial (value-initialised) value.
void reset_saved_members();

}  // namespace vorlash
