/*
 * Keeps the key table and answers play's questions by trying each key bound to an action against
 * the engine's input. The name, caption and key tables are all indexed by the action's number, so
 * their rows must follow the order of the enum. An empty slot is skipped when keys are tested and
 * never matches a key that is looked up.
 */
#include "game/controls.hpp"

namespace vorlash {
namespace {

using engine::Key;

// The settings file stores these names, so changing one makes the entry in an existing file
// unknown, and that action falls back to its default keys.
constexpr std::array<std::string_view, kActionCount> kNames = {"run_left", "run_right", "jump",    "drop",
                                                               "power_1",  "power_2",   "power_3", "pause"};
constexpr std::array<std::string_view, kActionCount> kTextKeys = {
    "[action_left]",    "[action_right]",   "[action_jump]",    "[action_drop]",
    "[action_power_1]", "[action_power_2]", "[action_power_3]", "[action_pause]"};

// Each key is tested on its own, so with W and Up both held for a jump, releasing W makes went_up
// true while held is still true through Up.
template <class F>
bool any_key(Action action, F&& test) {
  for (const auto& key : Controls::bindings.of(action))
    if (key && test(*key)) return true;
  return false;
}

}  // namespace

std::string_view action_name(Action action) { return kNames[static_cast<size_t>(action)]; }

std::optional<Action> action_from_name(std::string_view name) {
  for (size_t i = 0; i < kActionCount; ++i)
    if (kNames[i] == name) return static_cast<Action>(i);
  return std::nullopt;
}

std::string_view action_text_key(Action action) { return kTextKeys[static_cast<size_t>(action)]; }

KeyBindings KeyBindings::defaults() {
  KeyBindings b;
  // A list may hold at most kKeysPerAction keys, since the slot index is not checked here.
  auto set = [&](Action a, std::initializer_list<Key> keys) {
    size_t slot = 0;
    for (Key k : keys) b.keys[static_cast<size_t>(a)][slot++] = k;
  };
  set(Action::RunLeft, {Key::A, Key::Left});
  set(Action::RunRight, {Key::D, Key::Right});
  set(Action::Jump, {Key::W, Key::Up, Key::Space});
  set(Action::Drop, {Key::S, Key::Down});
  set(Action::Power1, {Key::One});
  set(Action::Power2, {Key::Two});
  set(Action::Power3, {Key::Three});
  set(Action::Pause, {Key::Escape});
  return b;
}

// Example: putting Space in slot 0 of Jump, which holds W, gives W to slot 2, where Space was, and
// then Space to slot 0. Binding a key to the slot that already holds it changes nothing, and a
// slot or action out of range is ignored.
void KeyBindings::bind(Action action, size_t slot, Key key) {
  if (slot >= kKeysPerAction || action >= Action::Count) return;
  auto& target = keys[static_cast<size_t>(action)][slot];
  const std::optional<Key> previous = target;
  for (auto& slots : keys)
    for (auto& k : slots)
      if (k == key) k = previous;
  target = key;
}

void KeyBindings::clear(Action action, size_t slot) {
  if (slot < kKeysPerAction && action < Action::Count) keys[static_cast<size_t>(action)][slot].reset();
}

std::optional<Key> KeyBindings::first(Action action) const {
  for (const auto& k : of(action))
    if (k) return k;
  return std::nullopt;
}

Key KeyBindings::key_for(Action action) const {
  if (std::optional<Key> k = first(action)) return *k;
  std::optional<Key> fallback = defaults().first(action);
  // Each action has a default key, so Escape here only covers an empty optional.
  return fallback.value_or(Key::Escape);
}

std::optional<Action> KeyBindings::action_of(Key key) const {
  for (size_t a = 0; a < kActionCount; ++a)
    for (const auto& k : keys[a])
      if (k == key) return static_cast<Action>(a);
  return std::nullopt;
}

bool is_reserved_key(Key key) { return key == Key::Enter || key == Key::Tab || key == Key::F11 || key >= Key::Count; }

bool Controls::held(Action action) {
  return any_key(action, [](Key k) { return engine::Input::held(k); });
}
bool Controls::went_down(Action action) {
  return any_key(action, [](Key k) { return engine::Input::went_down(k); });
}
bool Controls::went_up(Action action) {
  return any_key(action, [](Key k) { return engine::Input::went_up(k); });
}

}  // namespace vorlash
