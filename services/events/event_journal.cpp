/*
 * Appends lines to a file through a descriptor that is opened on first use and kept between calls.
 * append() tracks the file's length in size_, rotates before a line that would pass the cap, then
 * reopens; after a first failure warned_ keeps later ones out of the log. No lock guards this
 * state, so calls on one journal must not overlap.
 */
#include "services/events/event_journal.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/core/log.hpp"

namespace vorlash {

EventJournal::EventJournal(std::filesystem::path file, size_t cap_bytes)
    : file_(std::move(file)), cap_(cap_bytes > 0 ? cap_bytes : kDefaultCapBytes) {}

EventJournal::~EventJournal() {
  if (fd_ >= 0) ::close(fd_);
}

std::filesystem::path EventJournal::rotated_name(const std::filesystem::path& file) {
  std::filesystem::path rotated = file;
  rotated.replace_extension();
  rotated += ".1";
  rotated += file.extension();
  return rotated;
}

bool EventJournal::open() {
  if (fd_ >= 0) return true;
  fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd_ < 0) return false;
  struct stat st;
  // Reading the size here counts what an earlier run left towards the cap, and resets size_ after
  // a rotation.
  size_ = ::fstat(fd_, &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
  return true;
}

void EventJournal::rotate() {
  ::close(fd_);
  fd_ = -1;
  const std::filesystem::path older = rotated_name(file_);
  if (::rename(file_.c_str(), older.c_str()) != 0 && !warned_) {
    warned_ = true;
    engine::Log::errorf("EVENTS: cannot rotate {} ({}); it starts again", file_.string(), std::strerror(errno));
    if (::truncate(file_.c_str(), 0) != 0) engine::Log::errorf("EVENTS: cannot empty {} either", file_.string());
  }
}

void EventJournal::append(std::string_view line) {
  if (file_.empty()) return;
  if (!open()) {
    if (!warned_) engine::Log::errorf("EVENTS: cannot open {} ({})", file_.string(), std::strerror(errno));
    warned_ = true;
    return;
  }
  const size_t bytes = line.size() + 1;
  // A line longer than the cap still goes into an empty file, because size_ > 0 fails there. With
  // a cap of 100 and 90 bytes in the file, a 10-byte line needs 11 and rotates.
  if (size_ > 0 && size_ + bytes > cap_) {
    rotate();
    if (!open()) return;
  }
  char newline = '\n';
  iovec parts[2] = {{const_cast<char*>(line.data()), line.size()}, {&newline, 1}};
  const ssize_t written = ::writev(fd_, parts, 2);
  if (written == static_cast<ssize_t>(bytes)) {
    size_ += bytes;
    return;
  }
  if (!warned_) engine::Log::errorf("EVENTS: cannot append to {} ({})", file_.string(), std::strerror(errno));
  warned_ = true;
}

}  // namespace vorlash
