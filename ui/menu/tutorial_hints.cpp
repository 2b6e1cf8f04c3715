/*
 * Turns a tutorial state, an input device and the key bindings into the lines a panel shows. The
 * device's own wording is tried first; an empty result means there is none, and the touch text for
 * that state is used instead. Key names are read from the given bindings at each call, so a hint
 * written after a rebinding names the new keys.
 */
#include "ui/menu/tutorial_hints.hpp"

#include <vector>

#include "ui/i18n/i18n.hpp"
#include "ui/i18n/key_names.hpp"

namespace vorlash {
namespace {

using engine::ui::InputKind;

// "A", "A OR B", "A, B OR C".
std::string one_of(const std::vector<std::string>& names) {
  // No names give an empty string, which device_text takes to mean that the action has no key.
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    // The word for "or" goes before the last name only: of three names, the second gets a comma
    // and the third the word. Two names get no comma.
    if (i > 0) out += i + 1 == names.size() ? " " + I18N::get_localized_string("[tutorial_or]") + " " : ", ";
    out += names[i];
  }
  return out;
}

// Returns the key of a text, not the text itself; tutorial_hint looks it up. The return after the
// switch serves a value outside the listed states.
std::string touch_text(Tutorial_State state) {
  switch (state) {
    case Tutorial_State::TUTORIAL_START: return "[tutorial_Start_how_hold]";
    case Tutorial_State::MOVE: return "[tutorial_t1_1]";
    case Tutorial_State::GO_TO_EXIT: return "[tutorial_t1_2]";
    case Tutorial_State::JUMP: return "[tutorial_t2_1]";
    case Tutorial_State::HOLD_JUMP: return "[tutorial_t2_2]";
    case Tutorial_State::DOUBLE_JUMP: return "[tutorial_t2_3]";
    case Tutorial_State::SHOOT: return "[tutorial_t3_1]";
    case Tutorial_State::PORTAL_OPEN: return "[tutorial_t3_2]";
    case Tutorial_State::UP_PLATFORM: return "[tutorial_t4_1]";
    case Tutorial_State::FALL_PLATFORM: return "[tutorial_t4_2]";
  }
  return "[tutorial_t1_1]";
}

// The keyboard's or the pad's own words for a panel that names a control; empty where the touch
// text says it for every device (or the player left the action without a key: the on-screen
// control the touch text names still works).
std::string device_text(Tutorial_State state, InputKind device, const KeyBindings& keys) {
  const bool pad = device == InputKind::Pad;
  const std::string pad_jump = "A";  // as printed on the pad
  switch (state) {
    case Tutorial_State::TUTORIAL_START:
      return I18N::get_localized_string(pad ? "[tutorial_pad_Start]" : "[tutorial_keys_Start]");
    case Tutorial_State::MOVE: {
      if (pad) return I18N::get_localized_string("[tutorial_pad_move]");
      std::string run = run_keys(keys);
      return run.empty() ? std::string() : I18N::get_filled("[tutorial_keys_move]", run);
    }
    case Tutorial_State::JUMP:
    case Tutorial_State::DOUBLE_JUMP: {
      // The pad's button is fixed and not read from the bindings, so only the keyboard can come
      // out empty here and fall back to the touch text.
      std::string jump = pad ? pad_jump : keys_of(Action::Jump, keys);
      if (jump.empty()) return {};
      return I18N::get_filled(state == Tutorial_State::JUMP ? "[tutorial_keys_jump]" : "[tutorial_keys_double_jump]",
                              jump);
    }
    case Tutorial_State::FALL_PLATFORM: {
      if (pad) return I18N::get_localized_string("[tutorial_pad_drop]");
      std::string drop = keys_of(Action::Drop, keys);
      return drop.empty() ? std::string() : I18N::get_filled("[tutorial_keys_drop]", drop);
    }
    default: return {};
  }
}

}  // namespace

// Empty slots are skipped, so an action bound only in its second slot is named without a stray
// separator.
std::string keys_of(Action action, const KeyBindings& keys) {
  std::vector<std::string> names;
  for (const std::optional<engine::Key>& key : keys.of(action))
    if (key) names.push_back(key_caption(*key));
  return one_of(names);
}

std::string run_keys(const KeyBindings& keys) {
  std::vector<std::string> pairs;
  const KeyBindings::Slots& left = keys.of(Action::RunLeft);
  const KeyBindings::Slots& right = keys.of(Action::RunRight);
  // Left and right are paired slot by slot. With A and Left bound to run left, and only D to run
  // right, the first slots give "A / D" and the second gives Left's caption alone, joined by the
  // word for "or".
  for (size_t i = 0; i < kKeysPerAction; ++i) {
    if (left[i] && right[i])
      pairs.push_back(key_caption(*left[i]) + " / " + key_caption(*right[i]));
    else if (left[i] || right[i])
      pairs.push_back(key_caption(left[i] ? *left[i] : *right[i]));
  }
  return one_of(pairs);
}

TutorialHint tutorial_hint(Tutorial_State state, InputKind device, const KeyBindings& keys) {
  TutorialHint hint;
  if (device != InputKind::Touch) hint.first = device_text(state, device, keys);
  // True for keys or pad as well when their own text came out empty. The second line follows this
  // flag rather than the device, so the start panel's two lines always speak of the same control.
  const bool on_touch = hint.first.empty();
  if (on_touch) hint.first = I18N::get_localized_string(touch_text(state));
  if (state == Tutorial_State::TUTORIAL_START) {
    if (on_touch)
      hint.second = I18N::get_localized_string("[tutorial_Start_tap_to_continue]");
    else
      hint.second = I18N::get_filled("[tutorial_press_to_continue]",
                                     device == InputKind::Pad ? std::string("A") : key_caption(engine::Key::Enter));
  }
  return hint;
}

}  // namespace vorlash
