#pragma once
// The menu's first screen: the player's level and experience with the bar that counts up after a
// run, the world and zone the next run starts in with the world's thumbnail and its five zones,
// and the hint arrows toward the talents and the play button.
//
// After a run the results panel sends its stars to the bar; each star that arrives starts one more
// bar animation, and they all advance the same displayed experience, so the bar speeds up as the
// stars land. While the new-level screen or a results panel is open, the bar waits.
#include <array>
#include <cstdint>
#include <string>

#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "ui/hud/screen_kit.hpp"
#include "ui/menu/menu_screen.hpp"
#include "ui/menu/menu_sprites.hpp"

namespace vorlash {

class NewLevelScreen;
class RewardMenu;

class MainScreen : public MenuScreen {
 public:
  hud::ShadowText level, xp, zone, level_name;
  std::array<engine::Ref<engine::ui::Image>, 5> zones{};
  std::array<std::string, kThumbnailWorlds> worlds{};  // one thumbnail per world
  engine::Ref<engine::ui::Image> thumb;
  engine::Ref<engine::ui::Slider> xp_bar;
  std::string zone_cleared = kZoneCleared, zone_selected = kZoneSelected, zone_to_play = kZoneToPlay,
              zone_locked = kZoneLocked;
  engine::ObjectRef ExpBackground;
  engine::ObjectRef WellDone, WellDone_tutorial;  // the results panels that hold the bar
  engine::Ref<NewLevelScreen> NewLevel;
  engine::Ref<RewardMenu> rewardMenu;
  engine::RoutineHandle AnimatingExpBar;
  engine::ObjectRef talent_arrow, play_arrow;
  // The world, its thumbnail and zones, and the row of buttons under them: what a panel over the
  // middle of the screen covers.
  engine::ObjectRef world_block, actions_block;

  void update_menu() override;
  void show() override { show_immediately(); }
  void hide() override;
  void UpdateRewardUI();
  void ProcessExpBarAnimation();
  engine::Routine AnimateExpBar();

  // Bar animations running now (several after the stars of one run).
  int running_bar_animations() const { return running_; }
  // Bar animations started since the screen was built (one per star that arrived).
  int started_bar_animations() const { return started_; }

 private:
  bool bar_waits() const;
  void show_bar(int64_t gained, int64_t needed);
  void show_full_bar();
  int running_ = 0;
  int started_ = 0;
};

class MainMenu;
// Builds the screen under `parent`, with its new-level panel; `exp_anchor` receives the object the
// results panel's stars fly to (the bar).
MainScreen* build_main_screen(engine::Transform* parent, MainMenu& menu, engine::ObjectRef& exp_anchor);

// Experience thresholds: T(k) is the total experience at which level k is left. Past the table's
// end there is no next level.
int32_t xp_threshold(int32_t level);
int32_t xp_table_levels();
// The level of `xp` total experience: how many thresholds it has reached (at most the table's length).
int32_t level_of_xp(int64_t xp);

}  // namespace vorlash
