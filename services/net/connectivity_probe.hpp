#pragma once
// One GET to find out whether the device is online, on a thread of its own; the main thread polls
// for the answer once per frame. Any HTTP answer counts as online: the network carried a request
// there and back, whatever the server thought of it.
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "services/net/http_transfer.hpp"

namespace vorlash {

class ConnectivityProbe {
 public:
  // An empty address answers offline at once, without a request.
  ConnectivityProbe(std::string url, std::chrono::milliseconds timeout);
  ~ConnectivityProbe();
  ConnectivityProbe(const ConnectivityProbe&) = delete;
  ConnectivityProbe& operator=(const ConnectivityProbe&) = delete;

  // None while the request runs; then whether the device is online.
  std::optional<bool> poll();
  // Printable, when the answer is offline.
  const std::string& reason() const { return reason_; }

 private:
  HttpTransfer http_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> done_{false};  // release by the worker, acquire by poll()
  bool online_ = false;            // written by the worker before done_
  std::string reason_;             // written by the worker before done_
  std::thread worker_;
};

}  // namespace vorlash
