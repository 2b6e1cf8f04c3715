/*
 * Runs the menu scene from its set-up to the start of a run. start shows the main screen, launches
 * the routines that load the shop, the zone list and the configuration, and raises the panels that
 * flags in GI ask for after a run. Screen changes go through switch_screens, which keeps the
 * history that go_back walks. Runs go through play_game, which checks the lives and leaves the
 * loading to play_world_routine. Lives, progress and the chosen zone are kept in GI rather than in
 * the menu, so they outlast this object.
 */
#include "ui/menu/main_menu.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "combat/perk_catalogue.hpp"
#include "engine/assets/asset_store.hpp"
#include "engine/core/date_time.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/engine.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "fx/audio.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "game/records/worlds.hpp"
#include "game/save/persistent_run_data.hpp"
#include "game/save/save_system.hpp"
#include "player/player.hpp"
#include "services/analytics.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/menu/campaign_screen.hpp"
#include "ui/menu/main_screen.hpp"
#include "ui/menu/menu_requests.hpp"
#include "ui/menu/new_level_screen.hpp"
#include "ui/menu/refill_lives_screen.hpp"
#include "ui/menu/settings_screen.hpp"
#include "ui/menu/shop_screen.hpp"
#include "ui/menu/store_dialog.hpp"
#include "ui/menu/talents_screen.hpp"
#include "ui/menu/terms_of_service.hpp"
#include "ui/menu/well_done_screen.hpp"
#include "world/content_loader.hpp"

namespace vorlash {
namespace {

constexpr size_t kRememberedScreens = 16;

bool is_active(const engine::ObjectRef& ref) {
  const engine::Object* o = ref.get();
  return o && o->active_self();
}

void set_active(const engine::ObjectRef& ref, bool on) {
  if (engine::Object* o = ref.get(); o && o->active_self() != on) o->set_active(on);
}

// Pulls the saved indices back inside the loaded list: with 21 entries the last index is 20, and a
// world_to_play of 25 becomes 20. An empty list makes the last index -1, which the range check in
// play_world_routine then turns away.
void take_zone_count(const Worlds& worlds) {
  GI::Last_world_index = static_cast<int32_t>(worlds.w.size()) - 1;
  if (GI::last_unlocked_world > GI::Last_world_index) GI::last_unlocked_world = GI::Last_world_index;
  if (GI::world_to_play > GI::Last_world_index) GI::world_to_play = GI::Last_world_index;
}

// With no world system there is nothing to wait for, so the answer is true.
bool no_spawn_in_flight() { return !GI::world_system || GI::world_system->loading_addressables <= 0; }

// Compares first, so an unchanged label is not set again.
void set_label(const hud::ShadowText& label, std::string_view text) {
  if (label.get() != text) label.set(text);
}

// Formats into fixed room, so the labels written every frame never reach the heap.
template <class... Args>
void write(const hud::ShadowText& label, fmt::format_string<Args...> format, Args&&... args) {
  // Text beyond 96 characters is cut rather than written past the end. The longest label, lives
  // above the cap with two ten-digit numbers and their colour tags, takes 65.
  char buffer[96];
  auto end = fmt::format_to_n(buffer, sizeof buffer, format, std::forward<Args>(args)...).out;
  set_label(label, {buffer, static_cast<size_t>(end - buffer)});
}

}  // namespace

void MainMenu::awake() { GI::menu = this; }

void MainMenu::start() {
  engine::Log::infof("Screen: {} x {}", engine::ui::Canvas::output_size().x, engine::ui::Canvas::output_size().y);
  engine::Time::set_time_scale(1);
  // A hero still present from a run goes together with its parent object where it has one, so the
  // parent is not left behind empty.
  if (Player* hero = Player::current()) {
    engine::Transform* rig = hero->transform().parent();
    engine::destroy(rig ? &rig->object() : &hero->object());
  }
  // Without a run to resume, the choice returns to the furthest zone unlocked. A run in progress
  // keeps its own zone.
  if (GI::persistentRunData.current_health == 0) GI::world_to_play = GI::last_unlocked_world;
  Sgt = this;
  release_all_addressables();

  if (MainScreen* screen = main_screen.get()) screen->show_immediately();
  for (MenuScreen* screen : std::initializer_list<MenuScreen*>{campaign_screen.get(), talents_screen.get(),
                                                               settings_screen.get(), refill_lives_screen.get()})
    if (screen) screen->hide_immediately();
  set_active(Shop, false);
  current_ = 0;

  engine::start_routine(this, create_shop());
  engine::start_routine(this, worlds_menu_routine());
  engine::start_routine(this, load_player_config());

  // MainScreen::update_menu reads this flag to hold the experience bar at its old value, so it is
  // still set while the main screen is shown above and is cleared only here. Index 0 is the
  // tutorial, which has its own panel.
  if (GI::WaitingForWellDonePanel) {
    WellDoneScreen* panel = GI::current_world_index == 0 ? wellDone_tutorial.get() : wellDone.get();
    if (panel) panel->show();
    GI::WaitingForWellDonePanel = false;
  }
  switch (GI::WaitingForCompletedWorldPanel) {
    case 1: set_active(UnlockPerksAfterWorld1, true); break;
    case 2: set_active(UnlockPerksAfterWorld2, true); break;
    case 3: set_active(UnlockPerksAfterWorld3, true); break;
    default: break;
  }
  // The advertisement that ended the last run closed while this menu was still loading.
  if (std::exchange(GI::WaitingForAdAdvise, false)) show_ad_advise();
  // Comes last, so that it replaces the main screen set up above. It calls switch_screens directly
  // and so skips the level check that change_to_screen makes for the talents.
  if (first_screen >= 0 && first_screen < kMenuScreenCount) switch_screens(first_screen);
}

void MainMenu::on_destroy() {
  GI::last_recorded_time = engine::DateTime::utc_now();
  if (GI::ux_mode != UX_Mode::GO_TO_TUTORIAL) save_save();
  // Another menu may have put itself here already, and its pointer must stay.
  if (Sgt == this) Sgt = nullptr;
}

void MainMenu::release_all_addressables() {
  WorldServices* world_system = GI::world_system;
  if (!world_system) return;
  for (const engine::AssetHandle& handle : world_system->list_loaded_addressables)
    engine::AssetStore::instance().release(handle);
  // Emptied at once, so that a second call cannot release the same handles again.
  world_system->list_loaded_addressables.clear();
}

engine::Routine MainMenu::load_player_config() {
  auto loaded = std::make_shared<Loaded_Object<Player_Config>>();
  co_await WorldSystem::load_routine<Player_Config>("player_config", loaded);
  // A load that brings no object leaves the configuration as it was.
  if (loaded->obj) GI::config = *loaded->obj;
  // The perk hints quote configuration values.
  Upgrade_System::set_hints();
}

engine::Routine MainMenu::create_shop() {
  engine::AssetHandle handle = engine::AssetStore::instance().load("Shop");
  while (!handle.is_done()) co_await engine::next_frame();
  engine::Object* holder = ShopHolder.get();
  if (!handle.succeeded() || !holder) {
    engine::Log::error("The shop could not be created");
    co_return;
  }
  engine::Object* created = engine::AssetStore::instance().instantiate(handle, {}, &holder->transform());
  if (!created) co_return;
  // The scene's stand-in gives way, keeping whether it was shown.
  const bool shown = is_active(Shop);
  if (engine::Object* stand_in = Shop.get()) engine::destroy(stand_in);
  // Enabled only once whole, so that it fills its labels and buttons as it shows.
  created->set_active(false);
  created->set_active(shown);
  Shop = created;
}

// Decides what follows once the zone list is in. A player who has yet to do the tutorial gets the
// terms of service, a run with health left is resumed, and otherwise the menu stays with its
// music. The tutorial is tested first, so it wins over a saved run.
engine::Routine MainMenu::worlds_menu_routine() {
  auto worlds = std::make_shared<Loaded_Object<Worlds>>();
  co_await WorldSystem::load_routine<Worlds>("worlds", worlds);
  take_zone_count(worlds->obj);
  const bool run_in_progress = GI::persistentRunData.current_health > 0;
  if (GI::ux_mode == UX_Mode::GO_TO_TUTORIAL) {
    while (!no_spawn_in_flight()) co_await engine::next_frame();
    GI::scene_change_bracket.close();
    set_active(terms_of_service, true);
    co_return;
  }
  if (run_in_progress) {
    play_game();
    co_return;
  }
  while (!no_spawn_in_flight()) co_await engine::next_frame();
  GI::scene_change_bracket.close();
  Audio::PlayMusic("menu_theme");
}

void MainMenu::on_terms_of_service_button_pressed() {
  // The panel being open is the permission to go on: a second press finds it closed and does
  // nothing.
  if (!is_active(terms_of_service)) return;
  set_active(terms_of_service, false);
  on_terms_of_service_accepted(engine::DateTime::utc_now());
  show_tutorial();
}

void MainMenu::show_tutorial() {
  GI::scene_change_bracket = LoadingBracket::open();
  play_game();
}

void MainMenu::play_game() {
  GI::CreateNewGUID();
  if (GI::lives <= 0) {
    change_to_screen(static_cast<int>(MenuScreenIndex::refill_lives));
    return;
  }
  if (starting_run_) return;  // one press starts one run
  // Stays set once the world system takes over. The failing exits of play_world_routine clear it,
  // so that the player can press again.
  starting_run_ = true;
  engine::start_routine(this, play_world_routine());
}

engine::Routine MainMenu::play_world_routine() {
  auto worlds = std::make_shared<Loaded_Object<Worlds>>();
  co_await WorldSystem::load_routine<Worlds>("worlds", worlds);
  // The list is loaded and counted again here, as play_game can be called before
  // worlds_menu_routine has its own copy. After this the index cannot be too high, but it can
  // still be negative.
  take_zone_count(worlds->obj);
  if (GI::world_to_play < 0 || GI::world_to_play >= static_cast<int32_t>(worlds->obj.w.size())) {
    engine::Log::errorf("play_game: no zone {} in the zone list", GI::world_to_play);
    starting_run_ = false;
    co_return;
  }
  auto world = std::make_shared<Loaded_Object<World>>();
  co_await WorldSystem::load_routine<World>(worlds->obj.w[static_cast<size_t>(GI::world_to_play)], world);
  if (!world->obj) {
    starting_run_ = false;
    co_return;
  }
  GI::current_world = std::make_shared<World>(*world->obj);
  // A fresh run starts at the first level of the chosen zone. In normal mode with health left,
  // these fields keep the values of the run being resumed.
  if (GI::ux_mode != UX_Mode::NORMAL || GI::persistentRunData.current_health <= 0) {
    GI::current_world_index = GI::world_to_play;
    GI::current_level_sequence = 0;
    GI::current_level = 1;
    GI::persistentRunData.rooms_completed = 0;
  }
  if (GI::world_system) GI::world_system->play_world();
}

void MainMenu::choose_world(int world) { GI::world_to_play = world; }

void MainMenu::show_shop() { set_active(Shop, true); }
void MainMenu::hide_shop() { set_active(Shop, false); }

void MainMenu::show_newLevel() {
  // Skipped while the panel is open, so that it is not shown a second time over itself.
  if (NewLevelScreen* screen = NewLevel.get(); screen && !screen->object().active_self()) screen->show();
}

void MainMenu::show_ad_advise() {
  engine::Log::info("Menu: the notice after the run-end advertisement");
  set_active(ad_advise, true);
}

void MainMenu::go_to_link(const std::string& link) {
  // Only web pages: a link set on a button never opens a local program.
  if (link.rfind("https://", 0) != 0) {
    engine::Log::errorf("MENU: [{}] Not a web address; not opened", link);
    return;
  }
  engine::Engine* eng = engine::Engine::current();
  if (eng) eng->open_url(link);
}

void MainMenu::quit() {
  if (engine::Engine* eng = engine::Engine::current()) eng->request_quit();
}

// Expects an index from 0 to kMenuScreenCount - 1 and does not check it. change_to_screen and
// start test theirs first, and go_back passes indices that were current before.
void MainMenu::switch_screens(int screen, bool remember) {
  // The order must match MenuScreenIndex. The null keeps the shop's place, since the shop is a
  // plain object shown and hidden by its own calls.
  MenuScreen* screens[kMenuScreenCount] = {main_screen.get(), campaign_screen.get(), talents_screen.get(),
                                           nullptr,           settings_screen.get(), refill_lives_screen.get()};
  for (int i = 0; i < kMenuScreenCount; ++i) {
    if (i == screen) continue;
    if (i == static_cast<int>(MenuScreenIndex::shop))
      hide_shop();
    else if (screens[i])
      screens[i]->hide();
  }
  if (screen == static_cast<int>(MenuScreenIndex::shop))
    show_shop();
  else if (screens[screen])
    screens[screen]->show();
  // Going from main (0) to campaign (1) to talents (2) leaves 0, 1 here, so going back visits 1
  // and then 0. Choosing the screen already shown adds nothing, and beyond 16 entries the oldest
  // is dropped.
  if (remember && screen != current_) {
    history_.push_back(current_);
    if (history_.size() > kRememberedScreens) history_.erase(history_.begin());
  }
  current_ = screen;
  // Taken before the new name is reported below. Unlike history_, this list also grows when the
  // player goes back.
  previous_.emplace_back(GI::current_screen);
  if (previous_.size() > kRememberedScreens) previous_.erase(previous_.begin());
  GI::notify_screen_changed(std::string(kMenuScreenNames[static_cast<size_t>(screen)]));
}

void MainMenu::change_to_screen(int screen) {
  if (screen < 0 || screen >= kMenuScreenCount) return;
  if (screen == static_cast<int>(MenuScreenIndex::talents)) {
    engine::Log::infof("LEVEL: {}", GI::player_level);
    // Levels count from 0 here and are displayed one higher, so a player whose card says 1 is sent
    // into a run instead of the talents.
    if (GI::player_level < 1) {
      play_game();
      return;
    }
  }
  switch_screens(screen);
}

// Handles at most one panel for each press and returns true when the press is used up. The terms
// count as handled although they stay open, which keeps go_back from changing the screen behind
// them.
bool MainMenu::close_top_panel() {
  // From the topmost down; the terms must be agreed to, not closed.
  if (is_active(terms_of_service)) return true;
  if (StoreDialog* store = StoreDialog::asking()) {
    store->answer(false);
    return true;
  }
  if (ShopHandler* shop = ShopHandler::Sgt; shop && shop->confirming()) {
    shop->close_confirmation();
    return true;
  }
  if (is_active(ad_advise)) {
    set_active(ad_advise, false);
    return true;
  }
  for (WellDoneScreen* panel : {wellDone_tutorial.get(), wellDone.get()})
    if (panel && panel->object().active_self()) {
      panel->hide();
      return true;
    }
  for (const engine::ObjectRef* panel : {&UnlockPerksAfterWorld3, &UnlockPerksAfterWorld2, &UnlockPerksAfterWorld1})
    if (is_active(*panel)) {
      set_active(*panel, false);
      return true;
    }
  if (NewLevelScreen* screen = NewLevel.get(); screen && screen->object().active_self()) {
    screen->hide();
    return true;
  }
  return false;
}

void MainMenu::go_back() {
  if (close_top_panel()) return;
  // The talent roulette holds the screen; going back taps its skip control instead.
  if (TalentsScreen* talents = talents_screen.get(); talents && talents->is_shown() && talents->animating()) {
    talents->EndAnimation();
    return;
  }
  if (history_.empty()) return;
  int back = history_.back();
  history_.pop_back();
  // Remembering the screen just left would put it on the history again, and repeated presses would
  // bounce between two screens.
  switch_screens(back, /*remember=*/false);
}

void MainMenu::grant_recharged_lives() {
  const Player_Config& c = GI::config;
  // At or above the cap nothing recharges, so lives held beyond it are left alone.
  if (GI::lives >= c.max_recharging_lives) return;
  engine::DateTime now = engine::DateTime::utc_now();
  // A clock set back (or a save from a machine ahead of this one) would hold the next life back
  // for as long: the recharge counts from now instead.
  if (GI::last_life_time > now) GI::last_life_time = now;
  double elapsed = now.seconds_since(GI::last_life_time);
  // At least one second, so that the subtraction in the loop makes progress even if the configured
  // time is zero or negative.
  const double period = std::max(1, c.recharge_life_time);
  // With a period of 600 and 1500 seconds gone, two lives are granted: 1500 falls to 900 and then
  // to 300, which is not enough for a third. The next life counts from now. The cap ends the loop
  // early after a long absence.
  while (elapsed > period && GI::lives < c.max_recharging_lives) {
    GI::lives += 1;
    Analytics::SetUserCardProperty(AnalyticUserProperty::current_lives, GI::lives);
    GI::last_life_time = now;
    save_save();
    elapsed -= period;
  }
  GI::last_recorded_time = now;
}

// Called every frame, so each label is rewritten only when its value differs from the one last
// shown. The shown values start at numbers that do not normally occur, which forces the first
// write.
void MainMenu::update_top_bar() {
  const Player_Config& c = GI::config;
  if (GI::lives < c.max_recharging_lives) {
    const engine::DateTime now = engine::DateTime::utc_now();
    // Now minus the due time is negative until the life is due, hence the absolute value. 754
    // seconds left reads 12:34.
    const double left = std::fabs(now.seconds_since(GI::last_life_time.plus_seconds(c.recharge_life_time)));
    const auto seconds = static_cast<int64_t>(left);
    if (seconds != shown_timer_) {
      shown_timer_ = seconds;
      write(lives_timer, "{:02}:{:02}", seconds / 60 % 60, seconds % 60);
    }
  } else if (shown_timer_ != -1) {
    shown_timer_ = -1;
    // If the text has no translation, the key itself is displayed.
    const std::string* full = I18N::find_text("[full]");
    set_label(lives_timer, full ? std::string_view(*full) : std::string_view("[full]"));
  }
  if (GI::crystals != shown_crystals_) {
    shown_crystals_ = GI::crystals;
    write(crystals, "{}", shown_crystals_);
  }
  if (GI::gold != shown_gold_) {
    shown_gold_ = GI::gold;
    write(gold, "{}", shown_gold_);
  }
  // The cap is compared too, as the configuration may arrive after the first write. Seven lives
  // with a cap of five read as 5 and +2.
  if (GI::lives != shown_lives_ || c.max_recharging_lives != shown_max_) {
    shown_lives_ = GI::lives;
    shown_max_ = c.max_recharging_lives;
    if (GI::lives > c.max_recharging_lives)
      write(lives, "<color=white>{0}</color><color=#AAF572>+{1}</color>", c.max_recharging_lives,
            GI::lives - c.max_recharging_lives);
    else
      write(lives, "<color=white>{0}</color>", GI::lives);
  }
}

void MainMenu::update() {
  // Before the top bar, so that a life granted in this frame is displayed in it as well.
  grant_recharged_lives();
  update_top_bar();
  const bool back = engine::Input::went_down(engine::Key::Escape) || engine::Input::went_down(engine::PadButton::B);
  SettingsScreen* settings = settings_screen.get();
  // While the settings screen captures a key, Escape and B belong to it and must not also leave
  // the screen.
  if (back && !(settings && settings->is_capturing_key())) go_back();
}

}  // namespace vorlash
