/*
 * Turns tick counts into calendar dates and back, and reads an adjustable clock. The calendar
 * getters and to_string reduce ticks to whole days since 1970 and split those; from_civil runs the
 * inverse. The fake instant and the offset are process-wide, and utc_now applies the offset to
 * either time source.
 */
#include "engine/core/date_time.hpp"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

namespace engine {
namespace {

// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr int64_t kUnixEpochDays = 719'162;
int64_t& fake_now() {
  static int64_t t = 0;
  return t;
}

// Howard Hinnant's civil-from-days, on days since 1970-01-01.
void civil_from_days(int64_t z, int& y, int& m, int& d) {
  // Day 0 becomes 1 March of year 0, so a leap day ends its year.
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Removes leap days before dividing: the era's last day, 146096, gives 145999 / 365 = 399, not
  // 400.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t yy = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

// Inverse of civil_from_days; January and February count towards the previous year. 1970-01-01
// gives era 4 and doe 135080, and 584388 + 135080 - 719468 = 0.
int64_t days_from_civil(int y, int m, int d) {
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int64_t unix_days(int64_t ticks) {
  int64_t days = ticks / DateTime::kTicksPerDay;
  return days - kUnixEpochDays;
}

}  // namespace

DateTime DateTime::utc_now() {
  int64_t ticks = fake_now();
  if (ticks == 0) {
    auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    ticks =
        std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count() / 100 + kUnixEpochDays * kTicksPerDay;
  }
  return {std::clamp(ticks + clock_offset_seconds_ * kTicksPerSecond, int64_t{0}, kMaxTicks), DateTimeKind::Utc};
}

void DateTime::set_fake_now(int64_t ticks) { fake_now() = ticks; }

void DateTime::set_clock_offset(int64_t seconds) {
  // Within ten thousand years either way no reading leaves the calendar the save can hold.
  constexpr int64_t kLimit = kMaxTicks / kTicksPerSecond;
  // The bound also keeps utc_now's product and sum, at most about 6.3e18, inside int64_t.
  clock_offset_seconds_ = std::clamp(seconds, -kLimit, kLimit);
}

DateTime DateTime::from_civil(int year, int month, int day, int hour, int minute, int second) {
  int64_t days = days_from_civil(year, month, day) + kUnixEpochDays;
  return {days * kTicksPerDay + (hour * 3600 + minute * 60 + second) * kTicksPerSecond, DateTimeKind::Utc};
}

int DateTime::year() const {
  int y, m, d;
  civil_from_days(unix_days(ticks), y, m, d);
  return y;
}
int DateTime::month() const {
  int y, m, d;
  civil_from_days(unix_days(ticks), y, m, d);
  return m;
}
int DateTime::day() const {
  int y, m, d;
  civil_from_days(unix_days(ticks), y, m, d);
  return d;
}
int DateTime::day_of_year() const {
  int y, m, d;
  civil_from_days(unix_days(ticks), y, m, d);
  // Counting from 1 January handles leap years: 1 March 2024 is 60 + 1 = 61.
  return static_cast<int>(days_from_civil(y, m, d) - days_from_civil(y, 1, 1)) + 1;
}

std::string DateTime::to_string() const {
  int y, m, d;
  civil_from_days(unix_days(ticks), y, m, d);
  // 15:21:05 is 55265 seconds: 55265 / 60 % 60 = 21.
  int64_t secs = (ticks % kTicksPerDay) / kTicksPerSecond;
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", y, m, d, secs / 3600, secs / 60 % 60, secs % 60);
}

}  // namespace engine
