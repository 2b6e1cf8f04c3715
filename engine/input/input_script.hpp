#pragma once
// Recorded input, one event a line: `FRAME down KEY`, `FRAME up KEY` (KEY one of A D W S LEFT
// RIGHT UP DOWN SPACE ESCAPE) or `FRAME pointer down|move|up X Y` (canvas coordinates). Blank
// lines and lines starting with '#' are skipped. Frames must not go backwards. Feeding queues a
// frame's events before that tick samples input, so a replay acts exactly like the recording.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.hpp"

namespace engine {

struct ScriptEvent {
  uint64_t frame = 0;
  bool is_pointer = false;
  Key key = Key::A;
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

// Writes what a person plays in the same format: keys held and pointer events, by tick.
class InputRecorder {
 public:
  bool open(const std::string& path);
  // Call once per tick after input was sampled.
  void capture(uint64_t frame);
  void close();
  ~InputRecorder() { close(); }

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace engine
