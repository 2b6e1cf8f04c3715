/*
 * Answers configuration requests from a remote fetch, or from the built-in texts when that fetch
 * fails or comes too late. awake starts the fetch and sets a deadline, update polls for the
 * outcome, and get_data holds each request until the service is ready or has given up. On giving
 * up, a plain RemoteConfig takes over as the global source, while requests already waiting here
 * are answered from the same built-in texts. The state, the ready flag and the deadline are shared
 * by all these paths, so they must change together.
 */
#include "world/remote_config.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "world/builtin/builtin_content.hpp"

namespace vorlash {

void answer_from_builtin(const std::string& key, Json_Container_For_Corotines& cont) {
  // Cleared even when the key has no text: load_routine repeats a failed request after a pause,
  // but takes a missing result as empty text and goes on.
  cont.failed = false;
  cont.result = builtin_text(key, GI::config);
}

engine::Routine RemoteConfig::get_data(std::string key, std::shared_ptr<Json_Container_For_Corotines> cont) {
  answer_from_builtin(key, *cont);
  // There is nothing to wait for; the co_return is what makes this function a coroutine.
  co_return;
}

void RemoteConfigService::awake() {
  client_ = std::make_unique<RemoteConfigClient>(settings);
  dependency_status = client_->dependency_status();
  if (dependency_status != DependencyStatus::Available) {
    engine::Log::errorf("Could not resolve all remote config dependencies: {}", to_string(dependency_status));
    // No fetch is started and no deadline set. update then does nothing, and gave_up reports true
    // on the state alone, so requests go straight to the built-in texts.
    state_ = State::Dead;
    return;
  }
  // The in-service defaults (`defaults`) are empty; nothing to hand over.
  engine::Log::infof("Remote config configured ({})", client_->printable_url());
  // A negative setting counts as 0, which puts the deadline at this very moment, so requests do
  // not wait at all.
  const int64_t wait_ms = std::max<int64_t>(client_->settings().startup_wait_ms, 0);
  answer_deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  state_ = State::Fetching;
  client_->start_fetch();
  // The condition holds a Ref and not a bare this, so it turns false once the service is gone. It
  // also ends when the state leaves Fetching or the deadline passes.
  outside_wait_ = engine::add_outside_wait([self = engine::Ref<RemoteConfigService>(this)] {
    return self && self->state_ == State::Fetching && self->client_->in_flight() &&
           std::chrono::steady_clock::now() < self->answer_deadline_;
  });
}

void RemoteConfigService::update() {
  if (state_ != State::Fetching && state_ != State::Pending) return;
  // Polling comes before the deadline check, so an outcome that is there in this tick is used even
  // if it is late.
  if (std::optional<FetchOutcome> outcome = client_->poll()) {
    on_fetch_delivered(*outcome);
    return;
  }
  give_up_if_late();
}

void RemoteConfigService::give_up_if_late() {
  if ((state_ == State::Fetching || state_ == State::Pending) && std::chrono::steady_clock::now() >= answer_deadline_)
    give_up_waiting();
}

void RemoteConfigService::on_destroy() {
  // An id of 0 means no wait was registered, as when awake stopped at the dependency check.
  if (outside_wait_) engine::remove_outside_wait(outside_wait_);
  outside_wait_ = 0;
  if (client_) client_->cancel();
}

void RemoteConfigService::give_up_waiting() {
  engine::Log::warningf("Remote config: no answer within {} ms; the built-in texts answer from now on",
                        client_->settings().startup_wait_ms);
  client_->cancel();
  client_->poll();  // records the canceled fetch
  replace_with_builtin_source();
  // Set last, because replace_with_builtin_source has just set Replaced.
  state_ = State::TimedOut;
}

void RemoteConfigService::on_fetch_delivered(const FetchOutcome& outcome) {
  switch (outcome.status) {
    case FetchStatus::Canceled: engine::Log::info("Fetch canceled."); break;
    case FetchStatus::Failure:
    case FetchStatus::Throttled: engine::Log::info("Fetch encountered an error."); break;
    case FetchStatus::Success: engine::Log::info("Fetch completed successfully!"); break;
  }
  // The outcome above only chooses a log line; what happens to the service depends on the client's
  // own record of the last fetch.
  switch (client_->last_fetch_status()) {
    case LastFetchStatus::Success: {
      // Activation comes before the ready flag, since waiting requests read values from the client
      // as soon as they see that flag.
      client_->activate();
      ready_to_rock = true;
      state_ = State::Ready;
      std::string when = client_->last_fetch_time() ? format_utc(*client_->last_fetch_time()) : std::string();
      engine::Log::info("Remote data loaded and ready (last fetch time {" + when + "}).");
      break;
    }
    case LastFetchStatus::Throttled:
      replace_with_builtin_source();
      engine::Log::info("Fetch throttled until " +
                        (client_->throttle_end() ? format_utc(*client_->throttle_end()) : std::string("?")));
      break;
    case LastFetchStatus::Failure:
      replace_with_builtin_source();
      if (outcome.status == FetchStatus::Failure) engine::Log::info("Fetch failed for unknown reason");
      break;
    case LastFetchStatus::Pending:
      // Still counts as waiting: update keeps polling, and the deadline applies as before.
      state_ = State::Pending;
      engine::Log::info("Latest Fetch call still pending.");
      break;
    case LastFetchStatus::NoFetchYet: break;
  }
}

void RemoteConfigService::replace_with_builtin_source() {
  state_ = State::Replaced;
  engine::Object* host = GI::go ? GI::go.get() : &object();
  RemoteConfig* builtin = host->add_component<RemoteConfig>();
  // The global source is switched only if it is this service or unset, so a different source
  // installed meanwhile stays in force.
  if (GI::remote_config == this || GI::remote_config == nullptr) GI::remote_config = builtin;
}

bool RemoteConfigService::gave_up() const {
  if (state_ == State::Dead || state_ == State::Replaced || state_ == State::TimedOut) return true;
  // Turns true at the deadline even before update has changed the state, so a request that resumes
  // first does not wait another frame. Once the values are ready, the deadline no longer matters.
  return !ready_to_rock && std::chrono::steady_clock::now() >= answer_deadline_;
}

engine::Routine RemoteConfigService::get_data(std::string key, std::shared_ptr<Json_Container_For_Corotines> cont) {
  // The service may go away while a request waits (end of a test, shutdown): check it every frame.
  engine::Ref<RemoteConfigService> self(this);
  while (self && !self->ready_to_rock && !self->gave_up()) co_await engine::next_frame();
  // A request that sees the deadline before the service's tick does switches the service over
  // itself, so the answer and the service's state always agree.
  if (self) self->give_up_if_late();
  // Reached when the service has gone or has given up. Nothing below suspends, so a service found
  // alive here stays valid to the end.
  if (!self || !self->ready_to_rock) {
    answer_from_builtin(key, *cont);
    co_return;
  }
  cont->failed = false;
  if (std::optional<std::string> text = self->client_->value(key)) {
    cont->result = std::move(text);
  } else {
    engine::Log::infof("Remote config has no key {}; using the built-in text", key);
    answer_from_builtin(key, *cont);
  }
}

}  // namespace vorlash
