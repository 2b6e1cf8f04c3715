#pragma once
// What --soak-rooms checks after every room the autoplay player clears: the save on disk reads
// back through the loader's own checks, and the process's peak memory so far, kept per room so
// that a later reading can be set against an earlier one. Before the first room it loads every
// room record, so that the record cache (kept for the whole process) is full before the heap is
// first read; the number of cached records is noted per room to show that it stayed so.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorlash {
struct Room_Prefetch;
}

namespace vorlash::app {

class SoakWatch {
 public:
  // Room for `rooms` readings up front: the watch must not grow the heap it measures.
  SoakWatch(std::string save_file, int rooms);
  ~SoakWatch();

  // Starts loading every room record (needs the world system, so after start-up).
  void start();
  // Every tick: follows the heap's low point, reached between rooms, when the last room has gone
  // and the next is not yet built.
  void tick();
  void room_cleared(int room);
  bool ok() const { return failure_.empty(); }
  // The first failure: the room and why its save did not read.
  const std::string& failure() const { return failure_; }
  // {"rooms", "saves_read", "allocator", "peak_rss_kb": [after room 1, 2, ...], "heap_kb": [at each exit, ...],
  // "heap_between_kb": [the low point before each exit, ...],
  // "objects": [...], "records": [records cached, ...], "rooms_prefetched", "failure"}. Under a sanitizer ("allocator":
  // "sanitizer") the peak includes the freed blocks it holds back; the live heap does not.
  nlohmann::ordered_json report() const;

 private:
  std::string save_file_;
  std::vector<long> peak_rss_kb_;
  std::vector<long> heap_kb_;
  std::vector<long> heap_between_kb_;
  long low_kb_ = -1;  // since the last room was cleared; -1: not read yet
  std::vector<size_t> objects_;
  std::vector<size_t> records_;
  std::shared_ptr<vorlash::Room_Prefetch> prefetch_;
  int saves_read_ = 0;
  std::string failure_;
};

// The peak resident set of this process so far, in kB.
long peak_rss_kb();
// The heap in use now, in kB.
long heap_in_use_kb();
// "sanitizer" when the address sanitizer's allocator serves the heap, else "system".
const char* allocator_name();

}  // namespace vorlash::app
