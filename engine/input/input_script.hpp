#pragma once
// Recorded input, one event a line:
//   FRAME down|up KEY                 KEY one of A D W S LEFT RIGHT UP DOWN SPACE ESCAPE ENTER TAB
//   FRAME pointer down|move|up X Y    canvas coordinates
//   FRAME pad down|up BUTTON          BUTTON one of A B X Y BACK START LB RB DPAD_UP DPAD_DOWN
//                                     DPAD_LEFT DPAD_RIGHT
//   FRAME pad axis LEFTX|LEFTY V      the stick as the pad reports it, -1..1 (y positive up)
//   FRAME pad added|removed           a gamepad plugged in or unplugged
// Blank lines and lines starting with '#' are skipped. Frames must not go backwards. Feeding
// queues a frame's events before that tick samples input, so a replay acts exactly like the
// recording.
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.hpp"

namespace engine {

struct ScriptEvent {
  enum class Kind : uint8_t { Key, Pointer, PadButton, PadAxis, PadAdded, PadRemoved };
  uint64_t frame = 0;
  Kind kind = Kind::Key;
  bool is_pointer = false;  // kind == Pointer
  Key key = Key::A;
  PadButton button = PadButton::A;
  PadAxis axis = PadAxis::LeftX;
  float value = 0;
  bool down = false;
  PointerEvent pointer{};
};

class InputScript {
 public:
  // Parses a whole text; on failure returns nothing and sets `error` to a message naming the line.
  static std::optional<InputScript> parse(std::string_view text, std::string* error);
  static std::optional<InputScript> load(const std::string& path, std::string* error);

  // Queues every event of `frame` (call it from Engine::on_tick_begin).
  void feed(uint64_t frame);
  const std::vector<ScriptEvent>& events() const { return events_; }

 private:
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
};

// Writes what a person plays in the same format: keys, pad buttons and stick, pointer events, by
// tick.
class InputRecorder {
 public:
  bool open(const std::string& path);
  // Call once per tick after input was sampled.
  void capture(uint64_t frame);
  void close();
  ~InputRecorder() { close(); }

 private:
  std::FILE* file_ = nullptr;
  std::array<float, static_cast<size_t>(PadAxis::Count)> last_axes_{};
};

}  // namespace engine
