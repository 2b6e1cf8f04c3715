#pragma once
// The in-run interface on the hero rig: the HUD, the level-up screen and the merchant's, built
// once with the rig (it survives room loads); the run code below reaches them through the
// screen bindings.
#include "engine/scene/object.hpp"

namespace vorlash {

class HUD;
class LevelUpScreen;

// Weak handles: the screens go with the hero rig at the end of a run, while whoever asks for them
// (the bot, the report, the perk picker) lives on.
struct RunUi {
  engine::Ref<HUD> hud;
  engine::Ref<LevelUpScreen> level_up_menu;
  engine::Ref<LevelUpScreen> merchant_menu;
};

// Builds the three under `rig` and attaches them to the run's screen bindings.
RunUi build_run_ui(engine::Transform* rig);
// Registers the "player" template as the hero rig with this interface on it (the rig's own folder
// sits below the interface's).
void register_player_with_run_ui();
// The interface built last (null parts before any, and once its rig has gone).
RunUi& run_ui();
// Forgets the interface built last (the rig is going away).
void forget_run_ui();

}  // namespace vorlash
