/*
 * Runs one request on a worker thread and lets poll() pick up the result without blocking. The
 * release and acquire on done_ publish online_ and reason_ together, so reason() may be read only
 * after poll() has returned a value.
 */
#include "services/net/connectivity_probe.hpp"

#include <fmt/format.h>

namespace vorlash {

ConnectivityProbe::ConnectivityProbe(std::string url, std::chrono::milliseconds timeout) {
  if (url.empty()) {
    reason_ = "no probe address is set";
    done_.store(true, std::memory_order_release);
    return;
  }
  HttpRequest request;
  request.url = std::move(url);
  request.connect_timeout_ms = timeout.count();
  request.total_timeout_ms = timeout.count();
  request.max_body_bytes = 64 << 10;
  request.user_agent = "vorlash-probe/1";
  worker_ = std::thread([this, request = std::move(request)] {
    HttpAnswer answer = http_.send(request, cancel_);
    // A body over 64 KiB ends the transfer early, but it did come from the network.
    online_ = answer.result == HttpAnswer::Result::Answered || answer.result == HttpAnswer::Result::TooLarge;
    if (!online_) reason_ = answer.result == HttpAnswer::Result::Canceled ? std::string("canceled") : answer.error;
    done_.store(true, std::memory_order_release);
  });
}

ConnectivityProbe::~ConnectivityProbe() {
  // Set before the wake, so that the woken transfer sees it.
  cancel_ = true;
  http_.wake();
  if (worker_.joinable()) worker_.join();
}

std::optional<bool> ConnectivityProbe::poll() {
  if (!done_.load(std::memory_order_acquire)) return std::nullopt;
  return online_;
}

}  // namespace vorlash
