/*
 * Builds the remote configuration's HTTP request from its settings, and turns a Retry-After value
 * into a wait between zero and one day.
 */
#include "services/remote_config/remote_http_get.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace vorlash {
namespace {

constexpr auto kMaxRetryAfter = std::chrono::hours(24);

// The casts are needed because std::isspace() is undefined for negative char values.
std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

}  // namespace

HttpAnswer HttpGetter::get(const RemoteConfigSettings& settings, const std::atomic<bool>& cancel) {
  HttpRequest request;
  request.url = settings.url;
  request.connect_timeout_ms = settings.connect_timeout_ms;
  request.total_timeout_ms = settings.total_timeout_ms;
  request.max_body_bytes = settings.max_body_bytes;
  request.user_agent = "vorlash-remote-config/1";
  return transfer_.send(request, cancel);
}

std::optional<std::chrono::seconds> parse_retry_after(std::string_view value, UtcTime now) {
  value = trim(value);
  if (value.empty()) return std::nullopt;
  std::chrono::seconds wait{};
  if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    if (value.size() > 9) return kMaxRetryAfter;  // larger than any cap; also avoids overflow
    wait = std::chrono::seconds(std::stoll(std::string(value)));
  } else {
    // Anything not made of digits alone is tried as a date; curl_getdate() gives -1 when it cannot
    // read one.
    const time_t when = curl_getdate(std::string(value).c_str(), nullptr);
    if (when < 0) return std::nullopt;
    wait = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::from_time_t(when) - now);
  }
  // A date already past gives a negative wait and becomes 0; "120" stays 120 s, and "90000" is cut
  // to 86400 s.
  return std::clamp<std::chrono::seconds>(wait, std::chrono::seconds(0), kMaxRetryAfter);
}

}  // namespace vorlash
