#pragma once
// Vocabulary of the remote configuration client: whether the service can be used at all, how one
// fetch ended, and the service's "last fetch status" that the game component reads afterwards.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vorlash {

using UtcTime = std::chrono::system_clock::time_point;

// Decided once from the settings; only Available lets a fetch reach the network.
enum class DependencyStatus {
  Available,
  UnavailableMissing,  // no address configured: the game answers from its built-in texts at once
  UnavailableInvalid,  // an address we refuse: malformed, or a scheme other than http/https
};

// How one fetch ended. Exactly one outcome is delivered per accepted start_fetch().
enum class FetchStatus {
  Success,    // 2xx with a JSON object; values are waiting for activate()
  Failure,    // network error, time-out, non-2xx, oversize or malformed body, unusable address
  Throttled,  // the server said 429, or we are still inside a throttle window it set earlier
  Canceled,   // cancel() was called before the outcome was delivered
};

// The service's state as of the last delivered outcome. A canceled fetch counts as Failure.
enum class LastFetchStatus { NoFetchYet, Pending, Success, Failure, Throttled };

struct FetchOutcome {
  FetchStatus status = FetchStatus::Failure;
  std::string failure_reason;                 // empty on Success; short, printable, no credentials
  long http_status = 0;                       // 0 when no answer came (or none was asked for)
  std::map<std::string, std::string> values;  // key -> JSON text; filled on Success only
  UtcTime fetch_time{};                       // when the outcome was decided
  std::optional<UtcTime> throttle_end;        // set when status is Throttled
};

std::string_view to_string(DependencyStatus status);
std::string_view to_string(FetchStatus status);
std::string_view to_string(LastFetchStatus status);

// "2024-05-01 12:34:56 UTC": the form the game's log lines use for fetch and throttle times.
std::string format_utc(UtcTime time);

}  // namespace vorlash
