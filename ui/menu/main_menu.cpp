#include "ui/menu/main_menu.hpp"

#include <utility>

#include "combat/perk_catalogue.hpp"
#include "engine/assets/asset_store.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "fx/audio.hpp"
#include "game/gi.hpp"
#include "game/save/persistent_run_data.hpp"
#include "game/save/save_system.hpp"
#include "player/player.hpp"
#include "world/content_loader.hpp"

namespace vorlash {

void MainMenu::awake() { GI::menu = this; }

void MainMenu::start() {
  engine::Time::set_time_scale(1);
  if (Player* hero = Player::current()) {
    engine::Transform* rig = hero->transform().parent();
    engine::destroy(rig ? &rig->object() : &hero->object());
  }
  if (GI::persistentRunData.current_health == 0) GI::world_to_play = GI::last_unlocked_world;
  Sgt = this;
  release_all_addressables();
  engine::start_routine(this, worlds_menu_routine());
  engine::start_routine(this, load_player_config());
  if (std::exchange(GI::WaitingForAdAdvise, false)) show_ad_advise();
}

void MainMenu::show_ad_advise() {
  engine::Log::info("Menu: the notice after the run-end advertisement");
  if (engine::Object* panel = ad_advise.get()) panel->set_active(true);
}

void MainMenu::on_destroy() {
  GI::last_recorded_time = engine::DateTime::utc_now();
  if (GI::ux_mode != UX_Mode::GO_TO_TUTORIAL) save_save();
  if (Sgt == this) Sgt = nullptr;
}

void MainMenu::release_all_addressables() {
  WorldServices* world_system = GI::world_system;
  if (!world_system) return;
  for (const engine::AssetHandle& handle : world_system->list_loaded_addressables)
    engine::AssetStore::instance().release(handle);
  world_system->list_loaded_addressables.clear();
}

engine::Routine MainMenu::load_player_config() {
  auto loaded = std::make_shared<Loaded_Object<Player_Config>>();
  co_await WorldSystem::load_routine<Player_Config>("player_config", loaded);
  if (loaded->obj) GI::config = *loaded->obj;
  // The perk hints quote configuration values.
  Upgrade_System::set_hints();
}

namespace {

void take_zone_count(const Worlds& worlds) {
  GI::Last_world_index = static_cast<int32_t>(worlds.w.size()) - 1;
  if (GI::last_unlocked_world > GI::Last_world_index) GI::last_unlocked_world = GI::Last_world_index;
  if (GI::world_to_play > GI::Last_world_index) GI::world_to_play = GI::Last_world_index;
}

bool no_spawn_in_flight() { return !GI::world_system || GI::world_system->loading_addressables <= 0; }

}  // namespace

engine::Routine MainMenu::worlds_menu_routine() {
  auto worlds = std::make_shared<Loaded_Object<Worlds>>();
  co_await WorldSystem::load_routine<Worlds>("worlds", worlds);
  take_zone_count(worlds->obj);
  const bool run_in_progress = GI::persistentRunData.current_health > 0;
  if (GI::ux_mode == UX_Mode::NORMAL && run_in_progress) {
    play_game();
    co_return;
  }
  while (!no_spawn_in_flight()) co_await engine::next_frame();
  GI::scene_change_bracket.close();
  // A new player meets the terms panel here once the menu screens exist.
  if (GI::ux_mode == UX_Mode::NORMAL) Audio::PlayMusic("menu_theme");
}

void MainMenu::play_game() {
  GI::CreateNewGUID();
  if (GI::lives <= 0) {
    engine::Log::info("No life left: the lives refill screen opens here once the menu screens exist");
    return;
  }
  engine::start_routine(this, play_world_routine());
}

engine::Routine MainMenu::play_world_routine() {
  auto worlds = std::make_shared<Loaded_Object<Worlds>>();
  co_await WorldSystem::load_routine<Worlds>("worlds", worlds);
  take_zone_count(worlds->obj);
  if (GI::world_to_play < 0 || GI::world_to_play >= static_cast<int32_t>(worlds->obj.w.size())) {
    engine::Log::errorf("play_game: no zone {} in the zone list", GI::world_to_play);
    co_return;
  }
  auto world = std::make_shared<Loaded_Object<World>>();
  co_await WorldSystem::load_routine<World>(worlds->obj.w[static_cast<size_t>(GI::world_to_play)], world);
  if (!world->obj) co_return;
  GI::current_world = std::make_shared<World>(*world->obj);
  if (GI::ux_mode != UX_Mode::NORMAL || GI::persistentRunData.current_health <= 0) {
    GI::current_world_index = GI::world_to_play;
    GI::current_level_sequence = 0;
    GI::current_level = 1;
    GI::persistentRunData.rooms_completed = 0;
  }
  if (GI::world_system) GI::world_system->play_world();
}

namespace {

using engine::Color;
using engine::ui::create_label;
using engine::ui::create_ui_object;
using engine::ui::RectLayout;

}  // namespace

void build_menu_scene() {
  engine::Object* root = engine::create_object("MainMenu");
  root->add_component<engine::ui::Canvas>();
  auto* panel = create_ui_object("main_screen", &root->transform(), RectLayout::stretch());
  panel->object().add_component<engine::ui::Panel>()->color = Color::rgb(28, 40, 52);
  create_label(&panel->transform(), "title_shadow", {6, -234}, 150, Color::black(), "VORLASH");
  create_label(&panel->transform(), "title", {0, -240}, 150, Color::rgb(250, 200, 90), "VORLASH");

  auto* button_rt =
      create_ui_object("play_button", &panel->transform(), RectLayout::at({0.5f, 0.5f}, {0, 180}, {460, 150}));
  auto* button_image = button_rt->object().add_component<engine::ui::Image>();
  button_image->color = Color::rgb(90, 190, 90);
  button_image->corner_radius = 24;
  auto* button = button_rt->object().add_component<engine::ui::Button>();
  create_label(&button_rt->transform(), "play_shadow", {4, 4}, 80, Color::black(), "PLAY");
  create_label(&button_rt->transform(), "play_text", {0, 0}, 80, Color::white(), "PLAY");

  auto* menu = root->add_component<MainMenu>();
  menu->play_button = button;
  button->on_click.add([menu_ref = engine::Ref<MainMenu>(menu)] {
    if (MainMenu* m = menu_ref.get()) m->play_game();
  });
}

}  // namespace vorlash
