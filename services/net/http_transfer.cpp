/*
 * Performs one blocking HTTP request at a time on curl's multi interface, which, unlike a plain
 * easy transfer, lets another thread interrupt the wait. send() builds an easy handle, configure()
 * sets its options and callbacks, and drive() runs it until it ends or the cancel flag is seen.
 * The callbacks fill the answer through a Transfer on send()'s stack. To cancel, set the flag
 * first and then call wake().
 */
#include "services/net/http_transfer.hpp"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace vorlash {
namespace {

constexpr long kMaxRedirects = 3;
constexpr int kPollSliceMs = 250;  // upper bound between looks at the cancel flag if a wake is lost

void global_init_once() {
  // curl's global set-up is not thread-safe everywhere; do it once, before any worker exists.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lent to curl as the user pointer of the callbacks, so it must stay in place until the transfer
// is over.
struct Transfer {
  size_t max_body = 0;
  const std::atomic<bool>* cancel = nullptr;
  HttpAnswer* answer = nullptr;
  bool too_large = false;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // The limit is checked before appending, so the stored body never passes it. With a limit of
  // 65536 and 60000 bytes held, a chunk of 8000 is refused whole.
  if (t->answer->body.size() + bytes > t->max_body) {
    t->too_large = true;
    return 0;  // curl stops with a write error
  }
  t->answer->body.append(data, bytes);
  return bytes;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool starts_with_no_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// The line is not null-terminated and still has its line break, which trim() removes:
// "Retry-After: 120" is stored as "120". Returning less than the full size would make curl fail
// the transfer.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  // Each response of a redirect chain starts with its status line; only the last one counts.
  if (starts_with_no_case(line, "http/")) t->answer->retry_after.reset();
  constexpr std::string_view kRetryAfter = "retry-after:";
  if (starts_with_no_case(line, kRetryAfter))
    t->answer->retry_after = std::string(trim(line.substr(kRetryAfter.size())));
  return size * count;
}

// A nonzero return makes curl abort, which catches a cancel while curl is busy inside
// curl_multi_perform().
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* t = static_cast<Transfer*>(user);
  return t->cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

void configure(CURL* easy, const HttpRequest& request, Transfer& transfer, char* error_buffer) {
  // Zero or negative timeouts fall back to the defaults of HttpRequest, since curl takes a total
  // timeout of 0 as no limit.
  const HttpRequest defaults;
  const long connect_ms =
      static_cast<long>(request.connect_timeout_ms > 0 ? request.connect_timeout_ms : defaults.connect_timeout_ms);
  const long total_ms =
      static_cast<long>(request.total_timeout_ms > 0 ? request.total_timeout_ms : defaults.total_timeout_ms);
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.follow_redirects ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // A cancel during a slow name look-up must not wait for curl's resolver thread to finish.
  curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connect_ms);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, total_ms);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // Refuses a body whose announced length is already too large; on_body() catches those that
  // announce none.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.max_body));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, request.user_agent.c_str());
  if (request.post || !request.body.empty()) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // curl keeps this pointer and does not copy the body, so the request must outlive the
    // transfer.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_buffer);
}

// Runs the transfer to its end, or until cancel is seen; returns curl's verdict.
CURLcode drive(CURLM* multi, const std::atomic<bool>& cancel) {
  while (!cancel.load(std::memory_order_relaxed)) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) return CURLE_FAILED_INIT;
    if (running == 0) {
      int left = 0;
      // The multi handle carries one transfer at a time, so the first finished message belongs to
      // this request.
      while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE) return message->data.result;
      return CURLE_OK;
    }
    // Returns early on network activity or a wake. A wake sent just before this call is remembered
    // by curl and ends the wait at once.
    curl_multi_poll(multi, nullptr, 0, kPollSliceMs, nullptr);
  }
  return CURLE_ABORTED_BY_CALLBACK;
}

}  // namespace

HttpTransfer::HttpTransfer() {
  global_init_once();
  multi_ = curl_multi_init();
}

HttpTransfer::~HttpTransfer() {
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpTransfer::wake() {
  // May be called from another thread while send() is running.
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

HttpAnswer HttpTransfer::send(const HttpRequest& request, const std::atomic<bool>& cancel) {
  HttpAnswer answer;
  auto* multi = static_cast<CURLM*>(multi_);
  CURL* easy = multi ? curl_easy_init() : nullptr;
  if (!easy) {
    answer.error = "could not set up an HTTP request";
    return answer;
  }
  Transfer transfer{request.max_body_bytes, &cancel, &answer};
  char error_buffer[CURL_ERROR_SIZE] = {};
  // The headers list must outlive the transfer.
  curl_slist* headers = nullptr;
  if (request.post || !request.body.empty())
    headers = curl_slist_append(headers, ("Content-Type: " + request.content_type).c_str());
  configure(easy, request, transfer, error_buffer);
  if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

  CURLcode code = CURLE_FAILED_INIT;
  if (curl_multi_add_handle(multi, easy) == CURLM_OK) {
    code = drive(multi, cancel);
    // The easy handle has to leave the multi handle before it is cleaned up below.
    curl_multi_remove_handle(multi, easy);
  }
  // Stays 0 when no response arrived.
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &answer.http_status);
  curl_easy_cleanup(easy);
  curl_slist_free_all(headers);

  // The flag is tested first, so a cancel that comes as the transfer completes still reports
  // Canceled, even if the server has handled the request.
  if (cancel.load()) {
    answer.result = HttpAnswer::Result::Canceled;
  } else if (code == CURLE_OK) {
    answer.result = HttpAnswer::Result::Answered;
  } else if (transfer.too_large || code == CURLE_FILESIZE_EXCEEDED) {
    answer.result = HttpAnswer::Result::TooLarge;
  } else {
    answer.result = HttpAnswer::Result::TransportError;
    // curl may leave the buffer empty, in which case the general text for the code stands alone.
    answer.error = error_buffer[0] ? fmt::format("{} ({})", curl_easy_strerror(code), error_buffer)
                                   : std::string(curl_easy_strerror(code));
  }
  // A partial body is not handed out, but the status stays readable for an answer that was too
  // large.
  if (answer.result != HttpAnswer::Result::Answered) answer.body.clear();
  return answer;
}

}  // namespace vorlash
