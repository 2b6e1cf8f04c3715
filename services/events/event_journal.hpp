#pragma once
// One service's events as JSON lines in the data directory ("analytics.jsonl"), kept to a size:
// when the next line would take the file past its cap, the file becomes "analytics.1.jsonl"
// (replacing the older one) and a fresh file starts, so a long-played game keeps at most twice
// the cap on disk. Each line goes out in one write, so a kill leaves whole lines behind.
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace vorlash {

class EventJournal {
 public:
  static constexpr size_t kDefaultCapBytes = size_t{256} << 10;

  // `file` empty: a journal that keeps nothing.
  EventJournal(std::filesystem::path file, size_t cap_bytes);
  ~EventJournal();
  EventJournal(const EventJournal&) = delete;
  EventJournal& operator=(const EventJournal&) = delete;

  // Appends `line` and a newline. A failed write is logged once and the game goes on.
  void append(std::string_view line);
  const std::filesystem::path& file() const { return file_; }
  // The file the current one becomes when it is full.
  static std::filesystem::path rotated_name(const std::filesystem::path& file);

 private:
  bool open();
  void rotate();

  std::filesystem::path file_;
  size_t cap_;
  int fd_ = -1;
  size_t size_ = 0;
  bool warned_ = false;
};

}  // namespace vorlash
