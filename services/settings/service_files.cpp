/*
 * Reads and replaces small whole files, and turns instants and random identifiers into the text
 * the services store. A replacement goes through a temporary beside the target, and the clean-up
 * of strays recognises it by the same name pattern. The writer of times and their parser likewise
 * share one fixed layout, so a change to either half of a pair has to be made in both.
 */
#include "services/settings/service_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <system_error>

namespace vorlash {
namespace {

constexpr int64_t kTicksPerMilli = engine::DateTime::kTicksPerSecond / 1000;

// write may take only part of the text, so the loop drops what was taken and offers the rest until
// nothing is left.
bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Takes exactly `count` digits, with no sign or blank: "05" gives 0, then 0 * 10 + 5 = 5. On
// failure `out` may hold a partial number.
bool parse_digits(std::string_view text, size_t at, size_t count, int& out) {
  if (at + count > text.size()) return false;
  out = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::optional<std::string> read_small_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file is not a failure: it comes back as an empty string, distinct from none.
  if (in.bad()) return std::nullopt;
  return text.str();
}

bool replace_small_file(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::path temp = path;
  temp += fmt::format(".{}.tmp", ::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The data is forced to disk before the rename, so the final name cannot come to stand for
  // contents that were never stored.
  bool ok = write_all(fd, text) && ::fsync(fd) == 0;
  // close comes first in the condition so that the descriptor is released even after a failed
  // write.
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temp.c_str(), path.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

void remove_stray_temporaries(const std::filesystem::path& path) {
  std::error_code ec;
  const std::string prefix = path.filename().string() + ".";
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    // The 4 is the length of ".tmp", so something must stand between the two dots:
    // "terms.json.812.tmp" goes, "terms.json.tmp" stays.
    if (name.size() > prefix.size() + 4 && name.starts_with(prefix) && name.ends_with(".tmp"))
      std::filesystem::remove(entry.path(), ec);
  }
}

std::string iso_utc(engine::DateTime when) {
  // Part milliseconds are cut off, not rounded. The Z is added whatever `when.kind` says, so the
  // caller has to pass a UTC time.
  const int64_t ms = (when.ticks % engine::DateTime::kTicksPerSecond) / kTicksPerMilli;
  engine::DateTime whole{when.ticks - when.ticks % engine::DateTime::kTicksPerSecond, when.kind};
  std::string text = whole.to_string();  // "2026-12-23 15:21:05"
  if (text.size() > 10) text[10] = 'T';
  return fmt::format("{}.{:03}Z", text, ms);
}

std::optional<engine::DateTime> parse_iso_utc(std::string_view text) {
  int year, month, day, hour, minute, second, ms = 0;
  // The length test comes first because the fixed positions after it, up to 16, are read
  // unchecked.
  if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
      text.back() != 'Z')
    return std::nullopt;
  if (!parse_digits(text, 0, 4, year) || !parse_digits(text, 5, 2, month) || !parse_digits(text, 8, 2, day) ||
      !parse_digits(text, 11, 2, hour) || !parse_digits(text, 14, 2, minute) || !parse_digits(text, 17, 2, second))
    return std::nullopt;
  // 24 characters are the 20 of the plain form plus a point and three digits; a fraction of any
  // other length is refused.
  if (text.size() == 24) {
    if (text[19] != '.' || !parse_digits(text, 20, 3, ms)) return std::nullopt;
  } else if (text.size() != 20) {
    return std::nullopt;
  }
  // Second 60 is let through, as a leap second is written.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 || year < 1)
    return std::nullopt;
  engine::DateTime t = engine::DateTime::from_civil(year, month, day, hour, minute, second);
  t.ticks += ms * kTicksPerMilli;
  return t;
}

std::string new_service_guid() {
  static std::mutex mutex;
  static std::mt19937_64 source{std::random_device{}() ^ (uint64_t{std::random_device{}()} << 32)};
  std::lock_guard lock(mutex);
  uint64_t high = source(), low = source();
  high = (high & ~uint64_t{0xF000}) | 0x4000;                    // version 4
  // Clears the top two bits and sets them to binary 10, so the fourth group starts with 8, 9, a or
  // b: an f becomes b.
  low = (low & ~(uint64_t{0xC} << 60)) | (uint64_t{0x8} << 60);  // RFC 4122 variant
  std::string hex = fmt::format("{:016x}{:016x}", high, low);
  return fmt::format("{}-{}-{}-{}-{}", hex.substr(0, 8), hex.substr(8, 4), hex.substr(12, 4), hex.substr(16, 4),
                     hex.substr(20, 12));
}

}  // namespace vorlash
