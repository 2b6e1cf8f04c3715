#pragma once
// The campaign player's way through the menu between two runs, pressing the buttons a player
// presses: the terms of a first start, then every panel a finished run leaves (results, new
// levels with their prizes, perks a world unlocked, the notice after an advertisement) closed by
// its own button, the experience bar left to count up, a life waited for when none is left, and
// the next zone chosen on the campaign map (ZONES, the world strip, the zone's button, PLAY).
//
// The bot plays far faster than a person, so the UTC clock is its own: it moves on by each run's
// game time, and waiting for a life moves it on to the next recharge, as the menu's --clock-offset
// does; the seconds so skipped are the player's waiting time. A wait for a life stands for the
// player leaving the game: the next run begins a new session.
#include <cstdint>
#include <functional>

#include "bot/bot_policies.hpp"
#include "engine/input/input.hpp"

namespace engine::ui {
class Button;
}

namespace vorlash {

class ScreenPresser;
class MainMenu;

class CampaignWalker {
 public:
  // `before_play` runs just before the press that starts a run (the campaign seeds it there).
  CampaignWalker(ScreenPresser& presser, ZonePolicy zones, std::function<void()> before_play);

  // Call once a tick while the menu is up; true on the tick it pressed the button that starts a
  // run (the terms' agreement starts the tutorial).
  bool tick();
  // Closes what the last run left and lets the bar count up; true while something is still open.
  bool settle();
  // How the run that just ended went, for the zone policy. The clock moves on by the run's
  // `seconds` of play: the lives recharge while a player plays, not only while they wait.
  void run_ended(int zone, bool won, double seconds);

  // Seconds the clock was moved on for lives since the last call.
  int64_t take_waited() {
    int64_t w = waited_;
    waited_ = 0;
    return w;
  }
  // The zone the policy picks now (a global zone index).
  int target_zone() const;

 private:
  bool close_panel(MainMenu& menu);
  bool bar_counting(const MainMenu& menu) const;
  bool wait_for_life();
  bool choose_and_play(MainMenu& menu);
  // Presses once the screen has settled; true on the tick it pressed.
  bool press(engine::ui::Button* button);
  void tap_pad(engine::PadButton button);
  // Lets go of last tick's press; true when there was one (or an advertisement holds the screen).
  bool let_go();
  // The press that starts a run went down.
  bool played();

  ScreenPresser& presser_;
  ZonePolicy zones_;
  std::function<void()> before_play_;
  int lost_zone_ = -1;  // the zone of the last run when it was lost
  int64_t waited_ = 0;
  int pad_up_ = -1;        // a pad button to let go of on the next tick
  bool agreeing_ = false;  // the terms' I AGREE was pressed
};

}  // namespace vorlash
