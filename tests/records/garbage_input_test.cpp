/*
 * Damages good record texts at random and hands each result to all the record parsers and to the
 * fraction shortener, whatever kind of record it began as. The Mutator starts from a fixed state,
 * so each run makes the same sequence of edits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/utils.hpp"
#include "game/records/record_json.hpp"
#include "world/builtin/builtin_content.hpp"

namespace vorlash {
namespace {

// Small deterministic generator so a failure names a reproducible case.
struct Mutator {
  uint64_t state;
  uint32_t next() {
    // A linear congruential step, where unsigned overflow does the modulo 2^64. The low bits of
    // such a generator repeat in short cycles, so only the top 31 are returned.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33);
  }
  std::string mutate(std::string text) {
    static constexpr char kBytes[] = "{}[]\",:.-+0123456789eE \\\x80\xff";
    int edits = 1 + static_cast<int>(next() % 4);
    // An erase can empty the text, and the remainder by its size would then divide by zero.
    for (int i = 0; i < edits && !text.empty(); ++i) {
      size_t at = next() % text.size();
      switch (next() % 3) {
        // sizeof counts the closing zero of the literal, hence the minus one.
        case 0: text[at] = kBytes[next() % (sizeof kBytes - 1)]; break;
        case 1: text.erase(at, 1 + next() % 8); break;
        default: text.insert(at, 1, kBytes[next() % (sizeof kBytes - 1)]); break;
      }
    }
    return text;
  }
};

// Every reader takes damaged texts without throwing; run under the sanitizers this also checks
// that nothing reads out of bounds.
TEST(GarbageInput, DamagedTextsNeverThrow) {
  Player_Config config;
  std::vector<std::string> seeds;
  for (const char* key : {"worlds", "w1-2", "e_bat", "player_config", "t1", "1_1"})
    if (auto text = builtin_text(key, config)) seeds.push_back(*text);
  seeds.push_back(to_json_text(config));
  // Written out so that a nested room is among the seeds even when neither room file is embedded.
  seeds.emplace_back(R"({"entr":{"x":1,"y":2},"plat":[{"x":1,"y":2,"z":3}],"e":[{"n":"e_bat","p":[{"x":1,"y":1}]}]})");

  engine::LogCapture quiet;
  bool shown = engine::Log::output_enabled();
  engine::Log::set_output_enabled(false);  // thousands of refusals would drown the test output
  Mutator m{12345};
  for (int round = 0; round < 150; ++round) {
    for (const std::string& seed : seeds) {
      std::string text = m.mutate(seed);
      SCOPED_TRACE(text.substr(0, 200));
      EXPECT_NO_THROW({
        parse_record<Worlds>(text);
        parse_record<World>(text);
        parse_record<Level>(text);
        parse_record<Remote_Enemy>(text);
        parse_record<Player_Config>(text);
        engine::Utils::smaller_json_floating_point(text);
      });
    }
    // Keeps the captured refusals from piling up over the 150 rounds.
    quiet.clear();
  }
  engine::Log::set_output_enabled(shown);
}

}  // namespace
}  // namespace vorlash
