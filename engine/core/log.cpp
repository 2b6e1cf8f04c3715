/*
 * Delivers each message to the counters, stderr, an optional file and the live captures, in that
 * order. One function-local state, built on first use, holds the switches, the counts, the file
 * handle and the newest capture. Captures form a linked list through it: building one makes it the
 * head, destroying one takes it out again.
 */
#include "engine/core/log.hpp"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
  bool output_enabled = true;
  bool forced_output = false;
  std::array<uint64_t, 3> counts{};
  LogCapture* capture = nullptr;
  std::FILE* file = nullptr;
};

LogState& state() {
  static LogState s;
  return s;
}

const char* level_name(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
  LogState& s = state();
  ++s.counts[static_cast<size_t>(level)];
  if (s.output_enabled || s.forced_output)
    std::fprintf(stderr, "[%s] %.*s\n", level_name(level), static_cast<int>(text.size()), text.data());
  if (s.file) {
    std::fprintf(s.file, "[%s] %.*s\n", level_name(level), static_cast<int>(text.size()), text.data());
    // Flushed per message, so lines already written survive if the process ends abruptly.
    std::fflush(s.file);
  }
  // Walks from the newest capture to the oldest, so an inner capture does not hide messages from
  // the outer ones.
  for (LogCapture* c = s.capture; c; c = c->previous_) c->messages_.push_back({level, std::string(text)});
}

void Log::set_output_enabled(bool enabled) { state().output_enabled = enabled; }
bool Log::output_enabled() { return state().output_enabled; }
void Log::set_forced_output(bool forced) { state().forced_output = forced; }
uint64_t Log::count(LogLevel level) { return state().counts[static_cast<size_t>(level)]; }
void Log::reset_counts() { state().counts = {}; }

// The old file is closed first, so a failed open leaves no file log and returns false. Append mode
// keeps what the file already held.
bool Log::open_file(const std::string& path) {
  LogState& s = state();
  if (s.file) std::fclose(s.file);
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
  return path.empty() || s.file != nullptr;
}

LogCapture::LogCapture() : previous_(state().capture) { state().capture = this; }

LogCapture::~LogCapture() {
  // Captures nest like scopes; unlink this one wherever it sits.
  LogCapture** link = &state().capture;
  while (*link && *link != this) link = &(*link)->previous_;
  // With A, B, C opened in that order, destroying B makes C point at A.
  if (*link) *link = previous_;
}

bool LogCapture::contains(std::string_view text) const {
  for (const auto& m : messages_)
    if (m.text.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::contains(LogLevel level, std::string_view text) const {
  for (const auto& m : messages_)
    if (m.level == level && m.text.find(text) != std::string::npos) return true;
  return false;
}

size_t LogCapture::count_of(std::string_view text) const {
  size_t n = 0;
  for (const auto& m : messages_)
    if (m.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
