#pragma once
// The two configuration sources behind one interface. A plain RemoteConfig is the built-in
// source: it answers from the built-in default texts in the same step. RemoteConfigService is the
// remote source on the host object: it fetches once at start-up and answers once the fetched values
// are active.
//
// Requests never wait for ever: while the remote source can still become ready they wait a frame
// at a time; once it is dead (no usable address), replaced (the fetch failed) or timed out (no
// answer within the settings' start-up wait of real time), they are answered from the built-in
// texts, and so is every request after that: a late answer does not change content mid-process.
// While the fetch is out, a headless run waits for it in real time instead of ticking.
// A key the remote service does not hold is answered from the built-in text too, so a partial
// remote table overrides only the keys it names.
#include <any>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/outside_wait.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"
#include "game/content_source.hpp"
#include "game/records/content_loading.hpp"
#include "services/remote_config/remote_config_client.hpp"

namespace vorlash {

// Fills a slot from the built-in texts (result empty when the table has no text for the key).
void answer_from_builtin(const std::string& key, Json_Container_For_Corotines& cont);

class RemoteConfig : public ContentSource {
 public:
  std::map<std::string, std::any> defaults;  // in-service defaults; stays empty

  engine::Routine get_data(std::string key, std::shared_ptr<Json_Container_For_Corotines> cont) override;
};

class RemoteConfigService : public RemoteConfig {
 public:
  enum class State { Starting, Dead, Fetching, Pending, Ready, Replaced, TimedOut };

  // Where new services fetch from; the program sets it from --remote-config or the environment.
  static inline RemoteConfigSettings settings{};

  DependencyStatus dependency_status = DependencyStatus::UnavailableMissing;
  bool ready_to_rock = false;

  void awake() override;
  void update() override;
  void on_destroy() override;
  engine::Routine get_data(std::string key, std::shared_ptr<Json_Container_For_Corotines> cont) override;

  State state() const { return state_; }
  // True once requests are answered from the built-in texts instead (dead, replaced, timed out).
  bool gave_up() const;
  const RemoteConfigClient* client() const { return client_.get(); }

 private:
  void on_fetch_delivered(const FetchOutcome& outcome);
  void replace_with_builtin_source();
  void give_up_waiting();
  // Ends the start-up wait once its deadline has passed while the fetch is still out.
  void give_up_if_late();

  std::unique_ptr<RemoteConfigClient> client_;
  State state_ = State::Starting;
  // The fetch runs on real network time, not game time (headless ticks run faster than the clock).
  std::chrono::steady_clock::time_point answer_deadline_{};
  engine::OutsideWaitId outside_wait_ = 0;
};

}  // namespace vorlash
