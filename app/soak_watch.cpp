/*
 * Samples the process's memory as rooms are cleared and checks that the save still reads back.
 * start() launches the prefetch, tick() lowers the heap mark between exits, and room_cleared()
 * adds one reading to each list and resets the mark, so equal positions in the lists belong to the
 * same room. The heap figure comes from the sanitizer or from the system allocator, as chosen at
 * build time.
 */
#include "app/soak_watch.hpp"

#include <malloc.h>
#include <sys/resource.h>

#include <cstddef>

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/scene/world.hpp"
#include "game/gi.hpp"
#include "game/save/save_file.hpp"
#include "world/room_prefetch.hpp"
#include "world/world_system.hpp"

#if defined(__SANITIZE_ADDRESS__)
// Two tests are needed because GCC announces the address sanitizer with a macro and Clang through
// __has_feature.
#define VORLASH_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORLASH_SANITIZED_HEAP 1
#endif
#endif

#if defined(VORLASH_SANITIZED_HEAP)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace vorlash::app {

long heap_in_use_kb() {
#if defined(VORLASH_SANITIZED_HEAP)
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);  // the arena and large blocks
#endif
}

const char* allocator_name() {
#if defined(VORLASH_SANITIZED_HEAP)
  return "sanitizer";
#else
  return "system";
#endif
}

long peak_rss_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // kB on Linux
}

SoakWatch::SoakWatch(std::string save_file, int rooms)
    : save_file_(std::move(save_file)), prefetch_(std::make_shared<Room_Prefetch>()) {
  peak_rss_kb_.reserve(static_cast<size_t>(rooms));
  heap_kb_.reserve(static_cast<size_t>(rooms));
  heap_between_kb_.reserve(static_cast<size_t>(rooms));
  objects_.reserve(static_cast<size_t>(rooms));
  records_.reserve(static_cast<size_t>(rooms));
}

SoakWatch::~SoakWatch() = default;

void SoakWatch::start() {
  if (GI::world_system) engine::start_routine(GI::world_system, prefetch_all_rooms(prefetch_));
}

void SoakWatch::tick() {
  const long now = heap_in_use_kb();
  // Readings of 900, 700 and 800 since the last exit leave 700 here.
  if (low_kb_ < 0 || now < low_kb_) low_kb_ = now;
}

void SoakWatch::room_cleared(int room) {
  peak_rss_kb_.push_back(peak_rss_kb());
  heap_kb_.push_back(heap_in_use_kb());
  // If no tick ran since the last exit there is no low point, so this exit's own reading stands in
  // and -1 stays out of the list.
  heap_between_kb_.push_back(low_kb_ < 0 ? heap_kb_.back() : low_kb_);
  low_kb_ = -1;
  objects_.push_back(engine::World::current().object_count());
  records_.push_back(WorldSystem::objects_to_load.size());
  std::string why;
  if (read_save_file(save_file_, why)) {
    ++saves_read_;
  } else if (failure_.empty()) {
    // The first failure is kept and logged; later ones show only as saves_read falling behind the
    // number of rooms.
    failure_ = fmt::format("the save after room {} does not read: {}", room, why);
    engine::Log::errorf("SOAK: {}", failure_);
  }
  if (room % 100 == 0)
    engine::Log::infof("SOAK: room {}, peak RSS {} kB, heap {} kB", room, peak_rss_kb_.back(), heap_kb_.back());
}

nlohmann::ordered_json SoakWatch::report() const {
  nlohmann::ordered_json j;
  j["rooms"] = peak_rss_kb_.size();
  j["saves_read"] = saves_read_;
  j["allocator"] = allocator_name();
  j["peak_rss_kb"] = peak_rss_kb_;
  j["heap_kb"] = heap_kb_;
  j["heap_between_kb"] = heap_between_kb_;
  j["objects"] = objects_;
  j["records"] = records_;
  // Null until the prefetch has finished, so a partial count cannot pass for the full one.
  j["rooms_prefetched"] = prefetch_->done ? nlohmann::ordered_json(prefetch_->rooms) : nullptr;
  j["failure"] = failure_.empty() ? nullptr : nlohmann::ordered_json(failure_);
  return j;
}

}  // namespace vorlash::app
