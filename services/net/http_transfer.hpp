#pragma once
// One bounded HTTP(S) request through libcurl, run on a worker thread of the caller. It is driven
// by a multi handle so that wake() (from any thread) interrupts the wait at once: a cancel never has
// to sit out curl's idle interval. Only http and https are spoken, redirects included (a POST is
// not re-sent to another host's redirect), TLS is verified.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vorlash {

struct HttpRequest {
  std::string url;
  std::string body;  // non-empty or `post`: a POST with this body
  bool post = false;
  std::string content_type = "application/json";
  int64_t connect_timeout_ms = 3000;  // at or below zero: the default
  int64_t total_timeout_ms = 8000;    // at or below zero: the default
  size_t max_body_bytes = size_t{8} << 20;
  std::string user_agent = "vorlash/1";
  bool follow_redirects = true;
};

struct HttpAnswer {
  enum class Result { Answered, Canceled, TooLarge, TransportError };
  Result result = Result::TransportError;
  long http_status = 0;                    // of the last response, when one came
  std::string body;                        // at most max_body_bytes
  std::string error;                       // printable, when result is TransportError
  std::optional<std::string> retry_after;  // raw Retry-After of the last response
};

class HttpTransfer {
 public:
  HttpTransfer();
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  // Blocks until answered, failed, timed out or canceled. One call at a time.
  HttpAnswer send(const HttpRequest& request, const std::atomic<bool>& cancel);
  // Makes a running send() look at its cancel flag now. Safe from any thread.
  void wake();

 private:
  void* multi_ = nullptr;  // CURLM*, kept out of this header
};

}  // namespace vorlash
