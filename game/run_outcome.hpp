#pragma once
// How the run of this process stands or how it ended, for the --report and the bot: a run is
// playing from its start (new or resumed) until the zone is won, the hero dies unrevived (lost) or
// the run is left from the pause screen or given up by a tester (abandoned). `cause` says what ended it.
// Before the first run the state is menu.
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlash {

enum class RunState : uint8_t { menu, playing, won, lost, abandoned };

struct RunOutcome {
  // Why a run ended.
  static constexpr std::string_view kZoneCleared = "zone_cleared";
  static constexpr std::string_view kReviveDeclined = "revive_declined";
  static constexpr std::string_view kReviveTimedOut = "revive_timed_out";
  static constexpr std::string_view kReviveAdFailed = "revive_ad_failed";
  static constexpr std::string_view kGaveUp = "gave_up";

  static inline RunState state = RunState::menu;
  static inline int32_t rooms_cleared = 0;  // in this run, the zone's last room and a save's first included
  static inline std::string cause;          // empty while playing

  // A run begins (`rooms_done` already cleared when a saved run is resumed).
  static void begin(int32_t rooms_done);
  static void room_cleared();
  // The run ends; the cause noted just before (a revive screen's choice) wins over `fallback`.
  static void end(RunState how, std::string_view fallback);
  // Notes why the run is about to end, for the end that follows in the same call.
  static void note_cause(std::string_view why) { noted_.assign(why.data(), why.size()); }
  static std::string_view state_name(RunState s);
  static void reset();

 private:
  static inline std::string noted_;
};

}  // namespace vorlash
