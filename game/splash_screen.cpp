#include "game/splash_screen.hpp"

#include "engine/routine/scheduler.hpp"
#include "engine/scene/scene_manager.hpp"

namespace vorlash {

// Started in start() rather than awake() so that the scene may set `duration` after adding it.
void SplashScreen::start() { engine::start_routine(this, load_after_duration()); }

engine::Routine SplashScreen::load_after_duration() {
  co_await engine::wait_seconds(duration);
  engine::SceneManager::load_scene_async(1);
}

}  // namespace vorlash
