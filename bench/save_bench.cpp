// Save file encode and decode for a record in the middle of a run (four sequences, perks, timers):
// the cost of the save written at every room exit and of the load at start-up.
#include <benchmark/benchmark.h>

#include "game/save/save_data.hpp"

namespace {

using vorlash::Save_Data;
using vorlash::SavedLevelSequence;
using Names = std::vector<std::optional<std::string>>;

// The same record as the "in_progress" scenario of the Mono interop program, so the figures compare.
Save_Data mid_run() {
  Save_Data d;
  d.accountGUID = "3f2b8c1e-9d4a-4e2f-8b61-0c5d7e9a1b23";
  d.lives = 3;
  d.crystals = 420;
  d.gold = 12345;
  d.total_played_time = 3601.25f;
  d.player_level = 7;
  d.player_xp = 830;
  d.world_to_play = 3;
  for (int i = 0; i < 73; ++i) (*d.upgrades)[i] = i;
  d.powerUsesLeft = std::vector<int32_t>{2, 0, 1};
  d.unlocked_powers = std::vector<bool>{true, true, false};
  d.last_session_date = {638400000000000000, 1};
  d.current_health = 57.5f;
  d.run_upgrades = std::vector<int32_t>(73, 0);
  for (int i = 0; i < 73; ++i) (*d.run_upgrades)[i] = 100 + i;
  d.current_world_index = 3;
  d.angel_perk_save = "MORE_DAMAGE";
  d.perk_chosen_save = "MORE_DAMAGE,FIRE_SHOT";
  d.level_sequences = std::vector<SavedLevelSequence>{
      {"forest", 1, 4, 1.0f, Names{"3_2", "3_4"}},
      {"forest", 5, 5, 1.5f, Names{"3_merchant"}},
      {"cave", 6, 9, 2.0f, Names{"3_6", "3_7", "3_8"}},
      {"cave", 10, 10, 3.0f, Names{"3_boss"}},
  };
  d.level_name = "3_7";
  d.SFXVolume = 1;
  d.MusicVolume = 0.8f;
  d.xp_to_level_up = std::vector<int32_t>{100, 250, 500, 900};
  return d;
}

void BM_SaveEncode(benchmark::State& state) {
  Save_Data d = mid_run();
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    vorlash::encode_save(d, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveEncode);

void BM_SaveDecode(benchmark::State& state) {
  std::vector<uint8_t> bytes = vorlash::encode_save(mid_run());
  for (auto _ : state) {
    vorlash::DecodeResult r = vorlash::decode_save(bytes);
    benchmark::DoNotOptimize(r.data);
  }
}
BENCHMARK(BM_SaveDecode);

}  // namespace
