#pragma once
// Runs the built `vorlash` program for end-to-end tests.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

struct ProgramResult {
  int status = -1;
  std::string output;  // stdout and stderr together
};

inline std::string vorlash_binary() {
  return std::string(VORLASH_BINARY_DIR) + "/app/vorlash";
}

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

// A fresh folder under the test's temporary directory.
inline std::filesystem::path fresh_dir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("vorlash_test_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}
