#pragma once
// The menu controller of scene 0. It switches between the six full screens (main, campaign,
// talents, shop, settings, lives refill), keeps the top bar (lives with the recharge timer,
// crystals, gold) current every frame and grants the lives that recharged, gates the first start
// behind the terms of service, shows the panels a finished run left (results, new perks after a
// world) and starts or resumes a run.
//
// Escape or the pad's B closes the panel on top, else goes back to the screen before; Enter or A
// presses the focused button (engine::ui::Navigation).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/hud/screen_kit.hpp"

namespace vorlash {

class MenuScreen;
class MainScreen;
class SettingsScreen;
class WellDoneScreen;
class NewLevelScreen;
class TalentsScreen;
class CampaignScreen;
class RefillLivesScreen;

class MainMenu : public engine::Component {
 public:
  static inline MainMenu* Sgt = nullptr;
  // Set by a tester flag: the menu opens on this screen (its index), switched to and reported as
  // any other; -1 for the main screen as usual.
  static inline int first_screen = -1;

  // --- Screens and panels (built by build_menu_scene) ---
  engine::Ref<MainScreen> main_screen;
  engine::Ref<SettingsScreen> settings_screen;
  engine::Ref<WellDoneScreen> wellDone, wellDone_tutorial;
  engine::Ref<NewLevelScreen> NewLevel;
  engine::Ref<TalentsScreen> talents_screen;
  engine::Ref<CampaignScreen> campaign_screen;
  engine::Ref<RefillLivesScreen> refill_lives_screen;
  engine::ObjectRef Shop;
  engine::ObjectRef ShopHolder;
  engine::ObjectRef terms_of_service;
  engine::ObjectRef UnlockPerksAfterWorld1, UnlockPerksAfterWorld2, UnlockPerksAfterWorld3;
  engine::ObjectRef ad_advise;
  engine::Ref<engine::ui::Button> map_button;
  // The top bar's crystals and gold, which open the shop.
  std::vector<engine::Ref<engine::ui::Button>> top_bar_shop_buttons;
  hud::ShadowText lives, crystals, gold, lives_timer;
  // The part of the screen the screens keep to (SafeAreaSetter).
  engine::Ref<engine::ui::RectTransform> safe_area;

  // --- Interface ---
  void change_to_screen(int screen);
  void play_game();
  void choose_world(int world);
  void show_shop();
  void hide_shop();
  void show_newLevel();
  void show_tutorial();
  void on_terms_of_service_button_pressed();
  void show_ad_advise();
  // Opens a web page (the links of the terms and the settings); anything else is refused.
  static void go_to_link(const std::string& link);
  void quit();
  void show_popup(int /*popup*/) {}
  void release_all_addressables();
  // Back one screen (Escape, B, the back buttons): the panel on top closes first.
  void go_back();

  // The screen shown now (its index) and the names reported before it, oldest first.
  int current_screen() const { return current_; }
  const std::vector<std::string>& previous_screens() const { return previous_; }

  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;

  engine::Routine load_player_config();
  engine::Routine worlds_menu_routine();
  engine::Routine play_world_routine();
  engine::Routine create_shop();

 private:
  // Shows `screen` and hides the others; `remember` keeps the screen left for going back.
  void switch_screens(int screen, bool remember = true);
  void update_top_bar();
  void grant_recharged_lives();
  bool close_top_panel();
  std::vector<int> history_;  // screens to go back to
  std::vector<std::string> previous_;
  int current_ = 0;
  bool starting_run_ = false;
  int shown_lives_ = -1, shown_max_ = -1, shown_crystals_ = -1, shown_gold_ = -1;
  int64_t shown_timer_ = -2;  // seconds left, -1 for full
};

// The menu scene (build index 0): the backdrop, the six screens, the top bar and the panels.
void build_menu_scene();

}  // namespace vorlash
