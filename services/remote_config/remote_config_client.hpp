#pragma once
// Network client of the remote configuration: one GET against the configured address, answered by
// a JSON object of key -> JSON text. The request runs on a worker thread; everything else, the
// delivery of its outcome included, happens on the thread that calls poll() (the main thread).
//
// Life of a fetch: start_fetch() -> last_fetch_status() Pending -> poll() returns nothing until the
// worker is done, then the FetchOutcome exactly once -> on Success, activate() makes the values
// current for value(). No thread outlives the client: cancel() and the destructor stop the worker
// within a few milliseconds and join it.
//
// How the game component reads it:
//   outcome Canceled -> "Fetch canceled."; Failure or Throttled -> "Fetch encountered an error.";
//   Success -> "Fetch completed successfully!". Then last_fetch_status(): Success -> activate();
//   Throttled -> throttle end in outcome.throttle_end; Failure with outcome Failure -> an error;
//   Failure with outcome Canceled -> another reason; Pending -> a newer fetch is still running.
#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "services/remote_config/remote_config_settings.hpp"
#include "services/remote_config/remote_config_types.hpp"
#include "services/remote_config/remote_http_get.hpp"

namespace vorlash {

class RemoteConfigClient {
 public:
  explicit RemoteConfigClient(RemoteConfigSettings settings);
  ~RemoteConfigClient();
  RemoteConfigClient(const RemoteConfigClient&) = delete;
  RemoteConfigClient& operator=(const RemoteConfigClient&) = delete;

  // Decided from the address alone (no network): Available for http:// and https:// only.
  DependencyStatus dependency_status() const { return dependency_; }
  const RemoteConfigSettings& settings() const { return settings_; }
  // The address for the log, without credentials or query.
  const std::string& printable_url() const { return printable_url_; }

  // Starts a fetch; false (and nothing new happens) while an earlier one is still undelivered.
  // Every accepted call yields one outcome from poll(). Without a usable address, or inside a
  // throttle window set by the server, the outcome (Failure / Throttled) comes on the next poll
  // without touching the network.
  bool start_fetch();
  // Once per frame. Nothing while pending; the outcome exactly once; no allocation while waiting.
  std::optional<FetchOutcome> poll();
  // True while an accepted fetch is still running on the worker (poll() would give nothing).
  bool in_flight() const { return pending_ && !outcome_ready_.load(std::memory_order_acquire); }
  // Stops a running fetch and joins the worker; an undelivered fetch then yields Canceled.
  void cancel();

  LastFetchStatus last_fetch_status() const { return last_status_; }
  // When the last delivered fetch was decided; none before the first.
  std::optional<UtcTime> last_fetch_time() const { return last_fetch_time_; }
  std::optional<UtcTime> throttle_end() const { return throttle_end_; }

  // Makes the values of the last successful fetch current; false when there was nothing new.
  bool activate();
  // The current text for key; none when the service holds no such key (or nothing was activated).
  std::optional<std::string> value(const std::string& key) const;
  const std::map<std::string, std::string>& active_values() const { return active_; }

 private:
  void run_worker();
  void deliver_now(FetchOutcome outcome);
  void record(const FetchOutcome& outcome);

  RemoteConfigSettings settings_;
  DependencyStatus dependency_;
  std::string printable_url_;

  HttpGetter http_;
  std::thread worker_;
  std::atomic<bool> cancel_requested_{false};
  std::atomic<bool> outcome_ready_{false};  // release by the worker, acquire by poll()
  std::optional<FetchOutcome> outcome_;     // written by the worker before outcome_ready_
  bool pending_ = false;                    // an accepted fetch has not been delivered yet
  bool canceled_ = false;                   // cancel() came before delivery

  LastFetchStatus last_status_ = LastFetchStatus::NoFetchYet;
  std::optional<UtcTime> last_fetch_time_;
  std::optional<UtcTime> throttle_end_;
  std::map<std::string, std::string> fetched_;
  bool fetched_is_new_ = false;
  std::map<std::string, std::string> active_;
};

// The outcome of one answered or failed request; pure, so the rules are testable on their own.
FetchOutcome interpret_http_answer(HttpAnswer answer, size_t max_body_bytes, UtcTime now);

}  // namespace vorlash
