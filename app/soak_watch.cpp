#include "app/soak_watch.hpp"

#include <sys/resource.h>

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "game/save/save_file.hpp"

namespace vorlash::app {

long peak_rss_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // kB on Linux
}

void SoakWatch::room_cleared(int room) {
  peak_rss_kb_.push_back(peak_rss_kb());
  std::string why;
  if (read_save_file(save_file_, why)) {
    ++saves_read_;
  } else if (failure_.empty()) {
    failure_ = fmt::format("the save after room {} does not read: {}", room, why);
    engine::Log::errorf("SOAK: {}", failure_);
  }
  if (room % 100 == 0) engine::Log::infof("SOAK: room {}, peak RSS {} kB", room, peak_rss_kb_.back());
}

nlohmann::ordered_json SoakWatch::report() const {
  nlohmann::ordered_json j;
  j["rooms"] = peak_rss_kb_.size();
  j["saves_read"] = saves_read_;
  j["peak_rss_kb"] = peak_rss_kb_;
  j["failure"] = failure_.empty() ? nullptr : nlohmann::ordered_json(failure_);
  return j;
}

}  // namespace vorlash::app
