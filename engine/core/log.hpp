#pragma once
// The debug log: three levels, an optional capture for tests, and a switch that hides output
// while still recording messages (start-up turns visible output off for the rest of the process).
#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel : uint8_t { Info, Warning, Error };

struct LogMessage {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void info(std::string_view text) { write(LogLevel::Info, text); }
  static void warning(std::string_view text) { write(LogLevel::Warning, text); }
  static void error(std::string_view text) { write(LogLevel::Error, text); }
  static void write(LogLevel level, std::string_view text);

  template <class... A>
  static void infof(fmt::format_string<A...> f, A&&... a) {
    info(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void warningf(fmt::format_string<A...> f, A&&... a) {
    warning(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void errorf(fmt::format_string<A...> f, A&&... a) {
    error(fmt::format(f, std::forward<A>(a)...));
  }

  // Whether messages reach stderr. Off still counts and captures them.
  static void set_output_enabled(bool enabled);
  static bool output_enabled();
  // Forces output on stderr even after the game switched it off (the --verbose flag).
  static void set_forced_output(bool forced);

  // Messages written so far, per level, since the process started (or the last reset_counts).
  static uint64_t count(LogLevel level);
  static void reset_counts();

  // Also sends every message to a file (the data directory's log), or stops when path is empty.
  static bool open_file(const std::string& path);
};

// Records every message while alive; tests read `messages` or ask `contains`.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogMessage>& messages() const { return messages_; }
  bool contains(std::string_view text) const;
  bool contains(LogLevel level, std::string_view text) const;
  size_t count_of(std::string_view text) const;
  void clear() { messages_.clear(); }

 private:
  friend class Log;
  std::vector<LogMessage> messages_;
  LogCapture* previous_ = nullptr;
};

}  // namespace engine
