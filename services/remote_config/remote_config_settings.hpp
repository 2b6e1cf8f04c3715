#pragma once
// Where the remote configuration lives and how long we are willing to wait for it. Times are in
// milliseconds; a value at or below zero falls back to the default (curl would read 0 as "wait for
// ever", and a dead network must never hold the game).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/remote_config/remote_config_types.hpp"

namespace vorlash {

struct RemoteConfigSettings {
  std::string url;                          // empty: no remote configuration
  int64_t connect_timeout_ms = 3000;        // to open the connection (TCP and TLS)
  int64_t total_timeout_ms = 8000;          // the whole request, redirects included
  size_t max_body_bytes = size_t{8} << 20;  // larger answers are refused, not truncated
  // How long start-up waits for the answer, in real time; then the built-in texts answer.
  int64_t startup_wait_ms = 3000;
};

inline constexpr const char* kRemoteConfigUrlEnv = "VORLASH_REMOTE_CONFIG_URL";

// The --remote-config flag wins (even when empty: that switches the remote source off); without it
// the VORLASH_REMOTE_CONFIG_URL environment variable is used. Surrounding blanks are dropped.
RemoteConfigSettings remote_settings_from(std::optional<std::string> flag_value);

// Syntactic check only (no name look-up): an absolute http:// or https:// address with a host.
// Anything else, file:// in particular, is refused so outside input cannot make us read local files.
DependencyStatus check_remote_address(std::string_view url);

// The address as it may appear in the log: user:password@ and the query (tokens often live there)
// are cut, "https://user:pw@host/c?key=1" gives "https://host/c?...".
std::string redacted_url(std::string_view url);

}  // namespace vorlash
