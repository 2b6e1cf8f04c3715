/*
 * Runs a tutorial room from a table of tests. All the panels are built hidden with the scene, and
 * the first update that finds the room loaded and a hero present picks the opening state from the
 * room's number. After that, each frame refits the hint to the input device and then tries the
 * current state's row in kSteps; a row that passes swaps the panels and reports the state just
 * left. A state that ends at the exit has no row, so the next room's set-up reports it. The guide
 * registers itself as the current one at set-up, which is how the report finds it.
 */
#include "ui/menu/tutorial.hpp"

#include <limits>
#include <string>

#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/navigation.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/safe_area.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"
#include "game/world_services.hpp"
#include "player/player.hpp"
#include "services/analytics.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/menu/animation_tween.hpp"
#include "ui/menu/tutorial_hints.hpp"

namespace vorlash {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

// The lowest int rather than -1, because -1 is itself sent as a step when the first room opens.
constexpr int kNoStep = std::numeric_limits<int>::min();

// One load under way is enough to hold the guide back. The world system may not exist yet, so it
// is checked before its count is read.
bool room_loading() {
  return GI::is_loading || GI::loading_count > 0 || (GI::world_system && GI::world_system->loading_addressables > 0);
}

// Tests a place, not the input: it passes once the hero stands right of the world's x = 0, however
// he got there.
bool moved_right(const Player& p) { return p.transform().position().x > 0; }
bool going_up(const Player& p) { return p.dp.y > 0; }
// Above the step and over the ledge's edge: where only a double jump goes on.
bool high_on_the_mountain(const Player& p) {
  const engine::Vec3 at = p.transform().position();
  return at.y > 4.45f && at.x > 3.29f;
}
bool one_enemy_left(const Player&) { return GI::level.enemys.size() == 1; }
// An empty enemy list counts as cleared only once loading is over; before that it may merely not
// be filled yet.
bool room_cleared(const Player&) { return !room_loading() && GI::level.enemys.empty(); }

// One edge of the state machine. No state has more than one row as `from`, so the order of the
// rows does not decide which edge is taken.
struct Step {
  Tutorial_State from;
  bool (*test)(const Player&);
  Tutorial_State to;
  int analytics_step;   // sent before the panel changes; kNoStep for none
  bool point_at_stick;  // the joystick's pointer comes up with the new panel
  // Reported for `from`, the state being completed, not for the one that opens.
  const char* number;   // of the onboarding step
};

// Tested every frame while the room is up. The states not listed wait for the exit (or, at the
// start, for the start button).
constexpr Step kSteps[] = {
    {Tutorial_State::MOVE, moved_right, Tutorial_State::GO_TO_EXIT, kNoStep, false, "2"},
    {Tutorial_State::JUMP, going_up, Tutorial_State::HOLD_JUMP, kNoStep, false, "1"},
    {Tutorial_State::HOLD_JUMP, high_on_the_mountain, Tutorial_State::DOUBLE_JUMP, 4, false, "2"},
    {Tutorial_State::SHOOT, one_enemy_left, Tutorial_State::PORTAL_OPEN, kNoStep, false, "1"},
    {Tutorial_State::UP_PLATFORM, room_cleared, Tutorial_State::FALL_PLATFORM, 5, true, "1"},
};

engine::Ref<Tutorial>& current_guide() {
  static engine::Ref<Tutorial> guide;
  return guide;
}

void set_active(const engine::ObjectRef& ref, bool active) {
  if (engine::Object* o = ref.get()) o->set_active(active);
}

// Gives [left, top, right, bottom], or JSON null when the object is missing, has no rectangle, or
// is hidden by itself or by a parent.
nlohmann::ordered_json rect_of(const engine::Object* o) {
  const auto* rt = o ? o->get_component<ui::RectTransform>() : nullptr;
  if (!rt || !o->active_in_hierarchy()) return nullptr;
  const engine::Rect r = rt->screen_rect();
  return {r.min.x, r.min.y, r.max.x, r.max.y};
}

// The rig's pointers are plain marks; in the tutorial they are the menu's arrow, bobbing over the
// control so that the eye finds it.
void dress_pointer(engine::Object& pointer) {
  // The child doubles as the sign that this pointer is already dressed, so pointing with it again
  // adds no second arrow or tween.
  if (pointer.transform().find_child("pointer_look")) return;
  if (auto* mark = pointer.get_component<ui::Text>()) mark->set_text("");
  const Vec2 at{0, -40};
  ui::RectTransform* rt =
      ui::create_ui_object("pointer_look", &pointer.transform(), ui::RectLayout::at({0.5f, 0.5f}, at, {84, 108}));
  auto* image = rt->object().add_component<ui::Image>();
  image->sprite = "hint_arrow";
  // The arrow hangs over a control the player is being told to press, so it must let the press
  // through.
  image->blocks_pointers = false;
  auto* tween = rt->object().add_component<AnimationTween>();
  tween->executeOnStart = true;
  tween->loop = true;
  tween->duration = 0.6f;
  tween->updatePosition = true;
  // The tween's target is 24 units above the resting place: -40 - 24 = -64. Only the y axis takes
  // part.
  tween->position.desiredVector = {at.x, at.y - 24, 0};
  tween->position.xAxisActive = tween->position.zAxisActive = false;
  tween->position.yAxis = engine::Curve::ease_in_out();
}

const char* device_name(ui::InputKind device) {
  switch (device) {
    case ui::InputKind::Keys: return "keys";
    case ui::InputKind::Pad: return "pad";
    case ui::InputKind::Touch: break;
  }
  return "touch";
}

}  // namespace

Tutorial* Tutorial::current() { return current_guide().get(); }

// Nothing runs while the room loads or before there is a hero. The set-up takes a whole frame to
// itself: outside the tutorial it destroys this object, so no test may follow it in the same call.
void Tutorial::update() {
  if (room_loading()) return;
  Player* player = Player::current();
  if (!init) {
    if (!player) return;
    init = true;
    init_proc();
    return;
  }
  fit_to_device();
  if (player) run_test(*player);
}

void Tutorial::init_proc() {
  current_guide() = this;
  room_ = tutorial_room_number();
  Player* player = Player::current();
  const auto& rooms = tutorial_rooms();
  switch (room_) {
    case 1:
      Analytics::SendTutorialStep(-1);
      engine::Log::info("Tutorial Start");
      state = Tutorial_State::TUTORIAL_START;
      show_panel(state);
      if (player && player->jump_button) {
        // Remembered so that on_destroy can bring the button back. It stays hidden for the whole
        // first room, not just for the start panel.
        hidden_button = player->jump_button;
        player->jump_button->set_active(false);
      }
      break;
    case 2:
      Analytics::SendTutorialStep(1);
      state = Tutorial_State::JUMP;
      show_panel(state);
      point_with(player ? player->button_arrow : nullptr);
      // Room 1's last state ends by walking through the exit, which no row of kSteps tests;
      // arriving here is the proof that it was done. `rooms` counts from zero, so rooms[0] is room
      // 1. Rooms 3 and 4 do the same for the room before them.
      report_onboarding_step(rooms[0].name, Tutorial_State::GO_TO_EXIT, "3");
      break;
    case 3:
      Analytics::SendTutorialStep(2);
      state = Tutorial_State::SHOOT;
      show_panel(state);
      report_onboarding_step(rooms[1].name, Tutorial_State::DOUBLE_JUMP, "3");
      break;
    case 4:
      Analytics::SendTutorialStep(3);
      state = Tutorial_State::UP_PLATFORM;
      show_panel(state);
      report_onboarding_step(rooms[2].name, Tutorial_State::PORTAL_OPEN, "2");
      break;
    // Any other number means the room is not a tutorial room: the guide gives up its place as the
    // current one, then removes itself.
    default:
      current_guide() = {};
      engine::destroy(&object());
      return;
  }
  engine::Log::infof("Tutorial: room {} opens on {}", room_, tutorial_state_name(state));
}

void Tutorial::clicked_start_tut() {
  if (state != Tutorial_State::TUTORIAL_START || room_ != 1) return;  // one press starts it once
  hide_panel(state);
  state = Tutorial_State::MOVE;
  Player* player = Player::current();
  point_with(player ? player->joystick_arrow : nullptr);
  show_panel(state);
  report_onboarding_step(tutorial_rooms()[0].name, Tutorial_State::TUTORIAL_START, "1");
  engine::Log::info("Tutorial: MOVE");
}

void Tutorial::run_test(const Player& player) {
  for (const Step& step : kSteps) {
    if (step.from != state || !step.test(player)) continue;
    if (step.analytics_step != kNoStep) Analytics::SendTutorialStep(step.analytics_step);
    if (step.point_at_stick) point_with(player.joystick_arrow);
    advance(step.to, step.number);
    // Stops after one step, since advance has changed `state`. Without the return, the loop would
    // go on to the next rows with the new state: after JUMP passes, the HOLD_JUMP row right below
    // would be tested in the same frame, and two panels could go by at once.
    return;
  }
}

void Tutorial::advance(Tutorial_State next, const char* step_number) {
  // Kept aside because `state` is overwritten before the finished step is reported.
  const Tutorial_State done = state;
  hide_panel(done);
  state = next;
  show_panel(next);
  // Rooms are numbered from 1 and the table from 0, so room 3 reads entry 2. The guard keeps room
  // 0 from becoming a huge index through the cast to size_t.
  if (room_ >= 1) report_onboarding_step(tutorial_rooms()[static_cast<size_t>(room_ - 1)].name, done, step_number);
  engine::Log::infof("Tutorial: {}", tutorial_state_name(next));
}

// The pointer and the jump button are not the guide's own objects, so they are put back as they
// were. The current guide is cleared only if it is still this one; a newer guide that has
// registered meanwhile keeps its place.
void Tutorial::on_destroy() {
  if (engine::Object* a = arrow.get()) a->set_active(false);
  if (engine::Object* b = hidden_button.get()) b->set_active(true);
  if (current_guide().get() == this) current_guide() = {};
}

// Shows one pointer at a time. The earlier one is hidden unless it is the same object, and null is
// a valid argument that leaves no pointer on screen.
void Tutorial::point_with(engine::Object* pointer) {
  if (engine::Object* before = arrow.get(); before && before != pointer) before->set_active(false);
  arrow = pointer;
  if (!pointer) return;
  dress_pointer(*pointer);
  pointer->set_active(true);
}

// The text is written before the panel turns active, because the labels are built empty. Taking
// the device here also keeps fit_to_device from rewriting the same hint on the next frame.
void Tutorial::show_panel(Tutorial_State s) {
  device_ = ui::TouchControls::last_input();
  write_hint(s);
  set_active(objs[static_cast<size_t>(s)], true);
  if (s == Tutorial_State::TUTORIAL_START && start_button_) ui::Navigation::focus(start_button_);
}

void Tutorial::hide_panel(Tutorial_State s) { set_active(objs[static_cast<size_t>(s)], false); }

// Rewrites the hint only when the device has changed since the last writing; the state and the
// panel stay as they are.
void Tutorial::fit_to_device() {
  if (ui::TouchControls::last_input() == device_) return;
  device_ = ui::TouchControls::last_input();
  write_hint(state);
  engine::Log::infof("Tutorial: the hint speaks to the {} now", device_name(device_));
}

// Both lines are set each time, so nothing of the former device's text remains. The second is
// non-empty for the start panel alone.
void Tutorial::write_hint(Tutorial_State s) {
  const TutorialHint hint = tutorial_hint(s, device_);
  const PanelTexts& panel = texts_[static_cast<size_t>(s)];
  panel.first.set(hint.first);
  panel.second.set(hint.second);
}

// Takes the first panel that is itself active, and adds the line break only when there is a second
// line.
std::string Tutorial::shown_text() const {
  for (size_t i = 0; i < objs.size(); ++i) {
    const engine::Object* o = objs[i].get();
    if (!o || !o->active_self()) continue;
    const std::string& second = texts_[i].second.get();
    return texts_[i].first.get() + (second.empty() ? "" : "\n" + second);
  }
  return {};
}

Tutorial* build_room_tutorial() {
  engine::Object* root = engine::create_object("tutorial");
  auto* guide = root->add_component<Tutorial>();
  engine::Object* canvas_obj = engine::create_object("tutorial_panels", &root->transform());
  auto* canvas = canvas_obj->add_component<ui::Canvas>();
  canvas->sort_order = 9;  // over the touch controls, under the HUD and the run's screens
  canvas->follows_interface_scale = true;
  canvas->keep_room = {1500, 900};
  ui::RectTransform* safe = ui::create_ui_object("safe_area", &canvas_obj->transform(), ui::RectLayout::stretch());
  safe->object().add_component<ui::SafeAreaSetter>()->UpdateSafeArea();
  // The button's callback holds this reference and checks it on each press, so a press after the
  // guide is gone does nothing.
  engine::Ref<Tutorial> self(guide);
  for (size_t i = 0; i < kTutorialStateCount; ++i) {
    const bool start = i == static_cast<size_t>(Tutorial_State::TUTORIAL_START);
    // High on the screen, under the HUD's top line: the hero and the controls keep the lower part.
    const Vec2 size = start ? Vec2{1300, 330} : Vec2{1300, 170};
    // The place given is the panel's centre, so half the height is added to keep every top edge at
    // 175. The start panel is centred at 175 + 165 = 340, the others at 175 + 85 = 260.
    ui::RectTransform* panel = ui::create_ui_object(
        std::string("tutorial_panel_") + std::string(tutorial_state_name(static_cast<Tutorial_State>(i))),
        &safe->transform(), ui::RectLayout::at({0.5f, 0}, {0, 175 + size.y / 2}, size));
    ui::Image* back = hud::panel(panel, Color::rgb(16, 22, 34, 200), 28);
    back->outline_color = Color::rgb(250, 220, 120, 200);
    back->outline_thickness = 4;
    back->blocks_pointers = start;  // a hint over play lets a press through to the room's controls
    Tutorial::PanelTexts& texts = guide->texts_[i];
    // The start panel stacks three things around its centre, with half a height of 165: the hint
    // from -155 to -45, the second line at -20, and the button from 40 to 150. The other panels
    // have the hint alone, centred.
    texts.first = hud::shadow_label(&panel->transform(), "hint", {0, start ? -100.f : 0.f}, 56,
                                    Color::rgb(250, 220, 120), "", size.x - 60);
    // The text and its shadow are separate objects, so both need the same height to stay aligned.
    texts.first.text->object().get_component<ui::RectTransform>()->size_delta.y = start ? 110 : size.y - 30;
    texts.first.shadow->object().get_component<ui::RectTransform>()->size_delta.y = start ? 110 : size.y - 30;
    if (start) {
      texts.second = hud::shadow_label(&panel->transform(), "continue", {0, -20}, 40, Color::white(), "", size.x - 60);
      ui::Button* button = hud::caption_button(&panel->transform(), "start_button", {0.5f, 0.5f}, {0, 95}, {380, 110},
                                               Color::rgb(70, 170, 90), I18N::get_localized_string("[btn_start]"));
      button->on_click.add([self] {
        if (Tutorial* t = self.get()) t->clicked_start_tut();
      });
      guide->start_button_ = button;
    }
    guide->objs[i] = &panel->object();
    panel->object().set_active(false);
  }
  return guide;
}

nlohmann::ordered_json tutorial_report() {
  const Tutorial* guide = Tutorial::current();
  if (!guide) return nullptr;
  nlohmann::ordered_json r;
  r["room"] = tutorial_room_number();
  r["state"] = std::string(tutorial_state_name(guide->state));
  r["panel"] = guide->shown_text();
  r["device"] = device_name(ui::TouchControls::last_input());
  const engine::Object* a = guide->arrow.get();
  r["arrow"] = a && a->active_self() ? nlohmann::ordered_json(a->name) : nlohmann::ordered_json(nullptr);
  const engine::Object* hidden = guide->hidden_button.get();
  // True only while a button was put away by this guide and is still inactive; in the rooms that
  // hide nothing it is false.
  r["jump_button_hidden"] = hidden && !hidden->active_self();
  // Where things are on screen (pixels, y down), so a test can tell that the panel covers
  // neither the hero's controls nor the pointer.
  const engine::Object* panel = nullptr;
  for (const engine::ObjectRef& o : guide->objs)
    if (o && o->active_self()) panel = o.get();
  r["panel_rect"] = rect_of(panel);
  r["arrow_rect"] = rect_of(a);
  const engine::World& world = engine::World::current();
  r["jump_button_rect"] = rect_of(world.find("jump_button"));
  const engine::Object* stick = world.find("joystick");
  // The stick is measured by its background child; if either is missing, the rectangle is null.
  engine::Transform* stick_back = stick ? stick->transform().find_child("background") : nullptr;
  r["joystick_rect"] = rect_of(stick_back ? &stick_back->object() : nullptr);
  return r;
}

}  // namespace vorlash
