#pragma once
// A UTC instant with 100-nanosecond ticks since 0001-01-01, the representation the save file
// stores. Only save data and life/advertisement timers use real dates; play uses game time.
#include <cstdint>
#include <string>

namespace engine {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
  int64_t ticks = 0;  // 100 ns since 0001-01-01T00:00:00
  DateTimeKind kind = DateTimeKind::Utc;

  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  // Largest tick count .NET accepts (9999-12-31T23:59:59.9999999).
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

  // The system's UTC clock, or the fixed instant a test set, moved by the clock offset.
  static DateTime utc_now();
  // Stops the clock at `ticks` (tests); 0 lets it run again.
  static void set_fake_now(int64_t ticks);
  // Moves every reading of utc_now() by this many seconds (--clock-offset: lives recharge, ad
  // cool-downs and day changes tested without waiting); 0 is the true time.
  static void set_clock_offset(int64_t seconds);
  static int64_t clock_offset() { return clock_offset_seconds_; }
  static DateTime from_civil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  int year() const;
  int month() const;
  int day() const;
  // 1 for 1 January.
  int day_of_year() const;
  double seconds_since(const DateTime& earlier) const {
    return static_cast<double>(ticks - earlier.ticks) / kTicksPerSecond;
  }
  DateTime plus_seconds(double seconds) const {
    return {ticks + static_cast<int64_t>(seconds * kTicksPerSecond), kind};
  }
  std::string to_string() const;  // "2026-12-23 15:21:05"

  bool operator==(const DateTime& o) const { return ticks == o.ticks && kind == o.kind; }
  bool operator<(const DateTime& o) const { return ticks < o.ticks; }
  bool operator>(const DateTime& o) const { return ticks > o.ticks; }

 private:
  static inline int64_t clock_offset_seconds_ = 0;
};

}  // namespace engine
