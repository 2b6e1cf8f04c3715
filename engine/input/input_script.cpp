/*
 * Turns lines of text into a list of input events, and sampled input back into such lines. Parsing
 * splits the text into lines and words, appends one event per valid line and gives up at the first
 * bad one. Feeding then walks that list with a cursor that only moves forward and hands due events
 * to the Input queues. Recording runs the other way: after a successful open, each capture reads
 * what Input reports for the tick and writes it out. Both directions draw their keys from one
 * table.
 */
#include "engine/input/input_script.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"

namespace engine {

namespace {
// Splits on runs of spaces, tabs and carriage returns, so "12  down A\r" gives "12", "down", "A"
// and files with Windows line ends work. No returned word is empty. The words are views into
// `line` and must not outlive its text.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

template <class T>
bool number(std::string_view w, T& out) {
  // The whole word has to be consumed: "12x" reads as 12 but stops at the x, so it is refused. For
  // an unsigned frame a leading minus sign is refused too.
  auto r = std::from_chars(w.data(), w.data() + w.size(), out);
  return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

constexpr Key kScriptKeys[] = {Key::A,  Key::D,    Key::W,     Key::S,      Key::Left,  Key::Right,
                               Key::Up, Key::Down, Key::Space, Key::Escape, Key::Enter, Key::Tab};

std::optional<Key> script_key(std::string_view name) {
  auto k = key_from_name(name);
  if (!k) return std::nullopt;
  // A name the engine knows but the table lacks counts as unknown, which keeps scripts to the keys
  // the recorder polls.
  for (Key allowed : kScriptKeys)
    if (*k == allowed) return k;
  return std::nullopt;
}
}  // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, std::string* error) {
  InputScript script;
  size_t line_no = 0;
  uint64_t last_frame = 0;
  // Reads line_no by reference, so the message carries the line being parsed at the time of the
  // call. Returning nullopt lets each caller fail in one statement.
  auto fail = [&](std::string_view why, std::string_view line) {
    if (error) *error = "input line " + std::to_string(line_no) + ": " + std::string(why) + ": " + std::string(line);
    return std::nullopt;
  };
  size_t pos = 0;
  // `<=` lets an empty text, or the empty piece after a final newline, pass through once. For
  // "a\n" the second round starts at 2, the size, finds an empty line and breaks.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    auto w = words(line);
    // Reading w[0][0] is fine here because words() drops empty words.
    if (w.empty() || w[0][0] == '#') {
      if (end == text.size()) break;
      continue;
    }
    ScriptEvent e;
    if (!number(w[0], e.frame)) return fail("bad frame number", line);
    // Equal frames are allowed and keep their order in the file. feed stops at the first event
    // that is not due, so an earlier frame placed behind a later one would be held up.
    if (e.frame < last_frame) return fail("frame goes backwards", line);
    last_frame = e.frame;
    if (w.size() == 3 && (w[1] == "down" || w[1] == "up")) {
      auto k = script_key(w[2]);
      if (!k) return fail("unknown key", line);
      e.key = *k;
      e.down = w[1] == "down";
    } else if (w.size() >= 3 && w[1] == "pad") {
      if (w.size() == 3 && (w[2] == "added" || w[2] == "removed")) {
        e.kind = w[2] == "added" ? ScriptEvent::Kind::PadAdded : ScriptEvent::Kind::PadRemoved;
      } else if (w.size() == 4 && (w[2] == "down" || w[2] == "up")) {
        auto b = pad_button_from_name(w[3]);
        if (!b) return fail("unknown pad button", line);
        e.kind = ScriptEvent::Kind::PadButton;
        e.button = *b;
        e.down = w[2] == "down";
      } else if (w.size() == 5 && w[2] == "axis") {
        auto a = pad_axis_from_name(w[3]);
        if (!a) return fail("unknown pad axis", line);
        e.kind = ScriptEvent::Kind::PadAxis;
        e.axis = *a;
        // strtof needs a terminated string, and a view into the middle of the text has no
        // terminator, hence the copy.
        std::string value(w[4]);
        char* end = nullptr;
        e.value = std::strtof(value.c_str(), &end);
        // NaN would pass both range comparisons, since each is false for it, so the finite check
        // has to stand beside them.
        if (end != value.c_str() + value.size() || !std::isfinite(e.value) || e.value < -1 || e.value > 1)
          return fail("pad axis value must be a number from -1 to 1", line);
      } else {
        return fail("expected 'FRAME pad down|up BUTTON', 'FRAME pad axis LEFTX|LEFTY V' or 'FRAME pad added|removed'",
                    line);
      }
    } else if (w.size() == 5 && w[1] == "pointer") {
      e.kind = ScriptEvent::Kind::Pointer;
      e.is_pointer = true;
      if (w[2] == "down")
        e.pointer.phase = PointerPhase::Down;
      else if (w[2] == "move")
        e.pointer.phase = PointerPhase::Move;
      else if (w[2] == "up")
        e.pointer.phase = PointerPhase::Up;
      else
        return fail("unknown pointer phase", line);
      if (!number(w[3], e.pointer.position.x) || !number(w[4], e.pointer.position.y))
        return fail("bad pointer position", line);
    } else {
      return fail("expected 'FRAME down|up KEY', 'FRAME pointer down|move|up X Y' or 'FRAME pad ...'", line);
    }
    script.events_.push_back(e);
    if (end == text.size()) break;
  }
  return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open input file " + path;
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // The temporary string lives until parse returns, and the events hold no views into it.
  return parse(ss.str(), error);
}

// Takes everything due up to `frame`, not just exact matches. With events at 3, 5 and 5, a first
// call with 4 queues one and a later call with 7 queues both others. The cursor never goes back,
// so frames should be passed in rising order.
void InputScript::feed(uint64_t frame) {
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const ScriptEvent& e = events_[next_++];
    switch (e.kind) {
      case ScriptEvent::Kind::Key: Input::queue_key(e.key, e.down); break;
      case ScriptEvent::Kind::Pointer: Input::queue_pointer(e.pointer); break;
      case ScriptEvent::Kind::PadButton: Input::queue_pad_button(e.button, e.down); break;
      case ScriptEvent::Kind::PadAxis: Input::queue_pad_axis(e.axis, e.value); break;
      case ScriptEvent::Kind::PadAdded: Input::queue_pad_connection(true); break;
      case ScriptEvent::Kind::PadRemoved: Input::queue_pad_connection(false); break;
    }
  }
}

bool InputRecorder::open(const std::string& path) {
  // Reopening ends a recording still in progress, so its file handle is not lost.
  close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    Log::errorf("INPUT: cannot write record file {}", path);
    return false;
  }
  std::fputs("# recorded input: FRAME down|up KEY, FRAME pointer down|move|up X Y, FRAME pad ...\n", file_);
  // The axis baseline is zero, so a stick already held when recording begins is written by the
  // first capture.
  last_axes_ = {};
  return true;
}

void InputRecorder::capture(uint64_t frame) {
  if (!file_) return;
  const auto f = static_cast<unsigned long long>(frame);
  // A pad plugged in and out within one tick is recorded as plugged in, then out.
  if (Input::pad_added_this_tick()) std::fprintf(file_, "%llu pad added\n", f);
  if (Input::pad_removed_this_tick()) {
    std::fprintf(file_, "%llu pad removed\n", f);
    // After an unplug the baseline is zero again: an axis that now reads 0 gets no line, while a
    // non-zero reading is written afresh.
    last_axes_ = {};
  }
  for (size_t i = 0; i < static_cast<size_t>(PadButton::Count); ++i) {
    auto b = static_cast<PadButton>(i);
    if (Input::went_down(b)) std::fprintf(file_, "%llu pad down %s\n", f, std::string(pad_button_name(b)).c_str());
    if (Input::went_up(b)) std::fprintf(file_, "%llu pad up %s\n", f, std::string(pad_button_name(b)).c_str());
  }
  for (size_t i = 0; i < last_axes_.size(); ++i) {
    auto a = static_cast<PadAxis>(i);
    if (Input::raw_axis(a) == last_axes_[i]) continue;
    last_axes_[i] = Input::raw_axis(a);
    // Nine significant digits are enough for a float to read back as exactly the same value.
    std::fprintf(file_, "%llu pad axis %s %.9g\n", f, std::string(pad_axis_name(a)).c_str(), last_axes_[i]);
  }
  for (Key k : kScriptKeys) {
    if (Input::went_down(k))
      std::fprintf(file_, "%llu down %s\n", (unsigned long long)frame, std::string(key_name(k)).c_str());
    if (Input::went_up(k))
      std::fprintf(file_, "%llu up %s\n", (unsigned long long)frame, std::string(key_name(k)).c_str());
  }
  for (const PointerEvent& e : Input::pointer_events()) {
    const char* phase = e.phase == PointerPhase::Down ? "down" : e.phase == PointerPhase::Move ? "move" : "up";
    // Positions keep one decimal: 10.26 is written as 10.3.
    std::fprintf(file_, "%llu pointer %s %.1f %.1f\n", (unsigned long long)frame, phase, e.position.x, e.position.y);
  }
}

void InputRecorder::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace engine
