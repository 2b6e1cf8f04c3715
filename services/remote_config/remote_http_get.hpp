#pragma once
// The remote configuration's GET: one bounded request with the configuration's address, time-outs
// and size limit, run on the client's worker thread.
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "services/net/http_transfer.hpp"
#include "services/remote_config/remote_config_settings.hpp"
#include "services/remote_config/remote_config_types.hpp"

namespace vorlash {

class HttpGetter {
 public:
  // Blocks until answered, failed, timed out or canceled. One call at a time.
  HttpAnswer get(const RemoteConfigSettings& settings, const std::atomic<bool>& cancel);
  // Makes a running get() look at its cancel flag now. Safe from any thread.
  void wake() { transfer_.wake(); }

 private:
  HttpTransfer transfer_;
};

// Seconds to wait from "Retry-After: 120" or from an HTTP date; none when unreadable. Capped at a
// day so a silly value cannot switch the remote source off for good.
std::optional<std::chrono::seconds> parse_retry_after(std::string_view value, UtcTime now);

}  // namespace vorlash
