#include "world/level_exit.hpp"

#include "engine/core/binding.hpp"
#include "engine/core/log.hpp"
#include "engine/routine/scheduler.hpp"
#include "fx/audio.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"
#include "game/offer_screens.hpp"
#include "game/room_clear.hpp"
#include "game/tutorial_rooms.hpp"
#include "game/world_services.hpp"
#include "world/templates/room_looks.hpp"

namespace vorlash {
void Level_Exit::start() {
  my_transform = &transform();
  mesh = object().get_component<PortalLook>();
  Audio::Play("win");
}

void Level_Exit::activate() {
  if (!active) Audio::Play("exit_open");
  if (mesh) mesh->light_up();
  active = true;
}

void Level_Exit::update() {
  WorldServices* ws = GI::world_system;
  // An open loading bracket counts as loading too: without a loading screen (headless, or a screen
  // that failed to load) is_loading stays false while the next room is still being built, and an
  // exit placed before the enemies would light up and complete the room under the hero.
  if (GI::is_loading || GI::loading_count > 0 || (ws && ws->loading_addressables > 0)) return;
  check_room_clear();  // a clear that waited for the last drops to load
  if (!active) {
    if (GI::level.enemys.empty()) {
      activate();
      if (ws) {
        for (engine::RoutineHandle h : ws->list_spawn_addressables) engine::stop_routine(h);
        ws->list_spawn_addressables.clear();
      }
    }
    if (!active) return;
  }
  Hero* hero = GI::player.get();
  if (!player_transform) {
    if (!hero) return;
    player_transform = &hero->object();
  }
  engine::Object* hero_object = player_transform.get();
  if (!hero_object || !hero || collided) return;
  engine::Vec3 a = hero_object->transform().position(), b = my_transform->position();
  float dx = a.x - b.x, dy = a.y - b.y;
  if (dx * dx + dy * dy > kReach * kReach) return;
  if (!GI::level.enemys.empty()) return;  // enemies appeared after it lit up
  // A pending run level-up is taken first.
  if (hero->xp_earned_this_zone >= hero->get_xp_needed_to_level_up(hero->run_level)) return;
  if (engine::Bound<OfferScreens>::get().level_up_open()) return;

  if (tutorial_room_number() == static_cast<int>(tutorial_rooms().size())) {
    engine::Log::info("Tutorial Finished");
    report_onboarding_step(tutorial_rooms().back().name, Tutorial_State::FALL_PLATFORM, "2");
  }
  hero->calculate_xp_gain_and_maybe_level_up();
  hero->gain_all_gold_animation_immediately();
  hero->gain_all_xp_animation_immediately();
  // Set before completing: completing starts the next room, and nothing may complete it twice.
  collided = true;
  GI::scene_change_bracket = LoadingBracket::open();
  GI::complete_level();
}

}  // namespace vorlash
