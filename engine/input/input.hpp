#pragma once
// Input sampled per tick: keys and gamepad buttons held / went down / went up this tick, the
// gamepad's left stick, and the pointer (mouse or touch) events of the tick in canvas coordinates
// (the 1920×1080 reference canvas). The window and recorded-input files queue events; the frame
// loop moves them into the tick.
//
// Taps shorter than a tick: a key or button changes at most once per tick. When the queue holds
// a second change of the same key (a press and its release between two ticks), that change and
// everything after it for that key wait for the next tick, so every press is seen for one whole
// tick (held and went_down) and its release on the following tick. A press of a key already held
// changes nothing (a held key does not re-trigger).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// The first keys are the ones the game has always read; the rest came with key bindings (a
// recorded input file names keys, so the order is free).
enum class Key : uint8_t {
  A,
  D,
  W,
  S,
  Left,
  Right,
  Up,
  Down,
  Space,
  Escape,
  F11,
  Enter,
  Tab,
  One,
  Two,
  Three,
  B,
  C,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  T,
  U,
  V,
  X,
  Y,
  Z,
  Zero,
  Four,
  Five,
  Six,
  Seven,
  Eight,
  Nine,
  Backspace,
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  Count
};

std::optional<Key> key_from_name(std::string_view name);  // "A", "LEFT", "SPACE", …
std::string_view key_name(Key key);

// The buttons of a game controller, by position (A the bottom face button).
enum class PadButton : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};
// The left stick; x positive to the right, y positive up.
enum class PadAxis : uint8_t { LeftX, LeftY, Count };

std::optional<PadButton> pad_button_from_name(std::string_view name);  // "A", "START", "DPAD_UP", …
std::string_view pad_button_name(PadButton button);
std::optional<PadAxis> pad_axis_from_name(std::string_view name);  // "LEFTX", "LEFTY"
std::string_view pad_axis_name(PadAxis axis);

// Stick values below this share of full deflection read 0; the rest is rescaled to 0..1.
constexpr float kPadDeadZone = 0.15f;
float apply_dead_zone(float raw);

enum class PointerPhase : uint8_t { Down, Move, Up };

struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  int pointer_id = 0;  // 0 the mouse, touches from 1
  Vec2 position{};     // canvas coordinates, y down from the top-left corner
};

class Input {
 public:
  static bool held(Key key) { return s().held[idx(key)]; }
  static bool went_down(Key key) { return s().down[idx(key)]; }
  static bool went_up(Key key) { return s().up[idx(key)]; }
  static std::span<const PointerEvent> pointer_events() { return s().pointer_tick; }
  // Where each pointer is now and whether it is pressed.
  static std::optional<Vec2> pointer_position(int pointer_id);

  // Gamepads: every connected pad feeds the same state.
  static bool held(PadButton b) { return s().held[idx(b)]; }
  static bool went_down(PadButton b) { return s().down[idx(b)]; }
  static bool went_up(PadButton b) { return s().up[idx(b)]; }
  // The stick after the dead zone, in [-1, 1]; 0 without a pad.
  static float axis(PadAxis a) { return apply_dead_zone(s().raw_axes[static_cast<size_t>(a)]); }
  // As the pad reported it (recording).
  static float raw_axis(PadAxis a) { return s().raw_axes[static_cast<size_t>(a)]; }
  static int pads_connected() { return s().pads; }
  static bool pad_added_this_tick() { return s().pad_added; }
  static bool pad_removed_this_tick() { return s().pad_removed; }

  // Any key, pad button or pointer pressed this tick.
  static bool any_went_down() { return s().any_down; }

  // Feeding, from the platform or a script; applied at the next begin_tick.
  static void queue_key(Key key, bool down);
  static void queue_pointer(PointerEvent event);
  static void queue_pad_button(PadButton button, bool down);
  static void queue_pad_axis(PadAxis axis, float raw);
  // A pad was plugged in (true) or unplugged (false). Unplugging releases every pad button and
  // centres the stick (a pad still connected reports again on its next change).
  static void queue_pad_connection(bool added);

  static void begin_tick();
  static void reset();
  // Releases every held key and pad button (focus loss).
  static void release_all();

 private:
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  static constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
  static constexpr size_t kButtons = kKeys + kPadButtons;
  static constexpr size_t kAxes = static_cast<size_t>(PadAxis::Count);
  static size_t idx(Key k) { return static_cast<size_t>(k); }
  static size_t idx(PadButton b) { return kKeys + static_cast<size_t>(b); }
  enum class EventKind : uint8_t { Button, Axis, PadAdded, PadRemoved };
  struct Event {
    EventKind kind = EventKind::Button;
    uint8_t code = 0;  // button index (keys, then pad buttons) or axis
    bool down = false;
    float value = 0;
  };
  struct State {
    std::array<bool, kButtons> held{}, down{}, up{};
    std::array<float, kAxes> raw_axes{};
    int pads = 0;
    bool pad_added = false, pad_removed = false, any_down = false;
    std::vector<Event> queue, carried;
    std::vector<PointerEvent> pointer_queue, pointer_tick;
    std::array<std::optional<Vec2>, 11> pointers{};
  };
  static State& s() {
    static State st;
    return st;
  }
};

}  // namespace engine
