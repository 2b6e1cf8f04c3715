#pragma once
// Runs the built `vorlash` program for end-to-end tests.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "tests/support/scratch_folders.hpp"

struct ProgramResult {
  int status = -1;
  std::string output;  // stdout and stderr together
};

inline std::string vorlash_binary() { return std::string(VORLASH_BINARY_DIR) + "/app/vorlash"; }

inline ProgramResult run_command(const std::string& command) {
  ProgramResult r;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
  int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

inline ProgramResult run_vorlash(const std::string& args) { return run_command(vorlash_binary() + " " + args); }

// xvfb-run needs xauth for the display it starts.
inline bool has_xvfb() { return run_command("command -v xvfb-run && command -v xauth").status == 0; }

// The environment a windowed program runs in under the address sanitizer: without its leak check,
// because the checker's own thread crashes reading the GL driver's dynamic thread-local blocks, and
// libdbus and Xlib (through SDL) keep allocations until process exit. Every headless run keeps it.
inline std::string windowed_sanitizer_env() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return "ASAN_OPTIONS='" + std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0' ";
}

// Runs `vorlash args` in a window on a virtual X server, with sound through `audio_env` (silent by
// default). Parallel tests start their search for a free display at different numbers, and a
// server that fails to come up is tried again.
inline ProgramResult run_vorlash_in_window(const std::string& args,
                                           const std::string& audio_env = "SDL_AUDIODRIVER=dummy") {
  ProgramResult r;
  const std::string no_leak_check = windowed_sanitizer_env();
  for (int attempt = 0; attempt < 3; ++attempt) {
    int first_display = 100 + static_cast<int>((::getpid() * 7 + attempt * 131) % 800);
    r = run_command(no_leak_check + audio_env + " xvfb-run -a -n " + std::to_string(first_display) +
                    " -s '-screen 0 1280x720x24' " + vorlash_binary() + " " + args);
    if (r.output.find("Xvfb failed to start") == std::string::npos) break;
  }
  return r;
}

// A JSON file (a --report), or a discarded value when it is missing or broken.
inline nlohmann::json read_json(const std::filesystem::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

// A fresh folder under the test's temporary directory.
inline std::filesystem::path fresh_dir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("vorlash_test_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  remove_at_exit(dir);
  return dir;
}
