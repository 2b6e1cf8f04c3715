#pragma once
// What --soak-rooms checks after every room the autoplay player clears: the save on disk reads
// back through the loader's own checks, and the process's peak memory so far, kept per room so
// that a later reading can be set against an earlier one.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorlash::app {

class SoakWatch {
 public:
  explicit SoakWatch(std::string save_file) : save_file_(std::move(save_file)) {}

  void room_cleared(int room);
  bool ok() const { return failure_.empty(); }
  // The first failure: the room and why its save did not read.
  const std::string& failure() const { return failure_; }
  // {"rooms", "saves_read", "allocator", "peak_rss_kb": [after room 1, 2, ...], "heap_kb": [...],
  // "objects": [...], "failure"}. Under a sanitizer ("allocator": "sanitizer") the peak includes the freed blocks it
  // holds back; the live heap does not.
  nlohmann::ordered_json report() const;

 private:
  std::string save_file_;
  std::vector<long> peak_rss_kb_;
  std::vector<long> heap_kb_;
  std::vector<size_t> objects_;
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
