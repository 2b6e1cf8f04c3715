/*
 * Turns the client's status values and times into text for messages. The returned string_views
 * point at literals, so callers may keep them.
 */
#include "services/remote_config/remote_config_types.hpp"

#include <fmt/format.h>

#include <ctime>

namespace vorlash {

std::string_view to_string(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing (no remote configuration address)";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid (address is not http:// or https://)";
  }
  // Reached only by a value outside the enumerators; with no default label, compilers can warn
  // when a new one lacks a case.
  return "Unknown";
}

std::string_view to_string(FetchStatus status) {
  switch (status) {
    case FetchStatus::Success: return "Success";
    case FetchStatus::Failure: return "Failure";
    case FetchStatus::Throttled: return "Throttled";
    case FetchStatus::Canceled: return "Canceled";
  }
  return "Unknown";
}

std::string_view to_string(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::NoFetchYet: return "NoFetchYet";
    case LastFetchStatus::Pending: return "Pending";
    case LastFetchStatus::Success: return "Success";
    case LastFetchStatus::Failure: return "Failure";
    case LastFetchStatus::Throttled: return "Throttled";
  }
  return "Unknown";
}

std::string format_utc(UtcTime time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  // gmtime_r fills our own struct, so threads do not share a buffer; it returns null when the year
  // cannot be represented.
  if (!gmtime_r(&seconds, &utc)) return "unknown time";
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 4 print as 2024-05.
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} UTC", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                     utc.tm_hour, utc.tm_min, utc.tm_sec);
}

}  // namespace vorlash
