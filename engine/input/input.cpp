/*
 * Turns queued input events into one steady picture per tick. The queue functions only append to
 * the shared state; begin_tick applies those events, and the queries then answer from the result
 * until the next call. Keys and pad buttons share one index range, so the same rules cover both,
 * and a button change that cannot fit into this tick goes back into the queue for the next one.
 */
#include "engine/input/input.hpp"

#include <cmath>

namespace engine {
namespace {
// Indexed by the enum value, so the order must match Key entry for entry; the pad tables below
// follow their enums in the same way.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kNames = {
    "A",     "D",         "W",      "S",      "LEFT",  "RIGHT", "UP",   "DOWN", "SPACE", "ESCAPE", "F11",
    "ENTER", "TAB",       "ONE",    "TWO",    "THREE", "B",     "C",    "E",    "F",     "G",      "H",
    "I",     "J",         "K",      "L",      "M",     "N",     "O",    "P",    "Q",     "R",      "T",
    "U",     "V",         "X",      "Y",      "Z",     "ZERO",  "FOUR", "FIVE", "SIX",   "SEVEN",  "EIGHT",
    "NINE",  "BACKSPACE", "LSHIFT", "RSHIFT", "LCTRL", "RCTRL", "LALT", "RALT"};
constexpr std::array<std::string_view, static_cast<size_t>(PadButton::Count)> kPadNames = {
    "A", "B", "X", "Y", "BACK", "START", "LB", "RB", "DPAD_UP", "DPAD_DOWN", "DPAD_LEFT", "DPAD_RIGHT"};
constexpr std::array<std::string_view, static_cast<size_t>(PadAxis::Count)> kAxisNames = {"LEFTX", "LEFTY"};

template <class E, size_t N>
std::optional<E> find_name(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}
}  // namespace

std::optional<Key> key_from_name(std::string_view name) { return find_name<Key>(kNames, name); }
std::string_view key_name(Key key) { return kNames[static_cast<size_t>(key)]; }
std::optional<PadButton> pad_button_from_name(std::string_view name) { return find_name<PadButton>(kPadNames, name); }
std::string_view pad_button_name(PadButton button) { return kPadNames[static_cast<size_t>(button)]; }
std::optional<PadAxis> pad_axis_from_name(std::string_view name) { return find_name<PadAxis>(kAxisNames, name); }
std::string_view pad_axis_name(PadAxis axis) { return kAxisNames[static_cast<size_t>(axis)]; }

float apply_dead_zone(float raw) {
  if (!std::isfinite(raw)) return 0;
  float magnitude = std::fabs(raw);
  if (magnitude < kPadDeadZone) return 0;
  // Rescaling makes the output start from 0 at the edge of the dead zone instead of jumping: 0.575
  // gives 0.425 / 0.85 = 0.5. The cap holds raw values beyond full deflection at 1.
  float scaled = std::fmin((magnitude - kPadDeadZone) / (1 - kPadDeadZone), 1.f);
  return raw < 0 ? -scaled : scaled;
}

std::optional<Vec2> Input::pointer_position(int pointer_id) {
  // The array has 11 slots, so ids 0 to 10 are tracked; others have no position.
  if (pointer_id < 0 || static_cast<size_t>(pointer_id) >= s().pointers.size()) return std::nullopt;
  return s().pointers[static_cast<size_t>(pointer_id)];
}

void Input::queue_key(Key key, bool down) {
  s().queue.push_back({EventKind::Button, static_cast<uint8_t>(idx(key)), down, 0});
}
void Input::queue_pointer(PointerEvent event) { s().pointer_queue.push_back(event); }
void Input::queue_pad_button(PadButton button, bool down) {
  if (button >= PadButton::Count) return;
  s().queue.push_back({EventKind::Button, static_cast<uint8_t>(idx(button)), down, 0});
}
void Input::queue_pad_axis(PadAxis axis, float raw) {
  // begin_tick uses the axis code as an array index without checking it, so a bad one must be
  // stopped here.
  if (axis >= PadAxis::Count) return;
  if (!std::isfinite(raw)) raw = 0;
  s().queue.push_back({EventKind::Axis, static_cast<uint8_t>(axis), false, std::fmax(-1.f, std::fmin(raw, 1.f))});
}
void Input::queue_pad_connection(bool added) {
  // Connections share the queue with buttons and axes, so an unplugging takes effect in order with
  // the input around it.
  s().queue.push_back({added ? EventKind::PadAdded : EventKind::PadRemoved, 0, added, 0});
}

void Input::begin_tick() {
  State& st = s();
  st.down.fill(false);
  st.up.fill(false);
  st.pad_added = st.pad_removed = false;
  // `waiting`: a later change of this button is carried to the next tick, and so is everything
  // queued after it for the same button, to keep each button's events in order.
  std::array<bool, kButtons> changed{}, waiting{};
  st.carried.clear();
  // Press, release, press of one button within a tick takes three ticks: the press applies now and
  // the other two are carried; the next tick applies the release and carries the last press.
  auto button = [&](const Event& e) {
    size_t i = e.code;
    if (i >= kButtons) return;
    if (waiting[i]) {
      st.carried.push_back(e);
    } else if (e.down == st.held[i]) {
      // no change: a repeated press or a release of a key that is up
    } else if (changed[i]) {
      waiting[i] = true;
      st.carried.push_back(e);
    } else {
      changed[i] = true;
      st.held[i] = e.down;
      (e.down ? st.down : st.up)[i] = true;
    }
  };
  for (const Event& e : st.queue) {
    switch (e.kind) {
      case EventKind::Button: button(e); break;
      // Axis values are not carried; the last one queued for the tick wins.
      case EventKind::Axis: st.raw_axes[e.code] = e.value; break;
      case EventKind::PadAdded:
        ++st.pads;
        st.pad_added = true;
        break;
      case EventKind::PadRemoved:
        if (st.pads > 0) --st.pads;
        st.pad_removed = true;
        st.raw_axes.fill(0);
        // A waiting button needs a release even if it is up now, because a carried press would
        // otherwise leave it held after the pad is gone. Going through the lambda keeps that
        // release behind the press.
        for (size_t i = kKeys; i < kButtons; ++i)
          if (st.held[i] || waiting[i]) button({EventKind::Button, static_cast<uint8_t>(i), false, 0});
        break;
    }
  }
  // Carried events become the start of the next queue, ahead of anything fed later, which
  // preserves each button's order.
  st.queue.swap(st.carried);
  st.carried.clear();

  // Pointer events are all delivered in this tick, with no carrying over.
  st.pointer_tick.swap(st.pointer_queue);
  st.pointer_queue.clear();
  st.any_down = false;
  for (bool d : st.down) st.any_down = st.any_down || d;
  for (const PointerEvent& e : st.pointer_tick) {
    // Checked before the id test, so a press from an untracked pointer still counts.
    if (e.phase == PointerPhase::Down) st.any_down = true;
    if (e.pointer_id < 0 || static_cast<size_t>(e.pointer_id) >= st.pointers.size()) continue;
    auto& slot = st.pointers[static_cast<size_t>(e.pointer_id)];
    if (e.phase == PointerPhase::Up)
      slot.reset();
    else
      slot = e.position;
  }
}

void Input::release_all() {
  // Releases are queued rather than written to held, so went_up reports them at the next
  // begin_tick.
  for (size_t i = 0; i < kButtons; ++i)
    if (s().held[i]) s().queue.push_back({EventKind::Button, static_cast<uint8_t>(i), false, 0});
  for (size_t a = 0; a < kAxes; ++a)
    if (s().raw_axes[a] != 0) s().queue.push_back({EventKind::Axis, static_cast<uint8_t>(a), false, 0});
}

// Also discards queued events, pointer positions and the pad count.
void Input::reset() { s() = State{}; }

}  // namespace engine
