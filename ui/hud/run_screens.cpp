#include "ui/hud/run_screens.hpp"

#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/navigation.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/gi.hpp"
#include "game/pending_death.hpp"
#include "game/save/persistent_run_data.hpp"
#include "ui/hud/pause_screen.hpp"
#include "ui/hud/power_menu.hpp"
#include "ui/hud/revive_screen.hpp"
#include "ui/menu/settings_screen.hpp"

namespace vorlash {

bool RunScreens::pause_open() {
  PauseScreen* p = pause_.get();
  return p && p->is_shown();
}

bool RunScreens::revive_screen_open() {
  ReviveScreen* r = revive_.get();
  return r && r->is_open();
}

bool RunScreens::settings_open() {
  SettingsScreen* s = settings_.get();
  return s && (s->is_shown() || s->hidden_this_tick());
}

engine::ui::Button* RunScreens::key_focus() { return engine::ui::Navigation::focused(); }

engine::Object* create_run_screens() {
  // A death noted in a run that is no longer in progress has nothing to come back to.
  if (GI::persistentRunData.current_health <= 0) clear_pending_death();
  RunScreens::first_pause = true;
  engine::Object* root = engine::create_object("run_screens");
  engine::dont_destroy_on_load(root);
  auto* canvas = root->add_component<engine::ui::Canvas>();
  canvas->sort_order = RunScreens::kSortOrder;
  canvas->follows_interface_scale = true;  // within the whole canvas: the screens only shrink
  // Later children lie on top: the pause screen covers a revive screen that hands over to it.
  PowerMenu* powers = build_power_menu(&root->transform());
  ReviveScreen* revive = build_revive_screen(&root->transform());
  PauseScreen* pause = build_pause_screen(&root->transform());
  RunScreens::powers_ = powers;
  RunScreens::revive_ = revive;
  RunScreens::pause_ = pause;
  SettingsScreen* settings = build_settings_screen(
      &root->transform(),
      [] {
        if (SettingsScreen* s = RunScreens::settings_screen()) s->hide();
      },
      {}, /*own_backdrop=*/true);
  settings->handles_escape = true;
  RunScreens::settings_ = settings;
  return root;
}

}  // namespace vorlash
