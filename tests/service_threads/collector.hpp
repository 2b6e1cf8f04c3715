#pragma once
// A collector of event batches on loopback, as an analytics back end would run one: it takes
// POSTed batches, de-duplicates their events by id and can be told to fail in the ways a real
// one does (answer 500, hang, take a batch and drop the connection before answering).
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/remote/loopback_server.hpp"

namespace vorlash::test_support {

class Collector {
 public:
  enum class Mode { Take, Fail500, Hang, TakeThenDrop, Refuse400 };

  explicit Collector(int port = 0) : server_(port, /*serve_now=*/false) {
    server_.server().Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
      ++server_.hits;
      Mode mode;
      {
        std::lock_guard lock(mutex_);
        mode = fail_next_ > 0 ? Mode::Fail500 : mode_;
        if (fail_next_ > 0) --fail_next_;
      }
      switch (mode) {
        case Mode::Fail500: res.status = 500; return;
        case Mode::Refuse400: res.status = 400; return;
        case Mode::Hang:
          server_.hold(std::chrono::seconds(20));
          res.status = 500;
          return;
        case Mode::Take:
        case Mode::TakeThenDrop: break;
      }
      take(req.body);
      if (mode == Mode::TakeThenDrop) {
        // Headers go out, the body never does: the sender cannot know the batch arrived.
        res.set_content_provider(100, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
      }
      res.set_content("{}", "application/json");
    });
    server_.serve();
  }

  bool up() const { return server_.port() > 0; }
  int port() const { return server_.port(); }
  std::string url() const { return server_.url("/events"); }
  void set_mode(Mode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
  }
  void release_hanging() { server_.release(); }
  // The next `n` posts answer 500, whatever the mode.
  void fail_next(int n) {
    std::lock_guard lock(mutex_);
    fail_next_ = n;
  }
  int posts() const { return server_.hits.load(); }

  std::set<std::string> ids() const {
    std::lock_guard lock(mutex_);
    return ids_;
  }
  size_t deliveries() const {
    std::lock_guard lock(mutex_);
    return deliveries_;
  }
  std::vector<nlohmann::json> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  bool malformed() const {
    std::lock_guard lock(mutex_);
    return malformed_;
  }
  // Waits in real time, with a generous limit, until `count` different events arrived.
  bool wait_for(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (ids().size() >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ids().size() >= count;
  }

 private:
  void take(const std::string& body) {
    nlohmann::json batch = nlohmann::json::parse(body, nullptr, false);
    std::lock_guard lock(mutex_);
    if (!batch.is_object() || !batch.value("batch_id", nlohmann::json()).is_string() ||
        !batch.value("events", nlohmann::json()).is_array()) {
      malformed_ = true;
      return;
    }
    for (const nlohmann::json& e : batch["events"]) {
      ++deliveries_;
      if (!e.is_object() || !e.value("event_id", nlohmann::json()).is_string()) {
        malformed_ = true;
        continue;
      }
      if (ids_.insert(e["event_id"].get<std::string>()).second) events_.push_back(e);
    }
  }

  LoopbackServer server_;
  mutable std::mutex mutex_;
  Mode mode_ = Mode::Take;
  int fail_next_ = 0;
  std::set<std::string> ids_;
  std::vector<nlohmann::json> events_;
  size_t deliveries_ = 0;
  bool malformed_ = false;
};

}  // namespace vorlash::test_support
