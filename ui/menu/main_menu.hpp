#pragma once
// The menu controller of scene 0. For now: the start-up duties of the menu (the tuning record,
// the zone list, closing the start-up loading bracket, resuming a run in progress) and a title
// screen with a PLAY button. The six screens and the top bar come with the menu.
#include <string>

#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"

namespace vorlash {

class MainMenu : public engine::Component {
 public:
  static inline MainMenu* Sgt = nullptr;
  engine::Ref<engine::ui::Button> play_button;
  // The notice after a run-end advertisement; none until the menu's panels exist.
  engine::ObjectRef ad_advise;

  void awake() override;
  void start() override;
  void on_destroy() override;

  void play_game();
  void show_ad_advise();
  void release_all_addressables();

  engine::Routine load_player_config();
  engine::Routine worlds_menu_routine();
  engine::Routine play_world_routine();
};

// The menu scene (build index 0): a canvas with the title, the PLAY button and the controller.
void build_menu_scene();

}  // namespace vorlash
