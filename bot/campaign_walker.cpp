#include "bot/campaign_walker.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "bot/screen_presser.hpp"
#include "engine/core/date_time.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "ui/menu/campaign_screen.hpp"
#include "ui/menu/exp_animator.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/main_screen.hpp"
#include "ui/menu/new_level_screen.hpp"
#include "ui/menu/well_done_screen.hpp"

namespace vorlash {
namespace {

// The screens are built in code and their buttons named; the bot finds them as a tester would,
// by what they are called, under the screen that shows them.
engine::ui::Button* find_button(const engine::Object* root, std::string_view name) {
  if (!root) return nullptr;
  for (const engine::Transform* child : root->transform().children()) {
    engine::Object& o = child->object();
    if (o.name == name)
      if (auto* b = o.get_component<engine::ui::Button>()) return b;
    if (engine::ui::Button* b = find_button(&o, name)) return b;
  }
  return nullptr;
}

bool active(const engine::ObjectRef& ref) {
  const engine::Object* o = ref.get();
  return o && o->active_in_hierarchy();
}

}  // namespace

CampaignWalker::CampaignWalker(ScreenPresser& presser, ZonePolicy zones, std::function<void()> before_play)
    : presser_(presser), zones_(zones), before_play_(std::move(before_play)) {}

bool CampaignWalker::press(engine::ui::Button* button) { return presser_.press_settled(button); }

void CampaignWalker::tap_pad(engine::PadButton button) {
  engine::Input::queue_pad_button(button, true);
  pad_up_ = static_cast<int>(button);
  presser_.settle();
}

bool CampaignWalker::close_panel(MainMenu& menu) {
  // From the topmost down: a veil takes the presses meant for what lies beneath it.
  for (WellDoneScreen* results : {menu.wellDone_tutorial.get(), menu.wellDone.get()})
    if (results && results->object().active_in_hierarchy()) {
      press(results->continue_button.get());
      return true;
    }
  for (const engine::ObjectRef* panel :
       {&menu.ad_advise, &menu.UnlockPerksAfterWorld3, &menu.UnlockPerksAfterWorld2, &menu.UnlockPerksAfterWorld1})
    if (active(*panel)) {
      press(find_button(panel->get(), "continue_button"));
      return true;
    }
  if (NewLevelScreen* level = menu.NewLevel.get(); level && level->object().active_in_hierarchy()) {
    press(level->continue_button.get());
    return true;
  }
  return false;
}

bool CampaignWalker::bar_counting(const MainMenu& menu) const {
  const MainScreen* screen = menu.main_screen.get();
  return ExpAnimator::flying() > 0 || (screen && screen->running_bar_animations() > 0);
}

bool CampaignWalker::let_go() {
  if (pad_up_ >= 0) {
    engine::Input::queue_pad_button(static_cast<engine::PadButton>(pad_up_), false);
    pad_up_ = -1;
    return true;
  }
  // A press of the last tick is let go of here too.
  return presser_.answer_ad();
}

bool CampaignWalker::settle() {
  if (let_go()) return true;
  MainMenu* menu = MainMenu::Sgt;
  if (!menu || GI::loading_count != 0 || GI::is_loading) return true;
  return close_panel(*menu) || bar_counting(*menu);
}

bool CampaignWalker::tick() {
  if (let_go()) return false;
  MainMenu* menu = MainMenu::Sgt;
  if (!menu || GI::loading_count != 0 || GI::is_loading) return false;
  // A first start: agreeing to the terms is its play button, and starts the tutorial.
  if (active(menu->terms_of_service)) {
    agreeing_ = press(find_button(menu->terms_of_service.get(), "agree_button")) || agreeing_;
    return false;
  }
  if (std::exchange(agreeing_, false)) {
    engine::Log::info("BOT: the terms agreed to; the tutorial starts");
    return played();
  }
  if (close_panel(*menu) || bar_counting(*menu) || wait_for_life()) return false;
  return choose_and_play(*menu);
}

bool CampaignWalker::played() {
  if (before_play_) before_play_();
  return true;
}

bool CampaignWalker::wait_for_life() {
  if (GI::lives > 0) return false;
  // The menu grants a life once a whole recharge period has passed since the last one (strictly
  // more than the period): the clock goes on to one second past that.
  const engine::DateTime now = engine::DateTime::utc_now();
  const double due = GI::last_life_time.plus_seconds(GI::config.recharge_life_time).seconds_since(now);
  const int64_t seconds = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(due)) + 1);
  engine::DateTime::set_clock_offset(engine::DateTime::clock_offset() + seconds);
  waited_ += seconds;
  // A player out of lives leaves the game and comes back for the next one: a new session, which
  // starts at the base difficulty as a restart does (the session's difficulty is never saved).
  GI::dynamic_difficulty_factor = 0;
  engine::Log::infof("BOT: no life left; the clock moves on {} s to the next one, a new session", seconds);
  return true;
}

int CampaignWalker::target_zone() const {
  const int furthest = std::max(1, std::min(GI::last_unlocked_world, GI::Last_world_index));
  if (zones_ == ZonePolicy::RetryLost && lost_zone_ >= 1 && lost_zone_ <= furthest) return lost_zone_;
  return furthest;
}

void CampaignWalker::run_ended(int zone, bool won, double seconds) {
  lost_zone_ = won ? -1 : zone;
  engine::DateTime::set_clock_offset(engine::DateTime::clock_offset() + std::llround(seconds));
}

bool CampaignWalker::choose_and_play(MainMenu& menu) {
  CampaignScreen* map = menu.campaign_screen.get();
  const MainScreen* main = menu.main_screen.get();
  if (!map || !main) return false;
  if (!map->is_shown()) {
    // The main screen's ZONES; any other screen goes back to it first.
    if (main->is_shown())
      press(menu.map_button.get());
    else
      tap_pad(engine::PadButton::B);
    return false;
  }
  const int target = target_zone();
  const int world = (target - 1) / 5;
  if (map->world_in_view() != world) {
    tap_pad(world > map->world_in_view() ? engine::PadButton::RightShoulder : engine::PadButton::LeftShoulder);
    return false;
  }
  if (GI::world_to_play != target) {
    press(find_button(&map->object(), "zone_" + std::to_string((target - 1) % 5 + 1)));
    return false;
  }
  if (!press(find_button(&map->object(), "play_button"))) return false;
  engine::Log::infof("BOT: PLAY on the campaign map, zone {} of world {}", (target - 1) % 5 + 1, world + 1);
  return played();
}

}  // namespace vorlash
