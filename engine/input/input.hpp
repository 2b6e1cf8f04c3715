#pragma once
// Input sampled per tick: keys held / went down / went up this tick, and the pointer (mouse or
// touch) events of the tick in canvas coordinates (the 1920×1080 reference canvas). The window
// and recorded-input files queue events; the frame loop moves them into the tick.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

enum class Key : uint8_t { A, D, W, S, Left, Right, Up, Down, Space, Escape, F11, Enter, Count };

std::optional<Key> key_from_name(std::string_view name);  // "A", "LEFT", "SPACE", …
std::string_view key_name(Key key);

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

  // Feeding, from the platform or a script; applied at the next begin_tick.
  static void queue_key(Key key, bool down);
  static void queue_pointer(PointerEvent event);

  static void begin_tick();
  static void reset();
  // Releases every held key (focus loss).
  static void release_all();

 private:
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  static size_t idx(Key k) { return static_cast<size_t>(k); }
  struct KeyEvent {
    Key key;
    bool down;
  };
  struct State {
    std::array<bool, kKeys> held{}, down{}, up{};
    std::vector<KeyEvent> key_queue;
    std::vector<PointerEvent> pointer_queue, pointer_tick;
    std::array<std::optional<Vec2>, 11> pointers{};
  };
  static State& s() {
    static State st;
    return st;
  }
};

}  // namespace engine
