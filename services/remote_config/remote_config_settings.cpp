/*
 * Works out the remote configuration address, checks it with curl's URL parser and makes a
 * printable form for the log. remote_settings_from() only trims and stores the text;
 * check_remote_address() judges it separately, so a malformed address still comes back in the
 * settings. redacted_url() cuts by plain text search and so also handles addresses the parser
 * refuses.
 */
#include "services/remote_config/remote_config_settings.hpp"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>

namespace vorlash {
namespace {

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Lets unique_ptr free the parser handle on each return path.
struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// Owns a string that curl_url_get() allocated, which must be released with curl_free().
struct CurlText {
  char* text = nullptr;
  ~CurlText() { curl_free(text); }
};

}  // namespace

RemoteConfigSettings remote_settings_from(std::optional<std::string> flag_value) {
  RemoteConfigSettings settings;
  if (flag_value) {
    settings.url = trimmed(*flag_value);
  } else if (const char* env = std::getenv(kRemoteConfigUrlEnv)) {
    settings.url = trimmed(env);
  }
  return settings;
}

DependencyStatus check_remote_address(std::string_view url) {
  if (url.empty()) return DependencyStatus::UnavailableMissing;
  // curl's parser refuses blanks and control characters and needs an explicit scheme; we add the
  // scheme and host checks ourselves.
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed) return DependencyStatus::UnavailableInvalid;
  // curl needs a terminated string, which a string_view does not promise.
  const std::string text(url);
  if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
    return DependencyStatus::UnavailableInvalid;
  CurlText scheme, host;
  const bool parts_ok = curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme.text, 0) == CURLUE_OK &&
                        curl_url_get(parsed.get(), CURLUPART_HOST, &host.text, 0) == CURLUE_OK;
  if (!parts_ok || !scheme.text || !host.text || !*host.text) return DependencyStatus::UnavailableInvalid;
  const std::string_view s(scheme.text);
  return s == "http" || s == "https" ? DependencyStatus::Available : DependencyStatus::UnavailableInvalid;
}

std::string redacted_url(std::string_view url) {
  const auto scheme_end = url.find("://");
  const size_t authority_start = scheme_end == std::string_view::npos ? 0 : scheme_end + 3;
  const auto rest_start = url.find_first_of("/?#", authority_start);
  const size_t authority_end = rest_start == std::string_view::npos ? url.size() : rest_start;
  std::string_view authority = url.substr(authority_start, authority_end - authority_start);
  // The last '@' counts, so a password holding one is cut whole: "a:b@c@host" leaves "host".
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);

  std::string result(url.substr(0, authority_start));
  result += authority;
  if (rest_start == std::string_view::npos) return result;
  const std::string_view rest = url.substr(rest_start);
  const auto cut = rest.find_first_of("?#");
  result += rest.substr(0, cut);
  if (cut != std::string_view::npos) result += "?...";
  return result;
}

}  // namespace vorlash
