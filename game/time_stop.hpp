#pragma once
// Overlays that stop play (level-up, merchant, pause, revive) each hold one of these. Play
// resumes only when the last one is given back, so closing a level-up opened over the merchant,
// or a pause over a level-up, leaves the game stopped for the overlay still open.
#include "engine/core/time.hpp"

namespace vorlash {

class TimeStop {
 public:
  TimeStop() = default;
  TimeStop(const TimeStop&) = delete;
  TimeStop& operator=(const TimeStop&) = delete;
  ~TimeStop() { give_back(); }

  void take() {
    if (!held_) {
      held_ = true;
      ++held_count_;
    }
    engine::Time::set_time_scale(0);
  }
  void give_back() {
    if (!held_) return;
    held_ = false;
    if (--held_count_ <= 0) {
      held_count_ = 0;
      engine::Time::set_time_scale(1);
    }
  }
  bool held() const { return held_; }
  static int held_count() { return held_count_; }
  // Forgets every token (tests, the menu scene).
  static void reset() { held_count_ = 0; }

 private:
  bool held_ = false;
  static inline int held_count_ = 0;
};

}  // namespace vorlash
