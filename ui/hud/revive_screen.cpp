/*
 * Runs the choice a dead hero gets, from opening the page to one of its ends. SetReviveMenu()
 * stops game time, decides on the advertisement and starts the countdown; update() then arms the
 * buttons and counts on unscaled time, since game time stands still. A paid revive, a watched
 * advertisement and a lost run all pass through close(), which hides the page and raises the offer
 * number. The active page is the one sign of an open offer, and the methods that revive or end the
 * run check it, so a second answer to the same offer does nothing.
 */
#include "ui/hud/revive_screen.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/binding.hpp"
#include "engine/core/date_time.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/navigation.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/conditions.hpp"
#include "game/config/player_config.hpp"
#include "game/economy_reports.hpp"
#include "game/gi.hpp"
#include "game/menu_screens.hpp"
#include "game/pending_death.hpp"
#include "game/run_outcome.hpp"
#include "game/save/persistent_run_data.hpp"
#include "player/player.hpp"
#include "services/ad_manager.hpp"
#include "ui/hud/pause_screen.hpp"
#include "ui/hud/run_screens.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/menu/menu_sprites.hpp"

namespace vorlash {

namespace ui = engine::ui;
using engine::Color;

bool ReviveScreen::is_open() const {
  engine::Object* s = screen.get();
  return s && s->active_self();
}

// The price grows by a fixed step for each revive already made: a base of 20 and a step of 10 give
// 20, 30, then 40. Settings that would take it below zero make the revive free.
int ReviveScreen::CrystalCostToRevive() const {
  return std::max(0, GI::config.base_revive_cost + GI::config.inc_revive_cost * GI::revives_this_run);
}

bool ReviveScreen::revive_affordable() const { return GI::crystals >= CrystalCostToRevive(); }

void ReviveScreen::update_crystal_amount() {
  CrystalsWithPlayerText->set_text(std::to_string(GI::crystals));
  std::string price = std::to_string(CrystalCostToRevive());
  CrystalsToReviveText->set_text(price);
  CrystalsToReviveTextShadow->set_text(price);
  // Dimmed while the purse cannot pay: the button still answers, with the shop or a word why not.
  const bool affordable = revive_affordable();
  ReviveButton->normal_tint = affordable ? Color::white() : Color{0.5f, 0.5f, 0.56f, 1};
  CrystalsToReviveText->color = affordable ? price_color : Color::rgb(150, 150, 165);
}

void ReviveScreen::SetReviveMenu(bool showAdButton) {
  // A second death in the same frame finds the offer already open.
  if (is_open()) return;
  ++offer_;
  ad_running_ = false;
  engine::Time::set_time_scale(0);
  AdManager::LoadInterstitial();
  if (engine::Object* s = screen.get()) s->set_active(true);
  // The advertisement is considered once per run.
  if (ad_offer_run_ != GI::myGUID) alreadyOfferedAdRevive = false;
  const engine::DateTime now = engine::DateTime::utc_now();
  // All the conditions must hold: not yet considered in this run, wanted by the caller, the
  // cool-down since the last advertisement over, and a random draw below the rate, so 0.25 passes
  // about one time in four.
  bool show_ad = !alreadyOfferedAdRevive && showAdButton &&
                 now > GI::last_ad_revive_time.plus_seconds(GI::config.ad_revive_cooldown) &&
                 engine::Random::range(0.f, 1.f) < GI::config.ad_revive_rate;
  // Set even when the draw failed, so a later death in the same run does not roll again; a
  // different run id clears it above.
  alreadyOfferedAdRevive = true;
  ad_offer_run_ = GI::myGUID;
  AdReviveButton->object().set_active(show_ad);
  // A revive without its advertisement twin stands in the middle.
  auto* revive_place = ReviveButton->object().get_component<ui::RectTransform>();
  // The buttons are 440 wide, so centres 230 to either side of the middle leave a gap of 20. Only
  // x changes; y stays as built.
  revive_place->set_anchored_position({show_ad ? -kButtonSpread : 0.f, revive_place->anchored_position().y});
  if (Player* hero = Player::current()) hero->reset_mobile_input();
  ScreenDuration = kDuration;
  ThisScreenOnFocus = true;
  // No second on the clock equals -1, so show_counter() writes the text even if the last offer
  // closed on the same number.
  shown_counter_ = -1;
  opened_for_ = 0;
  arm_buttons(false);
  note_pending_death();
  show_counter();
  update_crystal_amount();
}

// The text rounds up while the ring shrinks smoothly: at 4.2 seconds it reads 5 with the ring at
// 0.84. The labels are rewritten only when the whole number changes.
void ReviveScreen::show_counter() {
  int whole = static_cast<int>(std::ceil(ScreenDuration));
  RadialFillBackground->fill_amount = std::clamp(ScreenDuration / kDuration, 0.f, 1.f);
  if (whole == shown_counter_) return;
  shown_counter_ = whole;
  std::string text = std::to_string(whole);
  CounterValueText->set_text(text);
  CounterValueText_Shadow->set_text(text);
}

// Disarming leaves the focus alone, as none of the buttons could answer it.
void ReviveScreen::arm_buttons(bool armed) {
  for (ui::Button* b : {ReviveButton, AdReviveButton, QuitButton}) b->interactable = armed;
  if (!armed) return;
  // The keys start on a choice that can be taken: the revive the purse pays, else the
  // advertisement, else declining.
  ui::Button* first = revive_affordable()                      ? ReviveButton
                      : AdReviveButton->object().active_self() ? AdReviveButton
                                                               : QuitButton;
  ui::Navigation::focus(first);
}

void ReviveScreen::show_notice(std::string_view text) {
  notice.set(text);
  notice.set_active(true);
  notice_left_ = kNoticeSeconds;
}

bool ReviveScreen::notice_shown() const { return notice.text && notice.text->object().active_self(); }

void ReviveScreen::update() {
  if (!is_open()) return;
  const float dt = engine::Time::unscaled_delta_time();
  // The subtraction sits inside the test, so the notice is hidden once, in the frame its time runs
  // out.
  if (notice_left_ > 0 && (notice_left_ -= dt) <= 0) notice.set_active(false);
  // The countdown below already runs during this half second, leaving about 4.5 seconds to answer.
  // Escape and B are in the other branch, so they are ignored until the frame after the buttons
  // are armed.
  if (opened_for_ < kArmDelay) {
    opened_for_ += dt;
    if (opened_for_ >= kArmDelay) arm_buttons(true);
  } else if (ThisScreenOnFocus && engine::Time::frame_count() != shop_closed_frame_ &&
             (engine::Input::went_down(engine::Key::Escape) || engine::Input::went_down(engine::PadButton::B))) {
    return OnReviveScreenQuitButtonPressed();
  }
  // A video closed before its end pays nothing and answers nothing: once no ad is under way the
  // offer goes on with its other choices.
  if (ad_running_ && !AdManager::ad_in_progress()) ad_running_ = false;
  // The countdown waits while the shop lies over the screen, an advertisement runs or the
  // application has lost the focus.
  if (!ThisScreenOnFocus || ad_running_ || !app_focused_) return;
  ScreenDuration -= engine::Time::unscaled_delta_time();
  if (ScreenDuration > 0) {
    show_counter();
    return;
  }
  // Noted first, so the cause is in place by the time the ending calls finished_run().
  RunOutcome::note_cause(RunOutcome::kReviveTimedOut);
  EndRunBecauseThePlayerDiedAndDidNotRevive();
}

void ReviveScreen::on_application_focus(bool focused) { app_focused_ = focused; }

// The purse is checked here because RevivePlayer() does not refuse a short one. The 1 asks for a
// heal of the whole maximum.
void ReviveScreen::OnReviveButtonClick() {
  if (!is_open() || ad_running_) return;
  if (GI::crystals < CrystalCostToRevive()) return OpenShop();
  RevivePlayer(1);
}

// Once the shop opens, the cleared focus flag holds the countdown until on_shop_closed() sets it
// again.
void ReviveScreen::OpenShop() {
  // Without a shop to open there is nothing to wait for: the countdown goes on.
  if (!engine::Bound<MenuScreens>::get().open_shop()) {
    engine::Log::info("Revive: not enough crystals and no shop to buy them in");
    show_notice(kNotEnoughCrystals);
    return;
  }
  engine::Log::info("Revive: not enough crystals; the shop opens");
  ThisScreenOnFocus = false;
}

// The purse may have changed in the shop, so the amounts and the dimming are refreshed. The
// buttons stay armed, since opened_for_ is not reset.
void ReviveScreen::on_shop_closed() {
  if (!is_open()) return;
  shop_closed_frame_ = engine::Time::frame_count();
  ScreenDuration = kDuration;
  ThisScreenOnFocus = true;
  update_crystal_amount();
}

namespace {

// A hero killed by two hits in one frame sits below zero; the revive heals from zero, so a whole
// heal is whole.
void heal_whole(Player& hero, float lifePercentage) {
  // At -30 of 100, a heal of 100 without this line would end at 70.
  hero.health = std::max(hero.health, 0.f);
  hero.heal(hero.max_health() * lifePercentage);
}

}  // namespace

void ReviveScreen::RevivePlayer(float lifePercentage) {
  Player* hero = Player::current();
  if (!hero || !is_open()) return;
  // Taken before revives_this_run goes up, which would raise the price.
  int price = CrystalCostToRevive();
  engine::Log::infof("Revive: {} crystals of {}", price, GI::crystals);
  // Reported while the old balance still stands, with the amount limited to what is there: a price
  // of 50 with 30 crystals reports -30 and leaves 0.
  report_virtual_transaction(kCrystalsCurrency, GI::crystals, -int64_t{std::min(price, GI::crystals)}, "RevivePlayer");
  GI::crystals = std::max(0, GI::crystals - price);
  heal_whole(*hero, lifePercentage);
  // Game time restarts at once here, while the advertisement's revive ends in a pause.
  engine::Time::set_time_scale(1);
  close();
  hero->add_condition(INVINCIBLE, 10);
  hero->reset_mobile_input();
  GI::revives_this_run += 1;
  update_crystal_amount();
}

void ReviveScreen::OnAdReviveButtonClick() {
  if (!is_open() || ad_running_) return;
  // No video to show: the screen stays as it was, with its other choices and its countdown.
  if (!AdManager::rewarded_video_available()) {
    engine::Log::info("Revive: no rewarded video available");
    return;
  }
  // Stamped when the video starts, so one closed early uses up the cool-down too.
  GI::last_ad_revive_time = engine::DateTime::utc_now();
  // Set before the call, so that if a callback answers at once, close() has the last word on the
  // flag.
  ad_running_ = true;
  // The copy stays fixed while offer_ moves on: captured as 3, it no longer matches once close()
  // has made it 4.
  const uint32_t token = offer_;
  engine::Ref<ReviveScreen> self(this);
  AdManager::PlayRewardedVideo(
      "Ad Revive",
      [self, token] {
        ReviveScreen* s = self.get();
        if (s && s->offer_ == token && s->is_open()) s->RevivePlayerAfterWatchingAnAd(1);
      },
      [self, token] {
        ReviveScreen* s = self.get();
        if (!s || s->offer_ != token || !s->is_open()) return;
        RunOutcome::note_cause(RunOutcome::kReviveAdFailed);
        s->EndRunBecauseThePlayerDiedAndDidNotRevive();
      });
}

// No crystals are spent, yet the revive still raises the next price. The invincibility is given as
// 2, against 10 for a paid revive.
void ReviveScreen::RevivePlayerAfterWatchingAnAd(float lifePercentage) {
  Player* hero = Player::current();
  if (!hero || !is_open()) return;
  heal_whole(*hero, lifePercentage);
  hero->add_condition(INVINCIBLE, 2);
  close();
  // The player comes back to a paused game and resumes when ready.
  pause_game(true);
  hero->reset_mobile_input();
  GI::revives_this_run += 1;
}

void ReviveScreen::OnReviveScreenQuitButtonPressed() {
  if (!ad_running_) EndRunBecauseThePlayerDiedAndDidNotRevive();
}

// Closing first makes is_open() false, so a second call for the same death takes no second life.
void ReviveScreen::EndRunBecauseThePlayerDiedAndDidNotRevive() {
  if (!is_open()) return;
  close();
  GI::persistentRunData.CopyData();
  GI::lose_life(1);
  GI::finished_run(false);
}

void ReviveScreen::close() {
  // Withdraws what note_pending_death() noted at the opening, however the offer ended.
  clear_pending_death();
  ad_running_ = false;
  ++offer_;  // whatever still answers belongs to an ended offer
  notice_left_ = 0;
  notice.set_active(false);
  if (engine::Object* s = screen.get()) s->set_active(false);
}

// The component sits on the root and only the child page is switched on and off, so hiding the
// page does not deactivate the component's own object.
ReviveScreen* build_revive_screen(engine::Transform* canvas) {
  ui::RectTransform* root = ui::create_ui_object("revive_screen", canvas, ui::RectLayout::stretch());
  auto* revive = root->object().add_component<ReviveScreen>();
  engine::Ref<ReviveScreen> self(revive);

  ui::RectTransform* page = ui::create_ui_object("screen", &root->transform(), ui::RectLayout::stretch());
  hud::panel(page, Color::rgb(40, 0, 0, 170))->veil = true;
  ui::RectTransform* box =
      ui::create_ui_object("panel", &page->transform(), ui::RectLayout::at({0.5f, 0.5f}, {}, {1100, 900}));
  ui::Image* box_image = hud::panel(box, Color::rgb(30, 26, 40, 245), 36);
  box_image->outline_color = Color::rgb(220, 110, 100);
  box_image->outline_thickness = 4;
  engine::Transform* b = &box->transform();
  hud::heading(hud::shadow_label(b, "title", {0, -370}, 80, Color::rgb(255, 120, 100),
                                 I18N::get_localized_string("[you_died]"), 1000));

  // Ellipses stacked in order make the ring: a backdrop, the radial fill, then a hole in the
  // panel's colour that leaves only the fill's outer band in sight. The number is created last, to
  // lie on top.
  ui::RectTransform* ring =
      ui::create_ui_object("RadialFillBackground", b, ui::RectLayout::at({0.5f, 0.5f}, {0, -150}, {260, 260}));
  ui::Image* ring_back = hud::panel(ring, Color::rgb(60, 50, 70));
  ring_back->shape = ui::ImageShape::Ellipse;
  ui::RectTransform* fill = ui::create_ui_object("fill", &ring->transform(), ui::RectLayout::stretch());
  revive->RadialFillBackground = fill->object().add_component<ui::Image>();
  revive->RadialFillBackground->shape = ui::ImageShape::Ellipse;
  revive->RadialFillBackground->color = Color::rgb(240, 90, 80);
  revive->RadialFillBackground->fill_method = ui::FillMethod::Radial;
  revive->RadialFillBackground->blocks_pointers = false;
  ui::RectTransform* hole = ui::create_ui_object("hole", &ring->transform(), ui::RectLayout::stretch(26));
  ui::Image* hole_image = hud::panel(hole, Color::rgb(30, 26, 40));
  hole_image->shape = ui::ImageShape::Ellipse;
  hole_image->blocks_pointers = false;
  hud::ShadowText counter =
      hud::heading(hud::shadow_label(&ring->transform(), "CounterValueText", {0, 0}, 130, Color::white(), "5", 260));
  revive->CounterValueText = counter.text;
  revive->CounterValueText_Shadow = counter.shadow;

  hud::shadow_label(b, "owned_caption", {-60, 24}, 44, Color::rgb(150, 220, 255),
                    I18N::get_localized_string("[crystals_owned]"), 400);
  revive->CrystalsWithPlayerText =
      ui::create_label(b, "CrystalsWithPlayerText", {130, 24}, 44, Color::rgb(150, 220, 255), "", 200);

  revive->ReviveButton = hud::caption_button(b, "ReviveButton", {0.5f, 0.5f}, {-ReviveScreen::kButtonSpread, 190},
                                             {440, 150}, Color::rgb(60, 140, 210), "");
  hud::shadow_label(&revive->ReviveButton->transform(), "revive_caption", {0, -34}, 46, Color::white(),
                    I18N::get_localized_string("[revive]"), 440);
  ui::RectTransform* diamond = ui::create_ui_object("DiamondImage", &revive->ReviveButton->transform(),
                                                    ui::RectLayout::at({0.5f, 0.5f}, {-60, 32}, {50, 50}));
  revive->DiamondImage = diamond->object().add_component<ui::Image>();
  revive->DiamondImage->sprite = kCrystalSprite;
  revive->DiamondImage->blocks_pointers = false;
  hud::ShadowText price = hud::shadow_label(&revive->ReviveButton->transform(), "CrystalsToReviveText", {30, 32}, 50,
                                            Color::white(), "", 160);
  revive->CrystalsToReviveText = price.text;
  revive->CrystalsToReviveTextShadow = price.shadow;
  // Read back from the label, so update_crystal_amount() can restore the colour after dimming it.
  revive->price_color = price.text->color;
  revive->notice = hud::shadow_label(b, "notice", {0, 84}, 34, Color::rgb(255, 150, 120), "", 900);
  revive->notice.set_active(false);
  // The click handlers hold a reference they check instead of the raw pointer, so a click that
  // outlives the screen does nothing.
  revive->ReviveButton->on_click.add([self] {
    if (ReviveScreen* s = self.get()) s->OnReviveButtonClick();
  });

  revive->AdReviveButton =
      hud::caption_button(b, "AdReviveButton", {0.5f, 0.5f}, {ReviveScreen::kButtonSpread, 190}, {440, 150},
                          Color::rgb(230, 160, 40), I18N::get_localized_string("[btn_free_revive]"), 40);
  revive->AdReviveButton->on_click.add([self] {
    if (ReviveScreen* s = self.get()) s->OnAdReviveButtonClick();
  });

  revive->QuitButton =
      hud::caption_button(b, "QuitButton", {0.5f, 0.5f}, {0, 350}, {360, 110}, Color::rgb(110, 100, 110),
                          I18N::get_localized_string("[btn_no_thanks]"), 44);
  revive->QuitButton->on_click.add([self] {
    if (ReviveScreen* s = self.get()) s->OnReviveScreenQuitButtonPressed();
  });

  // Built closed: with the page inactive, is_open() stays false until SetReviveMenu() shows it.
  revive->screen = &page->object();
  page->object().set_active(false);
  return revive;
}

}  // namespace vorlash
