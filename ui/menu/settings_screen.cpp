/*
 * Builds the settings screen and applies what its controls change. Volumes go to Audio and its
 * player and are stored by save_save(). The other stored choices live in
 * DesktopSettings::current() and pass through write_settings(), which saves them and then redraws
 * the captions from them; fullscreen is asked of the engine instead. Rebinding a key spans several
 * ticks: capture_key() starts the wait, update() watches the input and cancel_capture() ends the
 * wait. Frame stamps keep one press from being used twice.
 */
#include "ui/menu/settings_screen.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/binding.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/engine.hpp"
#include "engine/ui/navigation.hpp"
#include "engine/ui/rect_transform.hpp"
#include "fx/audio.hpp"
#include "fx/audio_player.hpp"
#include "game/desktop_settings.hpp"
#include "game/gi.hpp"
#include "game/save/save_system.hpp"
#include "services/settings/service_switchboard.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/i18n/key_names.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/menu_kit.hpp"
#include "ui/menu/menu_look.hpp"

namespace vorlash {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

namespace {

// Ten presses cross the whole volume range; one press on the size buttons moves the shown
// percentage by five.
constexpr float kVolumeStep = 0.1f;
constexpr float kScaleStep = 0.05f;

// The player's own volume counts once there is a player; before that the static value, which the
// setters write as well, stands in.
float sfx_volume() { return Audio::audioPlayer ? Audio::audioPlayer->GetSFXVolume() : Audio::SFXVolume; }
float music_volume() { return Audio::audioPlayer ? Audio::audioPlayer->GetMusicVolume() : Audio::MusicVolume; }

void set_active(const engine::ObjectRef& ref, bool on) {
  // Does nothing for an empty reference or an object already in the wanted state.
  if (engine::Object* o = ref.get(); o && o->active_self() != on) o->set_active(on);
}

// The caption labels of a button, localised from `key`.
void caption_key(const engine::Ref<ui::Button>& button, const std::string& key) {
  ui::Button* b = button.get();
  if (!b) return;
  // Covers each direct child that is a Text; others, such as the dash of an empty key slot, are
  // passed over.
  for (engine::Transform* child : b->transform().children())
    if (auto* label = child->object().get_component<ui::Text>()) I18N::set_key(*label, key);
}

void caption_text(const engine::Ref<ui::Button>& button, const std::string& text) {
  ui::Button* b = button.get();
  if (!b) return;
  for (engine::Transform* child : b->transform().children())
    if (auto* label = child->object().get_component<ui::Text>()) label->set_text(text);
}

const char* intensity_key(Intensity i) {
  switch (i) {
    case Intensity::Off: return "[off]";
    case Intensity::Half: return "[set_half]";
    default: return "[set_all]";
  }
}

// Steps through the values by number and wraps after 2, so it relies on Intensity being numbered 0
// to 2. Another level needs a new divisor here and a case in intensity_key().
Intensity next(Intensity i) { return static_cast<Intensity>((static_cast<int>(i) + 1) % 3); }

}  // namespace

std::string SettingsScreen::version_label(const std::string& full) {
  // Without a "(" find() gives npos and substr() keeps the whole string. "2.0 (17)" becomes "2.0 "
  // here and "2" once the last dotted part is cut.
  std::string v = full.substr(0, full.find('('));
  size_t last = v.rfind('.');
  // A version with no dot, such as "7", gives an empty label.
  if (last == std::string::npos) return {};
  std::string kept = v.substr(0, last);
  // "2.0 " keeps no blank of the part that followed.
  while (!kept.empty() && kept.back() == ' ') kept.pop_back();
  return kept;
}

void SettingsScreen::update_menu() {
  version.set(I18N::get_localized_string("[set_version]") + version_label(GI::application_version));
  refresh_captions();
  update_all_texts();
}

void SettingsScreen::hide() {
  // Comes first so that closing the screen in the middle of a rebind does not leave navigation
  // suspended.
  cancel_capture();
  // Stamped just when the screen was really open; hiding it a second time must not make
  // hidden_this_tick() claim a closing that did not happen.
  if (object().active_self()) hidden_frame_ = engine::Time::frame_count();
  object().set_active(false);
}

// The stamp starts at UINT64_MAX, a count no running game reaches, so a screen not yet closed is
// not taken for one just closed.
bool SettingsScreen::hidden_this_tick() const { return hidden_frame_ == engine::Time::frame_count(); }

void SettingsScreen::on_enable() {
  // Brings the marks and bars in line with the present volumes. The sliders are set without
  // notifying, since their change handler would run the setters and save the game.
  set_active(SFXButtonOff, sfx_volume() == 0);
  set_active(MusicButtonOff, music_volume() == 0);
  if (ui::Slider* s = sfx_slider.get()) s->set_value_without_notify(sfx_volume());
  if (ui::Slider* s = music_slider.get()) s->set_value_without_notify(music_volume());
}

void SettingsScreen::set_SFXVolume(float value) {
  // The arrows add a fixed step without checking the range, so 0.95 + 0.1 arrives as 1.05 and is
  // cut to 1 here. Cutting also gives an exact 0, which the comparisons with 0 rely on.
  value = std::clamp(value, 0.f, 1.f);
  // Zero is not remembered, so switching the sound off keeps the level to return to.
  if (value > 0) sfx_on_ = value;
  Audio::SFXVolume = value;
  if (Audio::audioPlayer) Audio::audioPlayer->SetSFXVolume(value);
  set_active(SFXButtonOff, value == 0);
  // Keeps the bar in step when the change came from the switch or the arrows. Notifying would call
  // this method again through the slider's handler.
  if (ui::Slider* s = sfx_slider.get()) s->set_value_without_notify(value);
  save_save();
}

void SettingsScreen::set_MusicVolume(float value) {
  value = std::clamp(value, 0.f, 1.f);
  // Music keeps its own remembered level, apart from the effects, so each switch returns to its
  // own.
  if (value > 0) music_on_ = value;
  Audio::MusicVolume = value;
  if (Audio::audioPlayer) Audio::audioPlayer->SetMusicVolume(value);
  set_active(MusicButtonOff, value == 0);
  if (ui::Slider* s = music_slider.get()) s->set_value_without_notify(value);
  save_save();
}

// With the bar set to 0.6 here, one press gives 0 and the next gives 0.6 again. Going through the
// setter also updates the mark, the bar and the save.
void SettingsScreen::toggle_sfx() { set_SFXVolume(sfx_volume() == 0 ? sfx_on_ : 0); }
void SettingsScreen::toggle_music() { set_MusicVolume(music_volume() == 0 ? music_on_ : 0); }

void SettingsScreen::toggle_fullscreen() {
  if (engine::Engine* eng = engine::Engine::current()) eng->toggle_fullscreen();
  // The caption is read back from the engine after the switch, so it shows the mode the engine
  // reports.
  refresh_captions();
}

void SettingsScreen::write_settings() {
  // Callers change DesktopSettings::current() first; this stores it and then redraws the captions
  // from the same values.
  DesktopSettings::save();
  refresh_captions();
}

void SettingsScreen::cycle_shake() {
  DesktopSettings& s = DesktopSettings::current();
  s.shake = next(s.shake);
  write_settings();
}

void SettingsScreen::cycle_flashes() {
  DesktopSettings& s = DesktopSettings::current();
  s.flashes = next(s.flashes);
  write_settings();
}

void SettingsScreen::toggle_contrast() {
  DesktopSettings& s = DesktopSettings::current();
  s.high_contrast = !s.high_contrast;
  write_settings();
}

void SettingsScreen::toggle_play_data() {
  DesktopSettings& s = DesktopSettings::current();
  s.analytics_upload = !s.analytics_upload;
  write_settings();
  // Called after the new value has been stored, so the file and the running service are given the
  // same choice.
  engine::Bound<ServiceSwitchboard>::get().set_analytics_upload(s.analytics_upload);
}

void SettingsScreen::toggle_reminders() {
  DesktopSettings& s = DesktopSettings::current();
  s.reminders = !s.reminders;
  write_settings();
  engine::Bound<ServiceSwitchboard>::get().set_reminders(s.reminders);
}

// Counts steps away from 1 and rounds to a whole one. From 1.10 one step up is 2 + 1 = 3 steps, or
// 1.15. A value off the marks, such as 1.12, is 2.4 steps, so one step up rounds 3.4 to 3 and also
// gives 1.15.
void SettingsScreen::step_ui_scale(int steps) {
  DesktopSettings& s = DesktopSettings::current();
  // Whole steps from 1, so repeated presses never drift off the marks.
  float stepped = std::round((s.ui_scale - 1) / kScaleStep + static_cast<float>(steps)) * kScaleStep + 1;
  s.ui_scale = std::clamp(stepped, DesktopSettings::kMinUiScale, DesktopSettings::kMaxUiScale);
  write_settings();
}

void SettingsScreen::reset_keys() {
  // Ends a wait in progress first, so that the next key pressed does not overwrite one of the
  // restored defaults.
  cancel_capture();
  DesktopSettings::current().keys = KeyBindings::defaults();
  write_settings();
}

void SettingsScreen::capture_key(Action action, size_t slot) {
  // Pressing another key button during a wait simply moves the wait to that slot.
  capture_ = std::pair{action, slot};
  // update() ignores input in this tick; otherwise the key that pressed the button would be bound
  // at once.
  capture_frame_ = engine::Time::frame_count();
  // While suspended, navigation leaves keys such as the arrows free to be bound instead of moving
  // the focus.
  ui::Navigation::set_suspended(true);
  refresh_captions();
}

void SettingsScreen::cancel_capture() {
  // Harmless without a wait, which lets hide() and reset_keys() call it unconditionally.
  if (!capture_) return;
  capture_.reset();
  // Stamped again at the end of the wait, so is_capturing_key() stays true for the rest of this
  // tick and the same Escape is not also read as going back.
  capture_frame_ = engine::Time::frame_count();
  ui::Navigation::set_suspended(false);
  refresh_captions();
}

bool SettingsScreen::is_capturing_key() const {
  return capture_.has_value() || capture_frame_ == engine::Time::frame_count();
}

void SettingsScreen::update() {
  // Going back needs three things: no wait, handles_escape set, and no wait begun or ended in this
  // tick.
  if (!capture_ && handles_escape && engine::Time::frame_count() != capture_frame_ &&
      (engine::Input::went_down(engine::Key::Escape) || engine::Input::went_down(engine::PadButton::B))) {
    if (on_back) on_back();
    // Stops here because on_back may have hidden this screen.
    return;
  }
  if (!capture_ || engine::Time::frame_count() == capture_frame_) return;
  using engine::Input;
  using engine::Key;
  // A copy, not a reference: cancel_capture() empties capture_ before the last use of these values
  // would be over in a reordered body, and the copy stays valid either way.
  auto [action, slot] = *capture_;
  // Checked ahead of the key scan, so Escape cancels the wait and cannot be bound here. Pointer
  // input of whatever kind ends the wait too.
  if (Input::went_down(Key::Escape) || Input::went_down(engine::PadButton::B) || !Input::pointer_events().empty()) {
    cancel_capture();
    return;
  }
  // Also ahead of the scan: Backspace empties the slot, and so cannot itself be bound from this
  // screen.
  if (Input::went_down(Key::Backspace)) {
    DesktopSettings::current().keys.clear(action, slot);
    cancel_capture();
    write_settings();
    return;
  }
  // Goes through the keys in the order of the enum, so of two pressed in the same tick the earlier
  // one is taken. A reserved key is skipped and the wait goes on.
  for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k) {
    const auto key = static_cast<Key>(k);
    if (!Input::went_down(key) || is_reserved_key(key)) continue;
    DesktopSettings::current().keys.bind(action, slot, key);
    // The wait is over before the settings are written, so the captions drawn there show the new
    // key and not the prompt.
    cancel_capture();
    write_settings();
    return;
  }
}

void SettingsScreen::refresh_captions() {
  const DesktopSettings& s = DesktopSettings::current();
  engine::Engine* eng = engine::Engine::current();
  // With no engine running the caption falls back to windowed.
  caption_key(fullscreen_button, eng && eng->is_fullscreen() ? "[set_fullscreen]" : "[set_windowed]");
  caption_key(shake_button, intensity_key(s.shake));
  caption_key(flashes_button, intensity_key(s.flashes));
  caption_key(contrast_button, s.high_contrast ? "[on]" : "[off]");
  caption_key(play_data_button, s.analytics_upload ? "[on]" : "[off]");
  caption_key(reminders_button, s.reminders ? "[on]" : "[off]");
  // Rounded, not cut off, because a float product can fall just short of the whole percentage.
  ui_scale_value.set(fmt::format("{}%", static_cast<int>(std::lround(s.ui_scale * 100))));
  for (size_t a = 0; a < kActionCount; ++a)
    for (size_t slot = 0; slot < kKeysPerAction; ++slot) {
      // True for one slot at most, the one capture_ names.
      const bool waiting = capture_ && capture_->first == static_cast<Action>(a) && capture_->second == slot;
      const std::optional<engine::Key> key = s.keys.keys[a][slot];
      // A slot has three looks: the prompt while waiting, the key's name when bound, and blank
      // text with the dash shown when empty.
      if (waiting)
        caption_key(key_buttons[a][slot], "[set_press_key]");
      else
        caption_text(key_buttons[a][slot], key ? key_caption(*key) : std::string());
      // The dash is found by its object name, which has to match the one build_settings_screen()
      // gives it.
      if (ui::Button* b = key_buttons[a][slot].get())
        for (engine::Transform* child : b->transform().children())
          if (child->object().name == "empty_slot") child->object().set_active(!waiting && !key);
    }
}

namespace {

// Columns of the screen, canvas units from its centre.
constexpr float kCaptionLeft = -900, kRightCaptionLeft = 60;
constexpr float kHeadingY = -310;

// A caption whose left edge is at `left`, for a row of controls.
void row_caption(menu_kit::TextList& texts, engine::Transform* t, const std::string& name, float left, float y,
                 const std::string& key) {
  // Labels are placed by their centre, so half the width is added: a left edge of -900 puts the
  // centre at -700, and aligning to the start makes the text begin at that edge.
  constexpr float kWidth = 400;
  menu_kit::plain_key_label(texts, t, name, {left + kWidth / 2, y}, menu_look::kSmallType, menu_look::kSoftText, key,
                            kWidth)
      ->h_align = engine::TextAlign::Start;
}

ui::Button* small_button(engine::Transform* t, const std::string& name, Vec2 at, Vec2 size, Color color,
                         const std::string& caption) {
  return menu_kit::plain_button(t, name, at, size, color, caption, menu_look::kSmallType);
}

// A volume bar whose arrows step it while it has the focus.
ui::Slider* volume_slider(engine::Transform* t, const std::string& name, Vec2 at,
                          const std::function<void(float)>& set) {
  ui::RectTransform* rt = ui::create_ui_object(name, t, ui::RectLayout::at({0.5f, 0.5f}, at, {360, 44}));
  ui::Image* back = hud::panel(rt, menu_look::kBar, 22);
  // Slider and button share one object: the slider handles the value, while the button supplies
  // the focus and the arrow directions.
  auto* slider = rt->object().add_component<ui::Slider>();
  ui::RectTransform* fill = ui::create_ui_object("fill", &rt->transform(), ui::RectLayout::stretch());
  // Lets presses on the filled part reach the slider beneath.
  hud::panel(fill, menu_look::kXpFill, 22)->blocks_pointers = false;
  slider->fill_rect = fill;
  auto* button = rt->object().add_component<ui::Button>();
  button->target_graphic = back;
  engine::Ref<ui::Slider> self(slider);
  // Sideways presses step the volume, 0.4 to 0.5 for instance, and report themselves handled; a
  // purely vertical one returns false.
  button->on_direction = [self, set](Vec2 d) {
    ui::Slider* s = self.get();
    if (!s || d.x == 0) return false;
    set(s->value() + (d.x > 0 ? kVolumeStep : -kVolumeStep));
    return true;
  };
  // The setters behind this move the bar without notifying, which keeps a change from going round
  // in a circle.
  slider->on_value_changed.add([set](float v) { set(v); });
  return slider;
}

// A switch's off look: the switch greyed out, its caption moved aside but still readable, and a red
// "off" tag beside it (a see-through cover let the caption and the tag run into each other; a tag on
// the corner went under the focus ring).
engine::ObjectRef off_mark(engine::Transform* parent, menu_kit::TextList& texts, const std::string& caption_key) {
  ui::RectTransform* off = ui::create_ui_object("off", parent, ui::RectLayout::stretch());
  ui::Image* cover = hud::panel(off, Color::rgb(44, 46, 58), 12);
  // The cover lies over the whole switch, so it has to let presses through or the sound could not
  // be switched on again with the pointer.
  cover->blocks_pointers = false;
  menu_kit::plain_key_label(texts, &off->transform(), "off_caption", {-44, 0}, menu_look::kSmallType,
                            Color::rgb(140, 144, 160), caption_key, 210);
  ui::RectTransform* tag =
      ui::create_ui_object("off_tag", &off->transform(), ui::RectLayout::at({1, 0.5f}, {-44, 0}, {68, 32}));
  hud::panel(tag, Color::rgb(196, 58, 54), 16)->blocks_pointers = false;
  menu_kit::plain_key_label(texts, &tag->transform(), "off_text", {0, 0}, 20, Color::white(), "[off]", 68);
  // Hidden until on_enable() or a volume setter finds the volume at 0.
  off->object().set_active(false);
  return &off->object();
}

void heading(menu_kit::TextList& texts, engine::Transform* t, const std::string& name, float left, float y,
             const std::string& key) {
  // Same placing by the centre as in row_caption(): half of the 800 width is added to the left
  // edge.
  menu_kit::plain_key_label(texts, t, name, {left + 400, y}, menu_look::kBodyType, menu_look::kGold, key, 800)
      ->h_align = engine::TextAlign::Start;
}

}  // namespace

SettingsScreen* build_settings_screen(engine::Transform* parent, std::function<void()> on_back,
                                      std::function<void()> on_quit, bool own_backdrop) {
  ui::RectTransform* root = ui::create_ui_object("settings_screen", parent, ui::RectLayout::stretch());
  if (own_backdrop) hud::panel(root, menu_look::kSkyTop);  // also takes the presses meant for the room
  auto* screen = root->object().add_component<SettingsScreen>();
  // The parameter is empty after this move; later code has to use screen->on_back.
  screen->on_back = std::move(on_back);
  engine::Transform* t = &root->transform();
  auto& texts = screen->texts;
  engine::Ref<SettingsScreen> self(screen);
  // Turns a method without arguments into a click handler. It holds a Ref instead of a raw
  // pointer, and an empty one makes the click do nothing.
  auto act = [self](void (SettingsScreen::*what)()) {
    return [self, what] {
      if (SettingsScreen* s = self.get()) (s->*what)();
    };
  };
  menu_kit::key_label(texts, t, "title", {0, -395}, menu_look::kTitleType * 0.85f, menu_look::kTitle, "[settings]",
                      1400);

  // --- Left column: sound, display, effects ---
  heading(texts, t, "audio", kCaptionLeft, kHeadingY, "[set_audio]");
  ui::Button* sfx = menu_kit::plain_key_button(texts, t, "sfx_switch", {0.5f, 0.5f}, {kCaptionLeft + 160, -235},
                                               {320, 70}, menu_look::kButton, "[btn_sound_fx]", menu_look::kSmallType);
  sfx->on_click.add(act(&SettingsScreen::toggle_sfx));
  screen->sfx_button = sfx;
  screen->SFXButtonOff = off_mark(&sfx->transform(), texts, "[btn_sound_fx]");
  screen->sfx_slider = volume_slider(t, "sfx_volume", {kCaptionLeft + 560, -235}, [self](float v) {
    if (SettingsScreen* s = self.get()) s->set_SFXVolume(v);
  });
  ui::Button* music = menu_kit::plain_key_button(texts, t, "music_switch", {0.5f, 0.5f}, {kCaptionLeft + 160, -155},
                                                 {320, 70}, menu_look::kButton, "[btn_music]", menu_look::kSmallType);
  music->on_click.add(act(&SettingsScreen::toggle_music));
  screen->music_button = music;
  screen->MusicButtonOff = off_mark(&music->transform(), texts, "[btn_music]");
  screen->music_slider = volume_slider(t, "music_volume", {kCaptionLeft + 560, -155}, [self](float v) {
    if (SettingsScreen* s = self.get()) s->set_MusicVolume(v);
  });

  heading(texts, t, "display", kCaptionLeft, -70, "[set_display]");
  // The caption given here is a starting one; refresh_captions() replaces it with the real mode.
  screen->fullscreen_button =
      menu_kit::plain_key_button(texts, t, "fullscreen_button", {0.5f, 0.5f}, {kCaptionLeft + 310, 5}, {620, 70},
                                 menu_look::kButton, "[set_windowed]", menu_look::kSmallType);
  screen->fullscreen_button->on_click.add(act(&SettingsScreen::toggle_fullscreen));
  row_caption(texts, t, "ui_scale_caption", kCaptionLeft, 85, "[set_ui_scale]");
  screen->smaller_button =
      small_button(t, "smaller_button", {kCaptionLeft + 460, 85}, {76, 64}, menu_look::kQuietButton, "-");
  screen->smaller_button->on_click.add([self] {
    if (SettingsScreen* s = self.get()) s->step_ui_scale(-1);
  });
  screen->ui_scale_value = menu_kit::value_label(t, "ui_scale_value", {kCaptionLeft + 570, 85}, menu_look::kSmallType,
                                                 menu_look::kText, 140);
  screen->larger_button =
      small_button(t, "larger_button", {kCaptionLeft + 680, 85}, {76, 64}, menu_look::kQuietButton, "+");
  screen->larger_button->on_click.add([self] {
    if (SettingsScreen* s = self.get()) s->step_ui_scale(1);
  });

  heading(texts, t, "effects", kCaptionLeft, 170, "[set_effects]");
  // One row described as data: its place and texts, plus pointers to the screen's field that keeps
  // the button and to the method a click runs. The services' switches further down use it as well.
  struct Choice {
    const char* name;
    const char* caption;
    float y;
    engine::Ref<ui::Button> SettingsScreen::*button;
    void (SettingsScreen::*action)();
  };
  for (const Choice& c :
       {Choice{"shake_button", "[set_shake]", 245, &SettingsScreen::shake_button, &SettingsScreen::cycle_shake},
        Choice{"flashes_button", "[set_flashes]", 320, &SettingsScreen::flashes_button, &SettingsScreen::cycle_flashes},
        Choice{"contrast_button", "[set_contrast]", 395, &SettingsScreen::contrast_button,
               &SettingsScreen::toggle_contrast}}) {
    row_caption(texts, t, std::string(c.name) + "_caption", kCaptionLeft, c.y, c.caption);
    ui::Button* b = menu_kit::plain_key_button(texts, t, c.name, {0.5f, 0.5f}, {kCaptionLeft + 570, c.y}, {260, 64},
                                               menu_look::kQuietButton, "[set_all]", menu_look::kSmallType);
    b->on_click.add(act(c.action));
    // Stores the button in the field the row names; without it refresh_captions() would have no
    // button to caption.
    screen->*c.button = b;
  }

  // --- Right column: the keys ---
  heading(texts, t, "controls", kRightCaptionLeft, kHeadingY, "[set_controls]");
  for (size_t a = 0; a < kActionCount; ++a) {
    const auto action = static_cast<Action>(a);
    // Rows are 70 apart from -235. Eight actions end at 255, clear of the switches at 330; a ninth
    // would sit at 325 and run into them.
    const float y = -235 + 70 * static_cast<float>(a);
    row_caption(texts, t, std::string(action_name(action)) + "_caption", kRightCaptionLeft, y,
                std::string(action_text_key(action)));
    for (size_t slot = 0; slot < kKeysPerAction; ++slot) {
      // Slots start at 540 and 700; a button 150 wide leaves a gap of 10 between them.
      const float x = kRightCaptionLeft + 480 + 160 * static_cast<float>(slot);
      ui::Button* b = small_button(t, std::string(action_name(action)) + "_key_" + std::to_string(slot + 1), {x, y},
                                   {150, 60}, menu_look::kQuietButton, "");
      // An empty slot shows a drawn dash: a dozen of them as text would cost a dozen copies a frame.
      ui::RectTransform* dash =
          ui::create_ui_object("empty_slot", &b->transform(), ui::RectLayout::at({0.5f, 0.5f}, {}, {26, 6}));
      hud::panel(dash, menu_look::kSoftText, 3)->blocks_pointers = false;
      // The action and slot are captured by value, since the loop variables are gone by the time
      // of the click.
      b->on_click.add([self, action, slot] {
        if (SettingsScreen* s = self.get()) s->capture_key(action, slot);
      });
      screen->key_buttons[a][slot] = b;
    }
  }
  // Under the keys: the services' two switches in the first key column, and beside them the reset
  // and the version.
  for (const Choice& c : {Choice{"play_data_button", "[set_play_data]", 330, &SettingsScreen::play_data_button,
                                 &SettingsScreen::toggle_play_data},
                          Choice{"reminders_button", "[set_reminders]", 400, &SettingsScreen::reminders_button,
                                 &SettingsScreen::toggle_reminders}}) {
    row_caption(texts, t, std::string(c.name) + "_caption", kRightCaptionLeft, c.y, c.caption);
    // Built with an empty caption; refresh_captions() writes on or off into it.
    ui::Button* b = small_button(t, c.name, {kRightCaptionLeft + 480, c.y}, {150, 60}, menu_look::kQuietButton, "");
    b->on_click.add(act(c.action));
    screen->*c.button = b;
  }
  screen->reset_keys_button =
      menu_kit::plain_key_button(texts, t, "reset_keys_button", {0.5f, 0.5f}, {kRightCaptionLeft + 720, 330}, {310, 64},
                                 menu_look::kWarmButton, "[set_reset_keys]", menu_look::kSmallType);
  screen->reset_keys_button->on_click.add(act(&SettingsScreen::reset_keys));

  // --- Bottom: links, version, back, quit ---
  ui::Button* terms =
      menu_kit::plain_key_button(texts, t, "terms_button", {0.5f, 1}, {-260, -60}, {460, 66}, menu_look::kQuietButton,
                                 "[btn_terms_of_service]", menu_look::kSmallType);
  terms->on_click.add([] { MainMenu::go_to_link(SettingsScreen::kTermsOfServiceLink); });
  ui::Button* privacy =
      menu_kit::plain_key_button(texts, t, "privacy_button", {0.5f, 1}, {260, -60}, {460, 66}, menu_look::kQuietButton,
                                 "[btn_privacy_policy]", menu_look::kSmallType);
  privacy->on_click.add([] { MainMenu::go_to_link(SettingsScreen::kPrivacyPolicyLink); });
  screen->version = menu_kit::value_label(t, "version", {kRightCaptionLeft + 720, 400}, menu_look::kSmallType * 0.9f,
                                          menu_look::kSoftText, 310);
  ui::Button* back = menu_kit::key_button(texts, t, "back_button", {0, 1}, {190, -60}, {300, 90},
                                          menu_look::kQuietButton, "[btn_return]", 44);
  // on_back is read from the screen at the time of the click, so replacing it later takes effect,
  // and an empty one does nothing.
  back->on_click.add([self] {
    SettingsScreen* s = self.get();
    if (s && s->on_back) s->on_back();
  });
  screen->back_button = back;
  // No callback means no quit button. The callback lives on in the click handler alone and is not
  // kept in the screen.
  if (on_quit) {
    ui::Button* quit = menu_kit::key_button(texts, t, "quit_button", {1, 1}, {-190, -60}, {300, 90},
                                            Color::rgb(170, 60, 55), "[btn_quit_game]", menu_look::kSmallType);
    quit->on_click.add(std::move(on_quit));
  }
  // Starts hidden with captions and version not yet filled in; update_menu() has to run for those,
  // while on_enable() sets the volume controls.
  root->object().set_active(false);
  return screen;
}

}  // namespace vorlash
