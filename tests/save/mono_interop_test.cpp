// Our save files against the real .NET binary serialiser, run under Mono: it reads what we write
// field for field, and we read what it writes (and would write back the very same bytes).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "game/save/save_data.hpp"
#include "tests/save/save_test_util.hpp"

namespace vorlash {
namespace {

bool on_path(const char* tool) {
  std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

struct ProcessRun {
  int status = -1;
  std::vector<std::string> lines;
};

ProcessRun run(const std::string& command) {
  ProcessRun result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  std::string text;
  std::array<char, 4096> chunk;
  size_t n;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) text.append(chunk.data(), n);
  result.status = ::pclose(pipe);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.lines.push_back(line);
  return result;
}

// Compiles the interop program once per test process.
class MonoInterop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    have_mono_ = on_path("mcs") && on_path("mono");
    if (!have_mono_) return;
    const char* source_dir = std::getenv("VORLASH_SOURCE_DIR");
    std::string source = std::string(source_dir ? source_dir : ".") + "/tests/save/mono/SaveInterop.cs";
    dir_ = test::fresh_dir("mono");
    // The output name makes the assembly "Assembly-CSharp", the library name our files carry.
    std::string command = "mcs -nologo -out:" + dir_ + "/Assembly-CSharp.exe " + source + " 2>&1";
    ProcessRun compiled = run(command);
    compiled_ = compiled.status == 0;
    for (const std::string& line : compiled.lines) compile_log_ += line + "\n";
  }

  void SetUp() override {
    ASSERT_TRUE(have_mono_) << "mcs or mono is not on PATH: install mono-mcs and mono-runtime (scripts/deps.sh)";
    ASSERT_TRUE(compiled_) << compile_log_;
  }

  static ProcessRun mono(const std::string& args) { return run("mono " + dir_ + "/Assembly-CSharp.exe " + args); }

  static inline bool have_mono_ = false;
  static inline std::string dir_;
  static inline bool compiled_ = false;
  static inline std::string compile_log_;
};

constexpr const char* kScenarios[] = {"fresh", "in_progress", "nulls", "odd"};

TEST_F(MonoInterop, WeReadWhatTheSerialiserWrites) {
  for (const char* scenario : kScenarios) {
    SCOPED_TRACE(scenario);
    std::string file = dir_ + "/" + scenario + ".sav";
    ProcessRun written = mono(std::string("write ") + scenario + " " + file);
    ASSERT_EQ(written.status, 0);
    std::vector<uint8_t> bytes = test::read_bytes(file);
    DecodeResult decoded = decode_save(bytes);
    ASSERT_TRUE(decoded.data) << decoded.error;
    EXPECT_EQ(test::canonical_lines(*decoded.data), written.lines);
    // Same record, same bytes: ids, string references, null runs and layouts all match.
    EXPECT_EQ(encode_save(*decoded.data), bytes);
  }
}

TEST_F(MonoInterop, TheSerialiserReadsWhatWeWrite) {
  std::vector<std::pair<std::string, Save_Data>> records = {{"mid_run", test::mid_run_save()},
                                                            {"default", Save_Data{}}};
  for (const char* scenario : kScenarios) {
    std::string file = dir_ + "/src_" + scenario + ".sav";
    ASSERT_EQ(mono(std::string("write ") + scenario + " " + file).status, 0);
    DecodeResult decoded = decode_save(test::read_bytes(file));
    ASSERT_TRUE(decoded.data) << decoded.error;
    Save_Data changed = *decoded.data;
    changed.gold ^= 0x5A5A;  // so the file Mono reads back is ours, not a copy of its own
    records.emplace_back(scenario, changed);
  }
  for (const auto& [name, data] : records) {
    SCOPED_TRACE(name);
    std::string file = dir_ + "/ours_" + name + ".sav";
    test::write_bytes(file, encode_save(data));
    ProcessRun read = mono("read " + file);
    ASSERT_EQ(read.status, 0);
    EXPECT_EQ(read.lines, test::canonical_lines(data));
  }
}

}  // namespace
}  // namespace vorlash
