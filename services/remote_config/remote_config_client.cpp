/*
 * Runs one remote configuration fetch at a time on a worker thread and hands its outcome to the
 * polling thread. start_fetch() either launches run_worker() or stores a ready outcome through
 * deliver_now(); both paths end by setting outcome_ready_, which poll() needs before it joins the
 * worker, records the result and returns it. Fetched values wait in fetched_ until activate()
 * moves them to active_, where value() looks. A running worker owns outcome_ until that flag is
 * set.
 */
#include "services/remote_config/remote_config_client.hpp"

#include <fmt/format.h>

#include <exception>

#include "engine/core/log.hpp"
#include "services/remote_config/remote_config_values.hpp"

namespace vorlash {
namespace {

constexpr auto kThrottleWithoutRetryAfter = std::chrono::seconds(60);
constexpr long kTooManyRequests = 429;

FetchOutcome failure(std::string reason, long http_status, UtcTime now) {
  FetchOutcome outcome;
  outcome.status = FetchStatus::Failure;
  outcome.failure_reason = std::move(reason);
  outcome.http_status = http_status;
  outcome.fetch_time = now;
  return outcome;
}

FetchOutcome throttled(UtcTime until, long http_status, UtcTime now) {
  FetchOutcome outcome;
  outcome.status = FetchStatus::Throttled;
  outcome.failure_reason = fmt::format("throttled by the server until {}", format_utc(until));
  outcome.http_status = http_status;
  outcome.fetch_time = now;
  outcome.throttle_end = until;
  return outcome;
}

FetchOutcome canceled(UtcTime now) {
  FetchOutcome outcome;
  outcome.status = FetchStatus::Canceled;
  outcome.failure_reason = "fetch canceled";
  outcome.fetch_time = now;
  return outcome;
}

UtcTime utc_now() { return std::chrono::system_clock::now(); }

}  // namespace

FetchOutcome interpret_http_answer(HttpAnswer answer, size_t max_body_bytes, UtcTime now) {
  switch (answer.result) {
    case HttpAnswer::Result::Canceled: return canceled(now);
    case HttpAnswer::Result::TooLarge:
      return failure(fmt::format("answer is larger than {} bytes", max_body_bytes), answer.http_status, now);
    case HttpAnswer::Result::TransportError:
      return failure(fmt::format("request failed: {}", answer.error), answer.http_status, now);
    case HttpAnswer::Result::Answered: break;
  }
  // This must come before the general status test, which would report 429 as a plain Failure
  // without a throttle end. With Retry-After "120" the window ends 120 seconds after now; with no
  // header, or one that cannot be parsed, it ends after 60.
  if (answer.http_status == kTooManyRequests) {
    const auto wait = answer.retry_after ? parse_retry_after(*answer.retry_after, now) : std::nullopt;
    return throttled(now + wait.value_or(kThrottleWithoutRetryAfter), answer.http_status, now);
  }
  if (answer.http_status < 200 || answer.http_status > 299)
    return failure(fmt::format("server answered HTTP {}", answer.http_status), answer.http_status, now);

  RemoteValuesParse parsed = parse_remote_values(answer.body);
  if (!parsed.ok) return failure(std::move(parsed.error), answer.http_status, now);
  FetchOutcome outcome;
  outcome.status = FetchStatus::Success;
  outcome.http_status = answer.http_status;
  outcome.values = std::move(parsed.values);
  outcome.fetch_time = now;
  return outcome;
}

// settings_ is initialised first and the other two initialisers read it, so it must stay declared
// ahead of them in the class.
RemoteConfigClient::RemoteConfigClient(RemoteConfigSettings settings)
    : settings_(std::move(settings)),
      dependency_(check_remote_address(settings_.url)),
      printable_url_(redacted_url(settings_.url)) {}

RemoteConfigClient::~RemoteConfigClient() { cancel(); }

bool RemoteConfigClient::start_fetch() {
  if (pending_) return false;
  pending_ = true;
  canceled_ = false;
  last_status_ = LastFetchStatus::Pending;
  const UtcTime now = utc_now();
  if (dependency_ != DependencyStatus::Available) {
    deliver_now(failure(fmt::format("remote configuration unavailable: {}", to_string(dependency_)), 0, now));
    return true;
  }
  // The stored end is reported again, so asking early does not lengthen the window. An expired end
  // may stay set, since this comparison ignores it.
  if (throttle_end_ && now < *throttle_end_) {
    deliver_now(throttled(*throttle_end_, 0, now));
    return true;
  }
  // The flag may still be true from an earlier cancel() and would stop the new transfer at once,
  // so it is reset before the thread starts.
  cancel_requested_.store(false);
  outcome_ready_.store(false);
  try {
    // poll() joined the previous worker before clearing pending_; assigning over a joinable
    // std::thread would terminate the program.
    worker_ = std::thread([this] { run_worker(); });
  } catch (const std::exception& e) {
    deliver_now(failure(fmt::format("could not start the fetch thread: {}", e.what()), 0, now));
  }
  return true;
}

void RemoteConfigClient::run_worker() {
  FetchOutcome outcome;
  // An exception leaving a thread function ends the program, so a std::exception becomes a Failure
  // outcome here.
  try {
    outcome = interpret_http_answer(http_.get(settings_, cancel_requested_), settings_.max_body_bytes, utc_now());
  } catch (const std::exception& e) {
    outcome = failure(fmt::format("fetch failed: {}", e.what()), 0, utc_now());
  }
  outcome_ = std::move(outcome);
  // The release store follows the write to outcome_, so a poll() that sees true also sees the
  // whole outcome.
  outcome_ready_.store(true, std::memory_order_release);
}

void RemoteConfigClient::deliver_now(FetchOutcome outcome) {
  outcome_ = std::move(outcome);
  outcome_ready_.store(true, std::memory_order_release);
}

std::optional<FetchOutcome> RemoteConfigClient::poll() {
  if (!pending_ || !outcome_ready_.load(std::memory_order_acquire)) return std::nullopt;
  if (worker_.joinable()) worker_.join();
  // A cancel wins even when the worker had already finished with Success; its values are then
  // dropped.
  FetchOutcome outcome = canceled_ ? canceled(utc_now()) : std::move(*outcome_);
  outcome_.reset();
  outcome_ready_.store(false);
  pending_ = false;
  record(outcome);
  return outcome;
}

void RemoteConfigClient::record(const FetchOutcome& outcome) {
  last_fetch_time_ = outcome.fetch_time;
  switch (outcome.status) {
    case FetchStatus::Success:
      last_status_ = LastFetchStatus::Success;
      // Copied, not moved: poll() still returns this outcome, values included, to its caller.
      fetched_ = outcome.values;
      fetched_is_new_ = true;
      engine::Log::infof("Remote config: {} keys fetched from {}", outcome.values.size(), printable_url_);
      return;
    case FetchStatus::Throttled:
      last_status_ = LastFetchStatus::Throttled;
      throttle_end_ = outcome.throttle_end;
      break;
    case FetchStatus::Failure:
    case FetchStatus::Canceled: last_status_ = LastFetchStatus::Failure; break;
  }
  const engine::LogLevel level =
      outcome.status == FetchStatus::Canceled ? engine::LogLevel::Info : engine::LogLevel::Warning;
  engine::Log::write(level,
                     fmt::format("Remote config: fetch from {} did not succeed: {}",
                                 printable_url_.empty() ? "(no address)" : printable_url_, outcome.failure_reason));
}

void RemoteConfigClient::cancel() {
  if (!pending_) return;
  canceled_ = true;
  if (worker_.joinable()) {
    // The flag goes up before the wake, so the woken transfer loop finds it set. pending_ stays
    // true, leaving poll() to deliver the Canceled outcome.
    cancel_requested_.store(true);
    http_.wake();
    worker_.join();
  }
}

bool RemoteConfigClient::activate() {
  if (!fetched_is_new_) return false;
  // The new set replaces the old one whole, so keys missing from the latest answer disappear.
  // clear() is needed because a moved-from map has no specified contents.
  active_ = std::move(fetched_);
  fetched_.clear();
  fetched_is_new_ = false;
  return true;
}

std::optional<std::string> RemoteConfigClient::value(const std::string& key) const {
  const auto found = active_.find(key);
  if (found == active_.end()) return std::nullopt;
  return found->second;
}

}  // namespace vorlash
