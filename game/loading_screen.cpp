/*
 * Drives the loading bar from the count of open brackets and builds the screen it is drawn on.
 * Each frame update moves progress, finishes the load once it reaches 1, then copies the value to
 * the bar and both labels. The count decides the pace: while it is above zero progress cannot
 * reach 1, so closing the last bracket is what lets the screen end.
 */
#include "game/loading_screen.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/assets/asset_store.hpp"
#include "engine/core/time.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/gi.hpp"
#include "services/attribution_events.hpp"
#include "services/session_start_data.hpp"

namespace vorlash {

void LoadingScreen::awake() {
  // Unloading unused assets is the engine's job; ours keeps nothing unreferenced.
  GI::set_loading(true);
  // From here on show_loading_screen finds a screen and spawns no second one.
  GI::loading_screen = this;
  // The screen has to outlast the change of scene it covers.
  engine::dont_destroy_on_load(&object());
}

void LoadingScreen::update() {
  const float dt = engine::Time::delta_time();
  // Reaches 0.9 after about 9 seconds. The subtraction below then leaves dt/10 - dt/12 = dt/60, so
  // the way from 0.9 to 0.98 takes about 4.8 seconds more.
  progress += dt / 10;
  bool hold = false;
  if (GI::loading_count != 0) {
    if (progress > 0.98f) {
      // Also catches a long frame: from 0.95 a dt of 1 would give 1.05 and end the load with a
      // bracket still open.
      progress = 0.98f;
      hold = true;
    } else if (progress > 0.9f) {
      progress -= dt / 12;
    }
  } else {
    // Grows with progress itself: at 0.5 and a dt of 0.02 it adds about 0.04, against 0.002 from
    // the steady step, which is what gets it moving from 0.
    progress += dt * progress * 4;
  }
  if (!hold && progress >= 1) {
    if (GI::first_load_of_this_instance) {
      // Cleared at once, so later loading screens skip the session start reports.
      GI::first_load_of_this_instance = false;
      if (GI::analytics_session_start) GI::analytics_session_start->calculate_first_load_duration();
      if (AttributionEvents* events = GI::attribution_events.get())
        engine::start_routine(events, events->initialize_session_start());
    }
    // The waiting callbacks run inside this call, before the screen is told to go.
    GI::set_loading(false);
    engine::destroy(&object());
  }
  show_progress();
}

void LoadingScreen::show_progress() {
  // The last frame can overshoot 1; the label never reads more than 100%.
  const float shown = std::min(progress, 1.f);
  if (slider) slider->set_value(shown);
  // Writes into the member buffer without a terminator, hence the view with an explicit length.
  // The cast cuts the fraction off: 0.756 shows as 75%.
  auto end = fmt::format_to_n(label_.data(), label_.size(), "{}%", static_cast<int>(shown * 100)).out;
  std::string_view text(label_.data(), static_cast<size_t>(end - label_.data()));
  if (loading_text) loading_text->set_text(text);
  if (loading_text_shadow) loading_text_shadow->set_text(text);
}

namespace {

using engine::Color;
using engine::ui::create_label;
using engine::ui::create_ui_object;
using engine::ui::RectLayout;

engine::Object* build_loading_screen(engine::Vec3 position, engine::Transform* parent) {
  engine::Object* root = engine::create_object("loading_screen", parent);
  root->transform().set_position(position);
  root->add_component<engine::ui::Canvas>()->sort_order = 1000;  // above the HUD and the menus
  engine::Transform* screen = &root->transform();

  auto* panel = create_ui_object("panel", screen, RectLayout::stretch());
  panel->object().add_component<engine::ui::Panel>()->color = Color::rgb(18, 16, 30);

  create_label(&panel->transform(), "title_shadow", {6, -194}, 140, Color::rgb(0, 0, 0), "VORLASH", 900);
  create_label(&panel->transform(), "title", {0, -200}, 140, Color::rgb(250, 200, 90), "VORLASH", 900);

  auto* bar = create_ui_object("slider", &panel->transform(), RectLayout::at({0.5f, 0.5f}, {0, 160}, {1100, 56}));
  auto* track = bar->object().add_component<engine::ui::Image>();
  track->color = Color::rgb(50, 46, 70);
  track->corner_radius = 12;
  track->blocks_pointers = false;
  auto* fill = create_ui_object("fill", &bar->transform(), RectLayout::stretch(6));
  auto* fill_image = fill->object().add_component<engine::ui::Image>();
  fill_image->color = Color::rgb(120, 210, 110);
  fill_image->corner_radius = 8;
  fill_image->blocks_pointers = false;
  auto* slider = bar->object().add_component<engine::ui::Slider>();
  slider->fill_rect = fill;
  slider->interactable = false;

  auto* shadow = create_label(&panel->transform(), "loading_text_shadow", {4, 264}, 64, Color::rgb(0, 0, 0), "0%", 900);
  auto* label = create_label(&panel->transform(), "loading_text", {0, 260}, 64, Color::white(), "0%", 900);

  auto* screen_component = root->add_component<LoadingScreen>();
  // These are the handles show_progress writes to; it skips any that is null.
  screen_component->slider = slider;
  screen_component->loading_text = label;
  screen_component->loading_text_shadow = shadow;
  return root;
}

}  // namespace

void register_loading_screen_template() {
  // The name must match the one show_loading_screen spawns.
  engine::AssetStore::instance().register_template("loading_screen", build_loading_screen);
}

}  // namespace vorlash
