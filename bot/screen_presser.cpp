#include "bot/screen_presser.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "bot/perk_picker.hpp"
#include "engine/core/binding.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/active_level.hpp"
#include "game/config/player_config.hpp"
#include "game/controls.hpp"
#include "game/gi.hpp"
#include "game/run_outcome.hpp"
#include "game/talents.hpp"
#include "player/player.hpp"
#include "ui/ads/house_ad_screen.hpp"
#include "ui/hud/hud.hpp"
#include "ui/hud/level_up_screen.hpp"
#include "ui/hud/pause_screen.hpp"
#include "ui/hud/power_menu.hpp"
#include "ui/hud/revive_screen.hpp"
#include "ui/hud/run_screens.hpp"
#include "ui/hud/run_ui.hpp"
#include "ui/menu/exp_animator.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/main_screen.hpp"
#include "ui/menu/new_level_screen.hpp"
#include "ui/menu/talents_screen.hpp"
#include "ui/menu/tutorial.hpp"
#include "ui/menu/well_done_screen.hpp"

namespace vorlash {
namespace {

// A screen that has just opened or changed gets a few ticks before the next press, as an eye
// needs; the screens ignore presses while they animate anyway.
constexpr int kSettleTicks = 6;
constexpr std::array<Action, POWER_COUNT> kPowerActions = {Action::Power1, Action::Power2, Action::Power3};

bool shown(const engine::ui::Button* b) { return b && b->interactable && b->object().active_in_hierarchy(); }

// Shown, interactable, and what a press at its centre reaches (no panel over it).
bool reachable(engine::ui::Button* b) {
  auto* rt = b ? b->object().get_component<engine::ui::RectTransform>() : nullptr;
  return rt && shown(b) && engine::ui::Canvas::press_receiver_at(rt->rect().center()) == &b->object();
}

engine::Transform* find_below(engine::Transform& root, std::string_view name) {
  for (engine::Transform* child : root.children()) {
    if (child->object().name == name) return child;
    if (engine::Transform* found = find_below(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

// The seed is read from the member, as the parameter has been moved from; policies_ must therefore
// stay declared before draws_.
ScreenPresser::ScreenPresser(ScreenPolicies policies) : policies_(std::move(policies)), draws_(policies_.seed) {}

// Returns false and queues nothing when the button cannot be pressed, so callers can try another
// button or skip their count.
bool ScreenPresser::press(engine::ui::Button* button) {
  auto* rt = button ? button->object().get_component<engine::ui::RectTransform>() : nullptr;
  if (!rt || !shown(button)) return false;
  held_at_ = rt->rect().center();
  engine::Input::queue_pointer({engine::PointerPhase::Down, 1, held_at_});
  lift_ = true;
  wait_ = kSettleTicks;
  return true;
}

bool ScreenPresser::press_settled(engine::ui::Button* button) {
  if (lift_ || key_up_ >= 0 || !shown(button)) return false;
  if (walk_wait_ > 0 && --walk_wait_ > 0) return false;
  if (!press(button)) return false;
  walk_wait_ = kSettleTicks;
  return true;
}

void ScreenPresser::settle() { walk_wait_ = kSettleTicks; }

bool ScreenPresser::let_go() {
  if (key_up_ >= 0) {
    engine::Input::queue_key(power_key_, false);
    key_up_ = -1;
  }
  if (!lift_) return false;
  lift_ = false;
  engine::Input::queue_pointer({engine::PointerPhase::Up, 1, held_at_});
  return true;
}

bool ScreenPresser::answer_ad() { return let_go() || ad(); }

bool ScreenPresser::tick(bool boss_room) {
  if (let_go()) return true;
  bool held = ad() || level_up() || merchant() || revive() || paused() || tutorial_start();
  // Once the run has ended the bot's player sees it end, and the pause button is not pressed again.
  if (!held && giving_up_ && RunOutcome::state == RunState::playing) {
    HUD* hud = run_ui().hud.get();
    if (wait_ > 0 && --wait_ > 0) return true;
    press(hud ? hud->pause_button : nullptr);
    return true;
  }
  if (!held) use_power(boss_room);
  return held;
}

// A house ad over the game: closed as soon as it may be, a video only once it paid its reward.
bool ScreenPresser::ad() {
  if (!engine::Bound<AdScreen>::is_bound()) return false;
  auto* screens = dynamic_cast<HouseAdScreens*>(&engine::Bound<AdScreen>::get());
  HouseAdScreen* screen = screens ? screens->screen() : nullptr;
  if (!screen || !screen->is_open()) return false;
  const bool video = screen->showing().format == AdFormat::Rewarded;
  if (!screen->closable() || (video && !screen->watched_to_end())) {
    wait_ = kSettleTicks;
    return true;
  }
  if (wait_ > 0 && --wait_ > 0) return true;
  if (press(screen->close_button)) ++ads_closed_;
  return true;
}

bool ScreenPresser::tick_menu() {
  if (let_go() || ad()) return true;
  MainMenu* menu = MainMenu::Sgt;
  if (!menu) return false;
  for (engine::ui::Button* close : {menu->wellDone ? menu->wellDone->continue_button.get() : nullptr,
                                    menu->wellDone_tutorial ? menu->wellDone_tutorial->continue_button.get() : nullptr,
                                    menu->NewLevel ? menu->NewLevel->continue_button.get() : nullptr}) {
    if (!shown(close)) continue;
    if (wait_ > 0 && --wait_ > 0) return true;
    press(close);
    return true;
  }
  wait_ = kSettleTicks;  // the next panel gets a moment before it is closed
  return false;
}

bool ScreenPresser::buy_talents() {
  if (policies_.talents.rule == TalentPolicy::Rule::Never) return false;
  if (tick_menu()) return true;
  MainMenu* menu = MainMenu::Sgt;
  TalentsScreen* screen = menu ? menu->talents_screen.get() : nullptr;
  if (!screen) return false;
  const bool open = screen->is_shown();
  if (open && screen->animating()) {
    if (talent_wait_ > 0 && --talent_wait_ > 0) return true;
    if (press(screen->animation_skip.get())) talent_wait_ = kSettleTicks;
    return true;
  }
  // The results' stars and the bar count up first; a panel or veil over the screen waits too.
  MainScreen* main = menu->main_screen.get();
  if (ExpAnimator::flying() > 0 || (main && main->running_bar_animations() > 0)) return true;
  // The talents open once the first level is gained; before it their button starts a run. How many
  // to buy is decided before the screen opens, so that a saving policy spends its savings at once.
  if (!open) {
    const int64_t owned = talent_total();
    to_buy_ = GI::player_level < 1 ? 0 : talents_to_buy(policies_.talents, GI::gold, [owned](int k) {
      return talent_price(GI::config, owned + k);
    });
  }
  const bool wanted = to_buy_ > 0 && GI::gold >= next_talent_price();
  if (!wanted && !open) return false;
  if (talent_wait_ > 0 && --talent_wait_ > 0) return true;
  if (!open) {
    engine::Transform* found = main && main->is_shown() ? find_below(main->transform(), "talents_button") : nullptr;
    engine::ui::Button* talents = found ? found->object().get_component<engine::ui::Button>() : nullptr;
    if (!reachable(talents)) {
      engine::Log::info("BOT: the talents button is out of reach; no talents bought");
      return false;
    }
    talent_wait_ = kSettleTicks;
    return press(talents);
  }
  if (wanted) {
    if (reachable(screen->UpgradeButton.get()) && press(screen->UpgradeButton.get())) {
      ++talents_;
      --to_buy_;
      engine::Log::infof("BOT: UPGRADE pressed with {} gold for a talent at {}", GI::gold, next_talent_price());
      talent_wait_ = kSettleTicks;
    }
    return true;
  }
  talent_wait_ = kSettleTicks;
  return press(screen->BackButton.get());
}

bool ScreenPresser::agree_to_terms() {
  if (let_go()) return true;
  MainMenu* menu = MainMenu::Sgt;
  engine::Object* terms = menu ? menu->terms_of_service.get() : nullptr;
  if (!terms || !terms->active_in_hierarchy()) return false;
  if (wait_ > 0 && --wait_ > 0) return true;
  engine::Transform* agree = find_below(terms->transform(), "agree_button");
  if (!press(agree ? agree->object().get_component<engine::ui::Button>() : nullptr)) wait_ = kSettleTicks;
  return true;
}

bool ScreenPresser::tutorial_start() {
  Tutorial* guide = Tutorial::current();
  if (!guide || guide->state != Tutorial_State::TUTORIAL_START || !shown(guide->start_button())) return false;
  if (wait_ > 0 && --wait_ > 0) return true;
  press(guide->start_button());
  return true;
}

bool ScreenPresser::level_up() {
  LevelUpScreen* menu = run_ui().level_up_menu.get();
  if (!menu || !menu->is_open()) return false;
  // "LEVEL UP" over the hero: play goes on, slowly, until the roulette opens.
  if (menu->state() == LevelUpScreen::State::Announcing) return false;
  if (menu->state() != LevelUpScreen::State::Choosing || menu->option_count <= 0) {
    wait_ = kSettleTicks;
    return true;
  }
  if (wait_ > 0 && --wait_ > 0) return true;
  std::array<int32_t, 3> offered{};
  auto n = static_cast<size_t>(std::min(menu->option_count, 3));
  for (size_t i = 0; i < n; ++i) offered[i] = menu->options[i];
  size_t pick = choose_perk(policies_.perks, std::span<const int32_t>(offered.data(), n), draws_());
  press(menu->slots[pick].button);
  return true;
}

bool ScreenPresser::merchant() {
  LevelUpScreen* menu = run_ui().merchant_menu.get();
  if (!menu || !menu->is_open()) return false;
  if (wait_ > 0 && --wait_ > 0) return true;
  // The merchant sells for an advertisement: the bot watches one when a video is ready, takes
  // the perk it shows, and otherwise walks on.
  press(merchant_answer(*menu));
  return true;
}

bool ScreenPresser::revive() {
  ReviveScreen* screen = RunScreens::revive_screen();
  if (!screen || !screen->is_open()) return false;
  if (screen->ad_running()) return true;
  if (wait_ > 0 && --wait_ > 0) return true;
  bool ad = shown(screen->AdReviveButton);
  // Only a press that was really queued adds to revives_. Always prefers the advertisement when
  // its button is shown, which spares the crystals.
  if (!wants_revive(policies_.revive, GI::crystals, screen->CrystalCostToRevive(), ad)) {
    press(screen->QuitButton);
  } else if (ad && policies_.revive == RevivePolicy::Always) {
    if (press(screen->AdReviveButton)) ++revives_;
  } else if (press(screen->ReviveButton)) {
    ++revives_;
  }
  return true;
}

// A revive paid by a video comes back on the pause screen; the bot plays on.
bool ScreenPresser::paused() {
  PauseScreen* screen = RunScreens::pause_screen();
  if (!screen || !screen->is_shown()) return false;
  if (wait_ > 0 && --wait_ > 0) return true;
  if (!giving_up_)
    press(screen->resumeButton);
  else
    press(screen->confirming() ? screen->quitToMenuButton : screen->returnButton);
  return true;
}

void ScreenPresser::use_power(bool boss_room) {
  PowerMenu* menu = RunScreens::power_menu();
  Player* hero = Player::current();
  if (!menu || !hero || !menu->is_visible() || GI::level.enemys.empty()) return;
  // The first-time tutorial stops play until its power's button is used.
  if (int t = menu->tutorial_power(); t >= 0) {
    if (PowerButton* b = menu->powerButtons[static_cast<size_t>(t)]) press(b->button);
    return;
  }
  float fraction = hero->max_health() > 0 ? hero->health / hero->max_health() : 1;
  if (!wants_power(policies_.powers, fraction, boss_room)) return;
  if (used_this_room_) return;
  // Hurt: invincibility first; at the boss: the room's end first.
  constexpr std::array<size_t, POWER_COUNT> kHurt = {INVINCIBILITY, FROST_NOVA, ARMAGEDDON};
  constexpr std::array<size_t, POWER_COUNT> kBoss = {ARMAGEDDON, FROST_NOVA, INVINCIBILITY};
  for (size_t p : policies_.powers == PowerPolicy::OnBoss ? kBoss : kHurt) {
    PowerButton* b = menu->powerButtons[p];
    if (!b || b->locked() || !b->usable() || b->usesLeft <= 0 || b->cooldown_left() > 0) continue;
    used_this_room_ = true;
    power_key_ = Controls::bindings.key_for(kPowerActions[p]);
    engine::Input::queue_key(power_key_, true);
    key_up_ = static_cast<int>(p);
    ++powers_;
    return;
  }
}

}  // namespace vorlash
