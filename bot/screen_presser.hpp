#pragma once
// The autoplay player's hand on the in-run screens: it presses their real buttons with pointer
// events (down on one tick, up on the next), as a finger would, and the power keys 1, 2 and 3:
// the level-up roulette's option chosen by the perk rule, the merchant's offer (taken when an
// advertisement is ready, else skipped), the revive screen's revive, advertisement or quit by
// the revive policy, a power when the power policy wants one (the first-time tutorial's button
// when it waits for a press), the first tutorial room's START, and a house ad's close button once
// the ad lets it go (a video once it ran to its end). In the menu, a first start's terms.
// Call tick() once before every tick; it presses at most one thing a tick.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bot/bot_policies.hpp"
#include "engine/core/math.hpp"
#include "engine/input/input.hpp"

namespace engine::ui {
class Button;
}

namespace vorlash {

struct ScreenPolicies {
  PerkChoice perks;
  RevivePolicy revive = RevivePolicy::Never;
  PowerPolicy powers = PowerPolicy::Never;
  TalentPolicy talents;
  uint64_t seed = 0;  // the random perk rule draws from its own source, not the game's
};

class ScreenPresser {
 public:
  explicit ScreenPresser(ScreenPolicies policies);

  // Presses what the open screen or the policies call for; true while a screen holds play (or
  // a press of it is still being let go).
  bool tick(bool boss_room);
  // After the last run, in the menu: closes the results panel and every new-level panel the bar
  // brings up; true while one is open (or a press of it is being let go).
  bool tick_menu();
  // Between runs: only a house ad over the menu is answered; true while one holds the screen.
  bool answer_ad();
  // Between runs, by the talent policy: closes the run's results, opens the talents screen from
  // the main screen, presses UPGRADE while the policy wants the next talent, skips each roulette
  // with two taps and goes back. True while it is at work there.
  bool buy_talents();
  int talents_bought() const { return talents_; }
  // A first start's terms panel: I AGREE pressed; true while the panel is up (or the press is
  // being let go).
  bool agree_to_terms();
  // A menu button, pressed once the screen it is on has settled (and last tick's press let go
  // of); true on the tick it went down. A button not shown is not pressed.
  bool press_settled(engine::ui::Button* button);
  // The next press waits as for a screen that just changed.
  void settle();
  // The player gives the run up as a person does: the pause button, GIVE UP, QUIT TO MENU (a
  // life lost, nothing banked). Until run_over() every tick presses on toward it.
  void give_up() { giving_up_ = true; }
  bool giving_up() const { return giving_up_; }
  void run_over() { giving_up_ = false; }
  // A new room: a power may be used again (one a room, so a policy does not spend all at once).
  void new_room() { used_this_room_ = false; }
  int revives_bought() const { return revives_; }
  int powers_used() const { return powers_; }
  int ads_closed() const { return ads_closed_; }

 private:
  bool press(engine::ui::Button* button);
  // Lets go of last tick's press or key; true when there was one.
  bool let_go();
  bool ad();
  bool level_up();
  bool merchant();
  bool revive();
  bool paused();
  // The first tutorial room waits for its START.
  bool tutorial_start();
  void use_power(bool boss_room);

  ScreenPolicies policies_;
  std::mt19937_64 draws_;
  bool lift_ = false;
  engine::Vec2 held_at_{};
  int wait_ = 0;     // ticks before the next press, so each press lands on a settled screen
  int key_up_ = -1;  // a power key to let go of on the next tick
  engine::Key power_key_ = engine::Key::One;
  bool used_this_room_ = false;
  bool giving_up_ = false;
  int revives_ = 0;
  int powers_ = 0;
  int ads_closed_ = 0;
  int talents_ = 0;
  int talent_wait_ = 0;  // the menu's own settling, apart from the results panel's
  int to_buy_ = 0;       // talents still to buy on this visit of the talents screen
  // The menu walk's own settling: the in-run screens' and the talents' waits run beside it.
  int walk_wait_ = 0;
};

}  // namespace vorlash
