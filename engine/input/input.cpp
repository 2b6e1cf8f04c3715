#include "engine/input/input.hpp"

namespace engine {
namespace {
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kNames = {
    "A", "D", "W", "S", "LEFT", "RIGHT", "UP", "DOWN", "SPACE", "ESCAPE", "F11", "ENTER"};
}

std::optional<Key> key_from_name(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

std::string_view key_name(Key key) { return kNames[static_cast<size_t>(key)]; }

std::optional<Vec2> Input::pointer_position(int pointer_id) {
  if (pointer_id < 0 || static_cast<size_t>(pointer_id) >= s().pointers.size()) return std::nullopt;
  return s().pointers[static_cast<size_t>(pointer_id)];
}

void Input::queue_key(Key key, bool down) { s().key_queue.push_back({key, down}); }
void Input::queue_pointer(PointerEvent event) { s().pointer_queue.push_back(event); }

void Input::begin_tick() {
  State& st = s();
  st.down.fill(false);
  st.up.fill(false);
  for (const KeyEvent& e : st.key_queue) {
    size_t i = idx(e.key);
    if (e.down && !st.held[i]) st.down[i] = true;
    if (!e.down && st.held[i]) st.up[i] = true;
    st.held[i] = e.down;
  }
  st.key_queue.clear();
  st.pointer_tick.swap(st.pointer_queue);
  st.pointer_queue.clear();
  for (const PointerEvent& e : st.pointer_tick) {
    if (e.pointer_id < 0 || static_cast<size_t>(e.pointer_id) >= st.pointers.size()) continue;
    auto& slot = st.pointers[static_cast<size_t>(e.pointer_id)];
    if (e.phase == PointerPhase::Up)
      slot.reset();
    else
      slot = e.position;
  }
}

void Input::release_all() {
  for (size_t i = 0; i < kKeys; ++i)
    if (s().held[i]) queue_key(static_cast<Key>(i), false);
}

void Input::reset() { s() = State{}; }

}  // namespace engine
