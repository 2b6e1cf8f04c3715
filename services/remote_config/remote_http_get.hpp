#pragma once
// One bounded HTTP(S) GET through libcurl, run on the client's worker thread. It is driven by a
// multi handle so that wake() (from any thread) interrupts the wait at once: a cancel never has to
// sit out curl's idle interval. Only http and https are spoken, redirects included, TLS is verified.
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "services/remote_config/remote_config_settings.hpp"
#include "services/remote_config/remote_config_types.hpp"

namespace vorlash {

struct HttpAnswer {
  enum class Result { Answered, Canceled, TooLarge, TransportError };
  Result result = Result::TransportError;
  long http_status = 0;                    // of the last response, when one came
  std::string body;                        // at most max_body_bytes
  std::string error;                       // printable, when result is TransportError
  std::optional<std::string> retry_after;  // raw Retry-After of the last response
};

class HttpGetter {
 public:
  HttpGetter();
  ~HttpGetter();
  HttpGetter(const HttpGetter&) = delete;
  HttpGetter& operator=(const HttpGetter&) = delete;

  // Blocks until answered, failed, timed out or canceled. One call at a time.
  HttpAnswer get(const RemoteConfigSettings& settings, const std::atomic<bool>& cancel);
  // Makes a running get() look at its cancel flag now. Safe from any thread.
  void wake();

 private:
  void* multi_ = nullptr;  // CURLM*, kept out of this header
};

// Seconds to wait from "Retry-After: 120" or from an HTTP date; none when unreadable. Capped at a
// day so a silly value cannot switch the remote source off for good.
std::optional<std::chrono::seconds> parse_retry_after(std::string_view value, UtcTime now);

}  // namespace vorlash
