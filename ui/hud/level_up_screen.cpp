/*
 * Carries the hero's perk choices through a small state machine: announcement, roulette, choice,
 * and a separate path for the merchant's hidden perk. Announced levels count down to ShowScreen,
 * which waits for a loading room; then the time stop is taken and roll draws an offer, spinning it
 * or, for the angel, opening it to choice at once. A pick goes through choose_perk_release to
 * get_perk, which rolls again while further level-ups are pending and otherwise hides the screen.
 * These steps share the offer (options, option_count), the phase in state_ and the time stop,
 * which hide gives back.
 */
#include "ui/hud/level_up_screen.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/binding.hpp"
#include "engine/core/date_time.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/navigation.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "fmt/format.h"
#include "game/economy_reports.hpp"
#include "game/gi.hpp"
#include "game/menu_screens.hpp"
#include "game/save/persistent_run_data.hpp"
#include "player/player.hpp"
#include "services/ad_manager.hpp"
#include "services/analytics.hpp"
#include "ui/hud/hud.hpp"
#include "ui/hud/level_up_banner.hpp"
#include "ui/hud/perk_icons.hpp"
#include "ui/i18n/i18n.hpp"

namespace vorlash {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

namespace {

// What a perk log holds before its first pick; log_choice overwrites this text instead of
// appending to it.
constexpr const char* kNoPerk = "No Perk Collected";

// The tuning record may bring prices below 0; they are read as 0, and said so once a screen opens.
void warn_about_negative_reroll_prices() {
  const Player_Config& c = GI::config;
  if (c.base_reroll_cost < 0 || c.inc_reroll_cost < 0)
    engine::Log::warningf("Level-up: reroll prices below 0 (base {}, step {}) are read as 0", c.base_reroll_cost,
                          c.inc_reroll_cost);
}

int32_t random_icon() {
  return engine::Random::range(Upgrade_System::kRouletteFirst, Upgrade_System::kRouletteLast + 1);
}

// Sprites are looked up by the perk's name, so a perk number is all the callers pass, whether it
// is a real offer or a random roulette icon.
void set_sprite(ui::Image* image, int32_t perk) {
  if (!image) return;
  std::string_view name = upgrade_name(perk);
  image->sprite.assign(name.data(), name.size());
}

// Moves a button sideways and keeps the height it was built at.
void place_button(ui::Button* b, float x) {
  if (!b) return;
  auto* rt = b->object().get_component<ui::RectTransform>();
  rt->set_anchored_position({x, rt->anchored_position().y});
}

void place_card(const LevelUpScreen::Slot& slot, float x) {
  if (slot.root) slot.root->get_component<ui::RectTransform>()->set_anchored_position({x, LevelUpScreen::kCardsY});
}

// Takes a height above the slot's centre; the canvas counts y downwards, hence the minus.
void place(ui::Image* image, float up) {
  if (image) image->object().get_component<ui::RectTransform>()->set_anchored_position({0, -up});
}

// Both overloads take null, so the shared code can name widgets that one of the two instances was
// built without.
void show(engine::Object* o, bool shown) {
  if (o) o->set_active(shown);
}
void show(ui::Button* b, bool shown) {
  if (b) b->object().set_active(shown);
}

}  // namespace

// --- Opening ---

void LevelUpScreen::ShowScreen(bool angel_offer, bool canReroll, bool canAdReroll) {
  // The angel offers two perks, so the third card goes before the screen appears. The rerolls stay
  // hidden as well until ActivateRerollButtons decides on them.
  show(slots[2].root, !angel_offer);
  show(screen, true);
  show(Reroll_Button, false);
  show(Ad_Reroll_Button, false);
  if (GI::is_loading) {
    state_ = State::Rolling;  // open, waiting for the room
    // The callback may outlive this screen, so it holds a Ref and checks it. Until it runs the
    // state is Rolling without the time stop, which is how update knows that there is nothing to
    // spin yet.
    GI::add_on_finish_load([self = engine::Ref<LevelUpScreen>(this), angel_offer, canReroll, canAdReroll] {
      if (self) self->ShowRoullete(angel_offer, canReroll, canAdReroll);
    });
    return;
  }
  ShowRoullete(angel_offer, canReroll, canAdReroll);
}

// Two levels gained on a closed screen set level_up_times to 2 and give two roulettes in a row. A
// third gained during the first roulette raises the count to 3 without a second announcement.
void LevelUpScreen::announce_level_ups(int32_t count) {
  if (count <= 0) return;
  // More levels while the words still stand, or while a roulette is up, are chosen in turn.
  if (state_ != State::Closed) {
    level_up_times += count;
    return;
  }
  // Assigned, not added: a fresh announcement starts its own count.
  level_up_times = count;
  level_gained_ = true;
  state_ = State::Announcing;
  announce_left_ = kAnnounceSeconds;
  // The slow motion is asked for the same half second that announce_left_ counts down in unscaled
  // time.
  engine::Time::slow_down(kAnnouncePace, static_cast<float>(kAnnounceSeconds));
  if (LevelUpBanner* b = banner.get()) b->show();
}

void LevelUpScreen::step_announcement() {
  // A hero fallen under the words, or a pause over them, holds the roulette back until play goes on.
  Player* hero = Player::current();
  if ((hero && !hero->is_alive()) || (hud && hud->is_paused()) || PauseBolling) return;
  // Counted after the check above, so a hold freezes what is left of the half second instead of
  // letting it run out unseen.
  announce_left_ -= engine::Time::unscaled_delta_time();
  if (announce_left_ > 0) return;
  if (LevelUpBanner* b = banner.get()) b->hide();
  state_ = State::Closed;
  ShowScreen(false, true, true);
}

// Opens the ordinary three-perk roulette at once, without the announcement and without waiting for
// a loading room as ShowScreen does.
void LevelUpScreen::actually_show() {
  show(screen, true);
  ShowRoullete(false, true, true);
}

void LevelUpScreen::ShowRoullete(bool angel_offer, bool canReroll, bool canAdReroll) {
  // Taken before roll, because roll hides the screen when there is nothing to offer and hide gives
  // the stop back. Taken afterwards, it would stay held by a closed screen.
  stop_.take();
  if (Player* p = Player::current()) p->reset_mobile_input();
  // A skip left over from before would otherwise end the new roulette on its first step.
  EndAnimation = false;
  roll(angel_offer, canReroll, canAdReroll);
  update_crystal_text();
  set_hint(-1);
  write_reroll_price();
  warn_about_negative_reroll_prices();
}

// Draws and presents one offer. The opening, both rerolls and the next pending level-up all come
// through here; the time stop is the caller's concern and level_up_times is left alone unless the
// offer is empty.
void LevelUpScreen::roll(bool angel_offer, bool showRerollButton, bool showAdRerollButton) {
  generate_perks(angel_offer);
  if (angel_offer)
    write_titles("[lucky]", "[choose_perk_subtitle]");
  else
    write_titles(level_gained_ ? "[level_up]" : "[starting_perk]", "[choose_perk_subtitle]");
  if (option_count == 0) {
    // Nothing left to offer: the pending level-ups count as taken.
    engine::Log::info("Level-up: no perk left to offer; the level-up is taken as it is");
    level_up_times = 0;
    hide();
    return;
  }
  // Kept for finish_roulette, which shows the rerolls about two seconds later, once the cards have
  // landed.
  show_reroll_ = showRerollButton;
  show_ad_reroll_ = showAdRerollButton;
  // The angel's cards do not spin, so this branch does what finish_roulette does for the others:
  // rerolls, buttons, hint and the Choosing state.
  if (angel_offer) {
    for (int32_t i = 0; i < option_count; ++i) land_slot(i);
    ActivateRerollButtons(showRerollButton, showAdRerollButton);
    for (Slot& s : slots)
      if (s.button) s.button->interactable = true;
    show(BtnEndAnimation, false);
    show(hint ? &hint->object() : nullptr, true);
    show(hint_shadow ? &hint_shadow->object() : nullptr, true);
    state_ = State::Choosing;
    // Forgetting the last focus makes follow_focus write the hint anew, even when the focus stayed
    // on the same card but the perk under it changed.
    hinted_focus_ = nullptr;
    log_offer();
    return;
  }
  start_roulette();
}

// Asks for two or three perks but goes by the count that comes back, which may be smaller. Cards
// beyond that count are hidden and the rest are centred again; a count of 0 is left for roll to
// handle.
void LevelUpScreen::generate_perks(bool angel_offer) {
  angel = angel_offer;
  PerkOffer offer = angel_offer ? Upgrade_System::generate_angel_options(2) : Upgrade_System::generate_perk_options(3);
  option_count = offer.count;
  options = offer.perks;
  // Rerolled offers are counted too, since they are drawn here as well.
  if (option_count > 0) ++offers_shown;
  lay_out_cards(option_count);
  for (int32_t i = 0; i < 3; ++i) {
    Slot& s = slots[static_cast<size_t>(i)];
    bool used = i < option_count;
    show(s.root, used);
    if (!used) continue;
    std::string title = I18N::get_localized_string(Upgrade_System::name(options[static_cast<size_t>(i)]));
    if (s.text) s.text->set_text(title);
    if (s.text_shadow) s.text_shadow->set_text(title);
    set_sprite(s.image, options[static_cast<size_t>(i)]);
  }
}

// --- The roulette ---

void LevelUpScreen::start_roulette() {
  // Each card has two images that travel one amplitude apart, so one enters as the other leaves.
  // The texts are hidden and the border is set to the common colour so that neither gives the perk
  // away.
  for (int32_t i = 0; i < option_count; ++i) {
    Slot& s = slots[static_cast<size_t>(i)];
    set_sprite(s.image_2, random_icon());
    if (s.image_2) s.image_2->object().set_active(true);
    if (s.button) s.button->interactable = false;
    show_slot_texts(i, false);
    if (s.border) s.border->outline_color = perk_frame_color(Rarity::Common);
    landed_[static_cast<size_t>(i)] = false;
    // These heights make the first step count as a pass through the centre. For the first card 1.0
    // s is left, so the decoy's height comes out at -260 and the main image's at 0; both lie below
    // 0.5 with a previous height above -0.5, and both get a random icon.
    up_2_[static_cast<size_t>(i)] = kRollAmplitude;
    up_[static_cast<size_t>(i)] = 0;
  }
  show(BtnEndAnimation, true);
  show(Reroll_Button, false);
  show(Ad_Reroll_Button, false);
  show(hint ? &hint->object() : nullptr, false);
  show(hint_shadow ? &hint_shadow->object() : nullptr, false);
  timer_ = 0;
  first_step_ = true;
  state_ = State::Rolling;
  // Places the images at once, so the screen does not stand for a frame with them where the last
  // roulette left them. This call also uses up first_step_, and the clock runs from the next
  // update.
  step_roulette(0);
}

void LevelUpScreen::step_roulette(float dt) {
  // An application pause or the pause screen stops the clock; the images are then placed at the
  // same heights again.
  bool held = PauseBolling || (hud && hud->is_paused());
  if (!first_step_ && !held) timer_ += dt;
  first_step_ = false;
  // The last card lands at 2.0 s and the choice opens at 2.04 s, a short beat later.
  if (timer_ >= kRollDuration) {
    finish_roulette();
    return;
  }
  // A jump of 2 s takes the clock past the last card's end, so all cards land in this very step.
  // The roulette then finishes on a following one.
  if (EndAnimation) timer_ += 2;
  const float r = kRollAmplitude, f = kRollFrequency;
  for (int32_t i = 0; i < option_count; ++i) {
    auto k = static_cast<size_t>(i);
    Slot& s = slots[k];
    float end = kSlotEnds[k];
    if (timer_ >= end) {
      land_slot(i);
      continue;
    }
    float left = end - timer_;
    // Three passes a second, counted back from the card's end so that it stops exactly on the
    // centre. With 0.25 s left the phase is 0.75, which gives a decoy height of 130; as the time
    // left shrinks, the height falls to -260 and jumps back to 260.
    float phase = left * f;
    float y = (phase - std::floor(phase) - 0.5f) * 2 * r;
    // True as the image passes the centre on its way down: now below 0.5, a step ago still above
    // -0.5. The jump back to the top does not count, since the new height is then far above 0.5.
    if (y < 0.5f && up_2_[k] > -0.5f) set_sprite(s.image_2, random_icon());
    up_2_[k] = y;
    place(s.image_2, y);
    // Half a cycle from the decoy: a decoy at 130 puts the main image at -130, and a decoy at -260
    // puts it at 0. It therefore reaches the centre just as the time left reaches 0.
    float y_main = y > 0 ? y - r : y + r;
    // The main image passes the centre with 2/3 s and 1/3 s left. The limit of 1/3 + 0.1 s picks
    // out the last pass, where it takes the offered perk and carries it round once more to land.
    // The 0.1 s is needed because the pass is noticed slightly before 1/3 s.
    if (y_main < 0.5f && up_[k] > -0.5f)
      set_sprite(s.image, left <= 1 / f + 0.1f ? options[k] : static_cast<Upgrade>(random_icon()));
    up_[k] = y_main;
    place(s.image, y_main);
  }
}

void LevelUpScreen::land_slot(int32_t i) {
  auto k = static_cast<size_t>(i);
  // step_roulette calls this on every step after a card's end, and finish_roulette calls it once
  // more; the flag lets the work happen once per spin.
  if (landed_[k]) return;
  landed_[k] = true;
  Slot& s = slots[k];
  set_sprite(s.image, options[k]);
  place(s.image, 0);
  show_slot_texts(i, true);
  if (s.image_2) {
    s.image_2->object().set_active(false);
    s.image_2->sprite.clear();
  }
  if (s.border) s.border->outline_color = perk_frame_color(Upgrade_System::rarity(options[k]));
}

void LevelUpScreen::finish_roulette() {
  // One long frame can carry the clock from before the first card's end to past 2.04 s, in which
  // case no card has landed yet.
  for (int32_t i = 0; i < option_count; ++i) land_slot(i);
  // An advertisement reroll raises reroll_count without writing the price, so it is brought up to
  // date here.
  write_reroll_price();
  show(hint ? &hint->object() : nullptr, true);
  show(hint_shadow ? &hint_shadow->object() : nullptr, true);
  ActivateRerollButtons(show_reroll_, show_ad_reroll_);
  show(BtnEndAnimation, false);
  for (Slot& s : slots)
    if (s.button) s.button->interactable = true;
  EndAnimation = false;
  state_ = State::Choosing;
  hinted_focus_ = nullptr;  // the hint is written for the focus on the next frame
  log_offer();
}

void LevelUpScreen::log_offer() const {
  std::string names;
  for (int32_t i = 0; i < option_count; ++i) {
    if (i > 0) names += ", ";
    names += upgrade_name(options[static_cast<size_t>(i)]);
  }
  engine::Log::infof("Level-up: {} to choose from: {}", option_count, names);
}

void LevelUpScreen::ActivateRerollButtons(bool canReroll, bool canAdReroll) {
  show(Reroll_Button, canReroll);
  bool ad = false;
  if (canAdReroll) {
    engine::DateTime ready = GI::last_ad_reroll_time.plus_seconds(GI::config.ad_reroll_cooldown);
    // The draw is made each time, so the button's chance stays the configured rate.
    float draw = engine::Random::value();
    ad = engine::DateTime::utc_now() > ready && draw < GI::config.ad_reroll_rate;
  }
  show(Ad_Reroll_Button, ad);
  // A reroll without its advertisement twin stands in the middle.
  place_button(Reroll_Button, ad ? -kRerollSpread : 0);
}

// --- Choosing ---

void LevelUpScreen::clicked_perk_button(int32_t i) {
  // A press only notes the card and the time and shows the hint; the choice is made on release.
  if (state_ != State::Choosing || i < 0 || i >= option_count) return;
  clicked_perk_index = i;
  clicked_perk_time = engine::Time::unscaled_time();
  set_hint(i);
}

// Leaving the card drops the press, so letting go afterwards finds no matching index and chooses
// nothing.
void LevelUpScreen::exited_button() {
  set_hint(-1);
  clicked_perk_index = -1;
}

void LevelUpScreen::choose_perk_release(int32_t i) {
  if (state_ != State::Choosing) return;
  // Pressed at 10.00 s and released at 10.15 s, the card is chosen; released at 10.30 s, it was
  // held to read and the hint is cleared.
  bool quick = engine::Time::unscaled_time() - clicked_perk_time < kClickSeconds;
  if (i != clicked_perk_index || !quick || i < 0 || i >= option_count) {
    set_hint(-1);
    clicked_perk_index = -1;
    return;
  }
  // Forgotten before get_perk, which may put a new offer into the same cards.
  clicked_perk_index = -1;
  Upgrade perk = options[static_cast<size_t>(i)];
  // Logged before get_perk: the starter test must see the perks held before this one, and a
  // following roll resets angel, which picks the log to write to.
  log_choice(perk);
  get_perk(i);
}

void LevelUpScreen::log_choice(Upgrade perk) {
  // The first run perk is the run's starter.
  bool starter = true;
  if (Player* p = Player::current())
    for (int32_t u = Upgrade_System::kFirstOffered; u < Upgrade::COUNT; ++u)
      if (p->run_upgrades[static_cast<size_t>(u)] > 0) starter = false;
  if (starter)
    Analytics::CollectData(AnalyticDataPackage::run_started, AnalyticData::starter_perk, static_cast<int64_t>(perk));
  // Every pick sends what the run collected so far; an empty package sends nothing.
  Analytics::SendCollectedData(AnalyticDataPackage::run_started);
  // The angel's log takes quoted names and the other takes perk numbers, as in "17, ". Each entry
  // brings its own separator, so later picks are simply appended.
  std::string& log = angel ? GI::angel_perks_chosen : GI::perks_chosen;
  std::string pick = angel ? fmt::format("'{}', ", upgrade_name(perk)) : fmt::format("{}, ", static_cast<int>(perk));
  if (log == kNoPerk)
    log = pick;
  else
    log += pick;
}

// Grants the perk and uses up one pending level-up. An index outside the offer grants nothing but
// still uses one up.
void LevelUpScreen::get_perk(int32_t perk_index) {
  // One choice per frame: a second press in the same frame would take a second stack.
  uint64_t frame = engine::Time::frame_count();
  if (frame == chosen_frame_) return;
  chosen_frame_ = frame;
  bool valid = perk_index >= 0 && perk_index < option_count;
  Upgrade perk = valid ? options[static_cast<size_t>(perk_index)] : Upgrade::COUNT;
  if (valid) {
    if (Player* p = Player::current()) p->upgrade(perk);
    ++perks_taken;
  }
  // With 2 pending, the first pick leaves 1 and rolls again, and the second leaves 0 and closes. A
  // starting perk finds 0 here, stays at 0 and closes too. The time stop is held throughout, so
  // play does not move between two roulettes.
  int32_t before = level_up_times;
  level_up_times = std::max(before - 1, 0);
  if (before >= 2) {
    roll(false, true, true);
    return;
  }
  if (valid)
    if (HUD* h = hud.get()) h->StartAnimationSelectedPerk(perk);
  hide();
}

// The common way out for a pick, an empty offer and the merchant. It clears what belongs to one
// opening, so that the next one does not inherit its title, press or notice.
void LevelUpScreen::hide() {
  if (Player* p = Player::current()) p->reset_mobile_input();
  if (LevelUpBanner* b = banner.get()) b->hide();
  show(screen, false);
  // The angel and the merchant hide the third card; it is put back here.
  show(slots[2].root, true);
  state_ = State::Closed;
  level_gained_ = false;
  clicked_perk_index = -1;
  notice_left_ = 0;
  show(notice ? &notice->object() : nullptr, false);
  show(notice_shadow ? &notice_shadow->object() : nullptr, false);
  stop_.give_back();
}

// A screen destroyed while open would otherwise leave play standing still.
void LevelUpScreen::on_destroy() { stop_.give_back(); }

// --- Rerolls ---

int32_t LevelUpScreen::reroll_price() const {
  const Player_Config& c = GI::config;
  // With a base of 50, a step of 25 and 3 rerolls so far the price is 50 + 25 * 3 = 125. The sum
  // is made in 64 bits and capped, so a large count cannot wrap round to a negative price.
  int64_t p = int64_t{std::max(c.base_reroll_cost, 0)} +
              int64_t{std::max(c.inc_reroll_cost, 0)} * std::max<int64_t>(GI::persistentRunData.reroll_count, 0);
  return static_cast<int32_t>(std::min<int64_t>(p, std::numeric_limits<int32_t>::max()));
}

void LevelUpScreen::reroll() {
  if (state_ != State::Choosing) return;
  int32_t price = reroll_price();
  // A short purse changes nothing on the offer: the state stays Choosing, and the notice is shown
  // when the shop does not open.
  if (GI::crystals < price) {
    engine::Log::infof("Level-up: a reroll costs {} crystals, the purse holds {}", price, GI::crystals);
    if (!engine::Bound<MenuScreens>::get().open_shop()) show_notice(kNotEnoughCrystals);
    return;
  }
  engine::Log::infof("Level-up: rerolled for {} crystals of {}", price, GI::crystals);
  // Reported before the purse is charged, so the report carries the balance from before the
  // purchase and the price as a negative amount.
  report_virtual_transaction(kCrystalsCurrency, GI::crystals, -int64_t{price}, "RerollChoosePerk");
  GI::crystals -= price;
  // Raised before the texts are written, so the button already shows the next price. The pending
  // level-ups are not touched: a reroll replaces an offer and does not use one up.
  GI::persistentRunData.reroll_count += 1;
  update_crystal_text();
  roll(false, true, true);
}

void LevelUpScreen::ad_reroll() {
  if (state_ != State::Choosing) return;
  // The cooldown starts at the press, not at the reward.
  GI::last_ad_reroll_time = engine::DateTime::utc_now();
  AdManager::PlayRewardedVideo("Perk Ad Reroll", [self = engine::Ref<LevelUpScreen>(this)] {
    if (!self) return;
    GI::persistentRunData.reroll_count += 1;
    // The roulette's clock stands while the HUD is paused, so a pause left from the advertisement
    // is lifted before the new roll.
    if (HUD* h = self->hud.get(); h && h->is_paused()) h->PauseGame(false);
    self->roll(false, true, true);
  });
}

void LevelUpScreen::write_reroll_price() {
  // The price lies between 0 and the largest int32_t, ten digits at most, so the buffer holds it.
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, reroll_price());
  (void)ec;
  price_.assign(digits, end);
  if (reroll_text) reroll_text->set_text(price_);
  if (reroll_text_shadow) reroll_text_shadow->set_text(price_);
  // A price the purse cannot pay is dimmed, the gem with it.
  const bool affordable = reroll_affordable();
  const engine::Color dim = Color::rgb(120, 130, 150);
  if (reroll_text) reroll_text->color = affordable ? price_color : dim;
  if (reroll_gem) reroll_gem->color = affordable ? gem_color : dim.with_alpha(0.6f);
}

// Ends by writing the price as well, because whether it is dimmed depends on the purse.
void LevelUpScreen::update_crystal_text() {
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, GI::crystals);
  (void)ec;
  std::string_view v(digits, static_cast<size_t>(end - digits));
  if (crystal) crystal->set_text(v);
  if (crystal_shadow) crystal_shadow->set_text(v);
  write_reroll_price();
}

// --- Merchant ---

void LevelUpScreen::ShowMerchantScreen() {
  stop_.take();
  if (Player* p = Player::current()) p->reset_mobile_input();
  state_ = State::Merchant;
  // Zero means that nothing has been revealed; merchant_continue refuses until the reward sets a
  // count.
  option_count = 0;
  show(screen, true);
  show(slots[0].root, false);
  show(slots[2].root, false);
  // The merchant uses the middle card alone, with question marks and a placeholder where the perk
  // will appear.
  Slot& middle = slots[1];
  show(middle.root, true);
  place_card(middle, 0);
  write_titles("[merchant_title]", "[ad_perk_subtitle]");
  if (middle.text) middle.text->set_text("?????");
  if (middle.text_shadow) middle.text_shadow->set_text("?????");
  show_slot_texts(1, true);
  show(merchantScreen, true);
  show(middle.image ? &middle.image->object() : nullptr, false);
  show(middle.image_2 ? &middle.image_2->object() : nullptr, false);
  show(perkMerchantPlaceholder, true);
  show(adButton, true);
  show(skipButton, true);
  show(continueButton, false);
  if (middle.border) middle.border->outline_color = perk_frame_color(Rarity::Common);
  set_hint(-1);
  update_crystal_text();  // the balance beside its gem, as on the level-up screen
}

void LevelUpScreen::on_watch_add_button_pressed() {
  if (state_ != State::Merchant) return;
  AdManager::PlayRewardedVideo("Ad Merchant Encounter", [self = engine::Ref<LevelUpScreen>(this)] {
    // The reward can arrive after the player has closed this screen, so the state is checked again
    // and a late reward is dropped.
    if (!self || self->state_ != State::Merchant) return;
    PerkOffer offer = Upgrade_System::generate_perk_options(3);
    self->options = offer.perks;
    self->option_count = offer.count;
    if (offer.count == 0) return;
    // The revealed perk is the offer's last: the third when there are three.
    Upgrade revealed = offer.perks[static_cast<size_t>(offer.count - 1)];
    // Copied to the third place because merchant_continue reads it there. With a single perk on
    // offer, it moves from place 0 to place 2.
    self->options[2] = revealed;
    Slot& middle = self->slots[1];
    std::string title = I18N::get_localized_string(Upgrade_System::name(revealed));
    if (middle.text) middle.text->set_text(title);
    if (middle.text_shadow) middle.text_shadow->set_text(title);
    set_sprite(middle.image, revealed);
    show(middle.image ? &middle.image->object() : nullptr, true);
    place(middle.image, 0);
    if (middle.border) middle.border->outline_color = perk_frame_color(Upgrade_System::rarity(revealed));
    show(self->perkMerchantPlaceholder, false);
    show(self->adButton, false);
    show(self->skipButton, false);
    show(self->continueButton, true);
  });
}

// Grants the perk directly, not through get_perk, so pending level-ups are not counted down and no
// new roulette starts.
void LevelUpScreen::merchant_continue() {
  if (state_ != State::Merchant || option_count == 0) return;
  Upgrade perk = options[2];
  if (Player* p = Player::current()) p->upgrade(perk);
  ++perks_taken;
  if (HUD* h = hud.get()) h->StartAnimationSelectedPerk(perk);
  show(merchantScreen, false);
  hide();
}

// --- Per frame ---

void LevelUpScreen::set_hint(int32_t option) {
  // An index outside the offer, such as -1, leaves this empty and so clears the hint.
  std::string text;
  if (option >= 0 && option < option_count)
    text = I18N::get_localized_string(Upgrade_System::hint(options[static_cast<size_t>(option)]));
  if (hint) hint->set_text(text);
  if (hint_shadow) hint_shadow->set_text(text);
}

// Three cards stand at -500, 0 and 500, two at -250 and 250, and one at 0.
void LevelUpScreen::lay_out_cards(int32_t count) {
  for (int32_t i = 0; i < std::min(count, 3); ++i)
    place_card(slots[static_cast<size_t>(i)],
               (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * kCardSpacing);
}

void LevelUpScreen::write_titles(const char* title_key, const char* subtitle_key) {
  std::string words = I18N::get_localized_string(title_key);
  if (title) title->set_text(words);
  if (title_shadow) title_shadow->set_text(words);
  if (subtitle) subtitle->set_text(I18N::get_localized_string(subtitle_key));
}

void LevelUpScreen::show_slot_texts(int32_t i, bool shown) {
  Slot& s = slots[static_cast<size_t>(i)];
  show(s.text ? &s.text->object() : nullptr, shown);
  show(s.text_shadow ? &s.text_shadow->object() : nullptr, shown);
}

bool LevelUpScreen::reroll_affordable() const { return GI::crystals >= reroll_price(); }

// Looks at the offered cards only, so a focus on a reroll button gives -1 and the hint goes blank.
int32_t LevelUpScreen::focused() const {
  const ui::Button* f = ui::Navigation::focused();
  for (int32_t k = 0; k < option_count; ++k)
    if (f && slots[static_cast<size_t>(k)].button == f) return k;
  return -1;
}

void LevelUpScreen::follow_focus() {
  // Whatever moved the focus (keys, pad, a press), the hint tells of the card it is on now.
  const ui::Button* f = ui::Navigation::focused();
  // Writing on a change alone lets a hint shown by a press stand until the focus moves.
  if (f == hinted_focus_) return;
  hinted_focus_ = f;
  set_hint(focused());
}

void LevelUpScreen::show_notice(std::string_view text) {
  if (notice) notice->set_text(text);
  if (notice_shadow) notice_shadow->set_text(text);
  show(notice ? &notice->object() : nullptr, true);
  show(notice_shadow ? &notice_shadow->object() : nullptr, true);
  // Asking again while the notice stands starts its time over.
  notice_left_ = kNoticeSeconds;
}

bool LevelUpScreen::notice_shown() const { return notice && notice->object().active_self(); }

void LevelUpScreen::step_notice() {
  if (notice_left_ <= 0) return;
  notice_left_ -= engine::Time::unscaled_delta_time();
  if (notice_left_ > 0) return;
  show(notice ? &notice->object() : nullptr, false);
  show(notice_shadow ? &notice_shadow->object() : nullptr, false);
}

void LevelUpScreen::update() {
  if (state_ == State::Closed || merchant) return;
  // Handled before the check below, because the screen itself is still hidden during the
  // announcement.
  if (state_ == State::Announcing) return step_announcement();
  if (screen && !screen->active_self()) return;
  if (state_ == State::Rolling && !stop_.held()) return;  // opened during loading, not yet rolled
  step_notice();
  if (state_ == State::Choosing) follow_focus();
  if (state_ == State::Rolling) step_roulette(engine::Time::unscaled_delta_time());
}

}  // namespace vorlash
