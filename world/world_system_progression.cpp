// World progression: the run routine that reloads the run scene and picks each room, the room
// builder, the advance through a zone's sequences, and the follow-ups after a room has loaded.
#include <algorithm>

#include "engine/core/binding.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "game/active_level.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"
#include "game/offer_screens.hpp"
#include "game/power_bar.hpp"
#include "game/power_tutorials.hpp"
#include "game/run_hud.hpp"
#include "game/run_outcome.hpp"
#include "game/run_stops.hpp"
#include "game/save/persistent_run_data.hpp"
#include "game/save/save_system.hpp"
#include "services/analytics.hpp"
#include "world/content_loader.hpp"
#include "world/fall_out_guard.hpp"
#include "world/remote_config.hpp"
#include "world/world_system.hpp"

namespace vorlash {
namespace {

// Takes a run from one room to the next, with GI and its persistentRunData as the shared state.
// play_world starts run_routine, which reloads the run scene, settles on a room name from the
// saved run, first_room or a random draw, loads that layout and hands it to the room builder. The
// builder spawns the room in stages, waiting on loading_addressables between them, and places the
// hero once the ground stands. GI::current_world and GI::current_level_sequence must be set before
// play_world; advance_current_level moves the sequence index on between rooms.
constexpr int kRunScene = 1;
// How long the room builder waits for the hero to exist and have started. A run scene whose
// player start is broken would otherwise hang the loading screen for ever.
constexpr double kPlayerWaitSeconds = 10.0;

bool player_ready() {
  Hero* hero = GI::player.get();
  return hero && hero->is_ready();
}

// The run data of a fresh run (the hero is created anew and starts from these).
void clear_run_data(PersistentRunData& run) {
  run.run_upgrades.assign(Upgrade::COUNT, 0);
  run.rooms_cleared_without_taking_damage = 0;
  run.accumulated_xp = 0;
  run.xp_not_leveled_up = 0;
  run.xp = 0;
  run.sc = 0;
  run.run_level = 0;
}

// Draws a room from the sequence, without repetition while more than one is left.
std::string draw_room(Level_Sequence& sequence) {
  // A reference, so the erase below shortens the caller's own list. The last room is never
  // removed: a sequence that outlasts its list repeats that room. An empty list gives an empty
  // name.
  auto& rooms = sequence.levels;
  if (rooms.empty()) return {};
  int index = engine::Random::range(0, static_cast<int>(rooms.size()));
  std::string room = rooms[static_cast<size_t>(index)];
  if (rooms.size() > 1) rooms.erase(rooms.begin() + index);
  return room;
}

// Drops the last character of the environment name, so "cave_1" becomes "cave_" and the builder
// asks for "cave_platform" and "cave_ground".
std::string stem_of(const std::string& env) { return env.empty() ? env : env.substr(0, env.size() - 1); }

// Somewhere on the room's floor between entry and exit, for the DUMMY perk's decoy: a random x,
// standing on the highest top under it that is not a wall (walls rise far above both ends).
engine::Vec3 decoy_place(const Level& level) {
  // Keeps 3 units clear of both ends: entry x 0 and exit x 20 give 3 to 17. With ends 5 apart, lo
  // is 3 and hi is 2, so the midpoint 2.5 is used instead.
  float lo = std::min(level.entr.x, level.exit.x) + 3, hi = std::max(level.entr.x, level.exit.x) - 3;
  float x = lo < hi ? engine::Random::range(lo, hi) : (level.entr.x + level.exit.x) * 0.5f;
  float ceiling = std::max(level.entr.y, level.exit.y) + 8;
  // The fallback height, the lower of the two ends, used when no ground lies under x.
  float y = std::min(level.entr.y, level.exit.y);
  bool found = false;
  // A ground holds its centre in x and y, its width in z and its height in w. With ends at heights
  // 0 and 2 the ceiling is 10, so a block whose top is at 12 counts as a wall and is skipped.
  for (const engine::Vec4& g : level.grounds) {
    float top = g.y + g.w * 0.5f;
    if (x <= g.x - g.z * 0.5f || x >= g.x + g.z * 0.5f || top > ceiling) continue;
    if (!found || top > y) y = top;
    found = true;
  }
  return {x, y, 0};
}

}  // namespace

void WorldSystem::play_world() { engine::start_routine(this, run_routine()); }

engine::Routine WorldSystem::run_routine() {
  // Opened before the first wait and closed on each way out, together with
  // GI::scene_change_bracket. A new early exit must close both as well.
  LoadingBracket room_bracket = LoadingBracket::open();
  co_await engine::next_frame();
  if (GI::ux_mode == UX_Mode::GO_TO_TUTORIAL) GI::ux_mode = UX_Mode::NORMAL;
  if (Hero* hero = GI::player.get()) hero->reset_player();
  GI::level.clear_room_lists();
  co_await engine::next_frame();

  auto scene = engine::SceneManager::load_scene_async(kRunScene);
  while (!scene->is_done()) co_await engine::next_frame();

  auto& run = GI::persistentRunData;
  if (!GI::current_world) {
    engine::Log::error("play_world: no zone to play (current_world is null)");
    room_bracket.close();
    GI::scene_change_bracket.close();
    co_return;
  }
  // Also a reference: rooms erased here stay erased for the rest of the run. zone_start.cpp puts a
  // copy of the loaded record in GI::current_world, so the record itself keeps its full lists.
  auto& sequences = GI::current_world->level_sequences;
  bool resumed = false;
  std::string room;
  // A live hero means the run is merely moving to its next room, so saved health alone does not
  // count as a resume. start_zone sets current_health to 0 for a new run, which sends it to the
  // other branch.
  if (GI::ux_mode == UX_Mode::NORMAL && run.current_health > 0 && !GI::player) {
    // The process was restarted during a run: the saved room, with the saved remaining rooms.
    resumed = true;
    RunOutcome::begin(run.rooms_completed);
    if (!run.level_sequences.empty())
      sequences = run.level_sequences;
    else
      run.level_sequences = sequences;
    GI::current_level_sequence = run.current_level_sequence;
    room = run.level_name;
  } else {
    if (!GI::player) {
      clear_run_data(run);
      RunOutcome::begin(0);
    }
    // Reached when the index has run past the end: with three sequences, advance_current_level
    // leaves 3 after the last one.
    if (GI::current_level_sequence < 0 || GI::current_level_sequence >= static_cast<int32_t>(sequences.size())) {
      engine::Log::errorf("play_world: the zone has no sequence {}", GI::current_level_sequence);
      room_bracket.close();
      GI::scene_change_bracket.close();
      co_return;
    }
    auto& current = sequences[static_cast<size_t>(GI::current_level_sequence)].levels;
    auto first = std::find(current.begin(), current.end(), first_room);
    if (!first_room.empty() && first != current.end()) {
      room = first_room;
      // A requested room is used up like a drawn one, so it cannot come up again while others
      // remain.
      if (current.size() > 1) current.erase(first);
    } else {
      room = draw_room(sequences[static_cast<size_t>(GI::current_level_sequence)]);
    }
    // Cleared so that the request applies to one room only; later rooms are drawn.
    first_room.clear();
    // Saved after the room has been taken out, so a resumed run continues with the rooms still
    // left.
    run.level_sequences = sequences;
    run.current_level_sequence = GI::current_level_sequence;
    run.level_name = room;
  }
  std::string env;
  // Tested again because the resumed branch takes its index straight from the save. Out of range
  // leaves env empty.
  if (GI::current_level_sequence >= 0 && GI::current_level_sequence < static_cast<int32_t>(sequences.size()))
    env = sequences[static_cast<size_t>(GI::current_level_sequence)].env;
  co_await engine::next_frame();

  auto loaded = std::make_shared<Loaded_Object<Level>>();
  co_await load_routine<Level>(room, loaded);
  std::shared_ptr<Level> level = loaded->obj;
  if (!level) {
    engine::Log::errorf("Room {} has no layout; building an empty room", room);
    // An empty layout lets the routine run on to the point where the brackets are closed.
    level = std::make_shared<Level>();
  }
  co_await load_level_with_scene_already_loaded(level, env);

  room_bracket.close();
  GI::scene_change_bracket.close();  // the room exit's, or the start-up's for a resumed run
  co_await engine::next_frame();

  Hero* hero = GI::player.get();
  if (hero) engine::Bound<RunHud>::get().show_health(hero->max_health() > 0 ? hero->health / hero->max_health() : 0.f);
  PowerBar& powers = engine::Bound<PowerBar>::get();
  int rooms_done = run.rooms_completed;
  if (rooms_done == 0 || rooms_done == 5 || rooms_done == 10) {
    powers.show(false);
  } else {
    powers.refresh();
    powers.show(true);
    // The callback runs later, so it holds a Ref and checks that the system still exists.
    GI::add_on_finish_load([self = engine::Ref<WorldSystem>(this)] {
      if (self) self->ShowTutorial();
    });
  }
  OfferScreens& offers = engine::Bound<OfferScreens>::get();
  if (GI::current_world_index > 0 && GI::current_level == 1 && GI::current_level_sequence == 0)
    offers.open_starting_perk();
  // While the level-up offer is open the time scale is left as it is.
  if (!offers.level_up_open()) engine::Time::set_time_scale(1);
  if (resumed && room != "t1") engine::start_routine(this, PauseAfterLoading());
}

// Both parameters are taken by value, so the coroutine keeps them alive across its waits.
engine::Routine WorldSystem::load_level_with_scene_already_loaded(std::shared_ptr<Level> level, std::string env) {
  GI::level.xp = level->xp;
  GI::level.run_xp = level->run_xp;
  GI::level.sc = level->sc;
  start_spawn_addressable_routine(env, {0, 0, 0});
  start_spawn_addressable_routine("level_exit", {level->exit.x, level->exit.y, 0});
  GI::level.exit = level->exit;
  GI::level.extent = Active_Level::extent_of(level->grounds);
  GI::level.inside =
      GI::level.extent ? std::optional(Active_Level::inside_of(level->grounds, *GI::level.extent)) : std::nullopt;
  // Raised before the routine starts, so the wait below cannot pass before the platforms are
  // counted; the grounds get the same.
  increment_loading_addr();
  engine::start_routine(this, spawn_addressables_for_platforms(stem_of(env) + "platform", level->plat));
  increment_loading_addr();
  engine::start_routine(this, spawn_addressables_for_grounds(stem_of(env) + "ground", level->grounds, level->ice));
  co_await engine::until([this] { return loading_addressables <= 0; });

  // Unscaled time, so the limit still runs out while the game's time scale is 0.
  double waited_from = engine::Time::unscaled_time();
  co_await engine::until(
      [waited_from] { return player_ready() || engine::Time::unscaled_time() - waited_from >= kPlayerWaitSeconds; });
  if (!player_ready()) engine::Log::errorf("No player after {} s; the room is built without one", kPlayerWaitSeconds);

  // Emptied as well as stopped, so the next room does not stop the same handles again.
  for (engine::RoutineHandle h : list_spawn_addressables) engine::stop_routine(h);
  list_spawn_addressables.clear();
  for (const Enemy_Placement& placement : level->e)
    spawn_addressables_for_enemies_routine(placement.n, placement.p, 0, 0, 0);

  GI::level.entry = level->entr;
  engine::create_object("fall_out_guard")->add_component<Fall_Out_Guard>()->out_below_y =
      Fall_Out_Guard::out_height(level->grounds, level->entr, level->exit);
  engine::Vec3 entry{level->entr.x, level->entr.y, 0};
  if (Hero* hero = GI::player.get()) {
    GI::player_start_pos = entry;
    hero->enter_room(entry);
  }
  if (Hero* hero = GI::player.get(); hero && hero->has(Upgrade::DUMMY))
    start_spawn_addressable_routine("e_dummy", decoy_place(*level));
  // A second wait, for what was requested after the first one, such as the decoy.
  co_await engine::until([this] { return loading_addressables <= 0; });

  if (Hero* hero = GI::player.get(); hero && hero->has(Upgrade::SNEAKY))
    hero->sneaky_counter = GI::config.upgrade_sneaky_count;
}

// Returns false when the zone has no sequence left. If the current sequence ends at level 5, going
// from 4 to 5 stays in it, while going from 5 to 6 moves to the next. The level number keeps
// counting across sequences.
bool WorldSystem::advance_current_level() {
  GI::current_level += 1;
  if (!GI::current_world) return false;
  const auto& sequences = GI::current_world->level_sequences;
  int32_t seq = GI::current_level_sequence;
  if (seq >= 0 && seq < static_cast<int32_t>(sequences.size()) &&
      GI::current_level <= sequences[static_cast<size_t>(seq)].last)
    return true;
  GI::current_level_sequence += 1;
  return GI::current_level_sequence < static_cast<int32_t>(sequences.size());
}

void WorldSystem::ShowTutorial() {
  int32_t power = next_due_power_tutorial();
  if (power < 0) return;
  // Marked and saved before it is shown, so quitting during the tutorial does not bring it back.
  GI::power_tutorials_shown[static_cast<size_t>(power)] = true;
  save_save();
  engine::Bound<PowerBar>::get().show_tutorial(power);
}

// Waits until both loading flags are down, then one more frame, before pausing.
engine::Routine WorldSystem::PauseAfterLoading() {
  while (GI::is_loading || GI::loading_screen) co_await engine::next_frame();
  co_await engine::next_frame();
  engine::Bound<RunStops>::get().pause(true);
}

engine::Routine WorldSystem::prefetch_all_worlds() {
  auto worlds = std::make_shared<Loaded_Object<Worlds>>();
  co_await load_routine<Worlds>("worlds", worlds);
  for (const std::string& key : worlds->obj.w)
    engine::start_routine(this, load_routine<World>(key, std::make_shared<Loaded_Object<World>>()));
}

// Waits for the configuration request before reading GI::config, then overwrites gold, crystals
// and lives with the starting values. Anything that changes these three must come after it.
engine::Routine WorldSystem::load_save_when_remote_config_is_done() {
  if (GI::remote_config) {
    auto slot = std::make_shared<Json_Container_For_Corotines>();
    co_await GI::remote_config->get_data("player_config", slot);
  } else {
    engine::Log::error("No configuration source; the starting currencies come from the record in force");
  }
  GI::gold = GI::config.starting_sc;
  GI::crystals = GI::config.starting_hc;
  GI::lives = GI::config.starting_lives;
  Analytics::SetUserCardProperty(AnalyticUserProperty::current_sc_wallet, static_cast<int64_t>(GI::gold));
  Analytics::SetUserCardProperty(AnalyticUserProperty::current_hc_wallet, static_cast<int64_t>(GI::crystals));
  Analytics::SetUserCardProperty(AnalyticUserProperty::current_lives, static_cast<int64_t>(GI::lives));
}

}  // namespace vorlash
