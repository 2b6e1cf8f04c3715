/*
 * Shows one ad at a time over the rest of the interface and tells a listener when it is closed.
 * open() stores the showing and resets the clock, update() advances it, and show_state() turns
 * elapsed time into the button, captions and bar. A rewarded ad can be left at any time but counts
 * as watched only at its end; an interstitial locks its button until its delay has passed. The
 * widgets are built once, hidden, on the first request and reused for later ads.
 */
#include "ui/ads/house_ad_screen.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/time.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace vorlash {

namespace ui = engine::ui;
using engine::Color;

namespace {

// Above the menus, the HUD and the loading screen; the no-saving notice stays readable above it.
constexpr int kAdCanvasOrder = 1050;

}  // namespace

// The page's active flag is the only record of being open, so there is no second flag to keep in
// step.
bool HouseAdScreen::is_open() const {
  const engine::Object* s = screen.get();
  return s && s->active_self();
}

bool HouseAdScreen::open(const AdShowing& showing, AdScreenListener& listener) {
  // Refuses before touching anything, so the running ad keeps its listener and clock.
  if (is_open()) return false;
  showing_ = showing;
  listener_ = &listener;
  elapsed_ = 0;
  // The countdown is never negative, so -1 forces show_state to write the captions for the new ad.
  shown_seconds_ = -1;
  shown_done_ = false;
  const AdCreative& creative = creative_for(showing.creative);
  // Stored as a pointer; it stays valid because the creatives live in a list kept for the whole
  // run.
  artwork->creative = &creative;
  artwork->time = 0;
  headline.set(creative.headline);
  tagline.set(creative.tagline);
  badge.set(showing.format == AdFormat::Rewarded ? "AD  ·  WATCH TO EARN YOUR REWARD" : "AD");
  if (engine::Object* bar = progress.get()) bar->set_active(showing.format == AdFormat::Rewarded);
  if (engine::Object* s = screen.get()) s->set_active(true);
  show_state();
  return true;
}

// Always false for an interstitial, so its listener is told false.
bool HouseAdScreen::watched_to_end() const {
  return showing_.format == AdFormat::Rewarded && elapsed_ >= showing_.video_seconds;
}

// Also guards close(): a call that comes too early, or a second one after closing, does nothing.
bool HouseAdScreen::closable() const {
  return is_open() && (showing_.format == AdFormat::Rewarded || elapsed_ >= showing_.closable_after);
}

void HouseAdScreen::close() {
  if (!closable()) return;
  // Read before the listener runs, because a new open() from there resets the showing and the
  // clock.
  const bool watched = watched_to_end();
  // Cleared before the call, so a listener set by a nested open() is not wiped afterwards.
  AdScreenListener* listener = std::exchange(listener_, nullptr);
  if (engine::Object* s = screen.get()) s->set_active(false);
  // After the screen is gone: the listener may open the next ad at once.
  if (listener) listener->ad_closed(watched);
}

// Runs on opening and on every update. The button and bar are set each time, but the texts only
// when the displayed second or the finished state changes.
void HouseAdScreen::show_state() {
  if (showing_.format == AdFormat::Interstitial) {
    const float left = showing_.closable_after - elapsed_;
    close_button->interactable = left <= 0;
    // Rounds up, so the count reaches 0 only when the button unlocks: with a delay of 5, 4.2
    // elapsed shows 1 and 5.0 shows the close caption.
    const int seconds = static_cast<int>(std::ceil(std::max(left, 0.f)));
    if (seconds == shown_seconds_) return;
    shown_seconds_ = seconds;
    close_caption.set(seconds > 0 ? fmt::format("{}", seconds) : std::string("CLOSE  X"));
    return;
  }
  close_button->interactable = true;
  const float left = showing_.video_seconds - elapsed_;
  if (progress_bar)
    progress_bar->fill_amount = std::clamp(elapsed_ / std::max(showing_.video_seconds, 0.01f), 0.f, 1.f);
  const int seconds = static_cast<int>(std::ceil(std::max(left, 0.f)));
  if (seconds == shown_seconds_ && shown_done_ == (left <= 0)) return;
  shown_seconds_ = seconds;
  shown_done_ = left <= 0;
  progress_text.set(shown_done_ ? std::string("Reward earned!") : fmt::format("Reward in {} s", seconds));
  close_caption.set(shown_done_ ? "CLAIM REWARD" : "SKIP");
}

void HouseAdScreen::update() {
  if (!is_open()) return;
  // Unscaled time keeps the ad running while game time is slowed or stopped.
  const float dt = engine::Time::unscaled_delta_time();
  elapsed_ += dt;
  artwork->time += dt;
  show_state();
}

// Builds the whole widget tree and returns it closed. The root is kept across scene loads, so one
// screen serves the entire run.
HouseAdScreen* build_house_ad_screen() {
  engine::Object* root = engine::create_object("house_ad_screen");
  engine::dont_destroy_on_load(root);
  root->add_component<ui::Canvas>()->sort_order = kAdCanvasOrder;
  auto* ad = root->add_component<HouseAdScreen>();
  // The click handler holds this reference instead of a raw pointer and checks it before use, in
  // case the component is gone.
  engine::Ref<HouseAdScreen> self(ad);

  // Only this child is switched on and off; the root carrying the component stays active.
  ui::RectTransform* page = ui::create_ui_object("screen", &root->transform(), ui::RectLayout::stretch());
  hud::panel(page, Color::rgb(10, 8, 16, 250));
  engine::Transform* p = &page->transform();

  ui::RectTransform* art = ui::create_ui_object("artwork", p, ui::RectLayout::at({0.5f, 0.5f}, {0, -80}, {1320, 620}));
  ad->artwork = art->object().add_component<AdArtwork>();

  ui::RectTransform* corner =
      ui::create_ui_object("badge_corner", p, ui::RectLayout::at({0, 0}, {60, 40}, {900, 60}, {0, 0}));
  ad->badge = hud::shadow_label(&corner->transform(), "badge", {0, 0}, 40, Color::rgb(255, 220, 120), "AD", 900);
  ad->badge.text->h_align = ad->badge.shadow->h_align = engine::TextAlign::Start;
  ad->headline = hud::shadow_label(p, "headline", {0, 300}, 84, Color::white(), "", 1700);
  ad->tagline = hud::shadow_label(p, "tagline", {0, 375}, 44, Color::rgb(210, 210, 230), "", 1700);

  ui::RectTransform* bar = ui::create_ui_object("progress", p, ui::RectLayout::at({0.5f, 0.5f}, {0, 445}, {1200, 34}));
  hud::panel(bar, Color::rgb(50, 46, 70), 12)->blocks_pointers = false;
  ui::RectTransform* fill = ui::create_ui_object("fill", &bar->transform(), ui::RectLayout::stretch(4));
  ad->progress_bar = hud::panel(fill, Color::rgb(250, 200, 80), 10);
  // show_state moves the bar by setting fill_amount between 0 and 1.
  ad->progress_bar->fill_method = ui::FillMethod::Horizontal;
  ad->progress_bar->blocks_pointers = false;
  ad->progress_text = hud::shadow_label(&bar->transform(), "progress_text", {0, 48}, 36, Color::white(), "", 800);
  ad->progress = &bar->object();

  ad->close_button =
      hud::caption_button(p, "close_button", {1, 0}, {-200, 90}, {300, 110}, Color::rgb(70, 64, 90), "CLOSE", 44);
  // The caption and its shadow change together.
  for (engine::Transform* child : ad->close_button->transform().children()) {
    // The two texts are found by object name among the button's children; under other names they
    // would not be linked to close_caption.
    auto* text = child->object().get_component<ui::Text>();
    if (child->object().name == "caption") ad->close_caption.text = text;
    if (child->object().name == "caption_shadow") ad->close_caption.shadow = text;
  }
  ad->close_button->on_click.add([self] {
    if (HouseAdScreen* s = self.get()) s->close();
  });

  ad->screen = &page->object();
  // Hidden from the start, so is_open() is false until the first open().
  page->object().set_active(false);
  return ad;
}

// Builds the screen on first use. The result is false when an ad is already showing, and the new
// listener is then not kept.
bool HouseAdScreens::open(const AdShowing& showing, AdScreenListener& listener) {
  if (!screen_) screen_ = build_house_ad_screen();
  return screen_->open(showing, listener);
}

// Asking before any ad was requested gives false and builds nothing.
bool HouseAdScreens::is_open() const { return screen_ && screen_->is_open(); }

}  // namespace vorlash
