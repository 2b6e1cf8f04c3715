#include "game/save/save_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "engine/core/date_time.hpp"

namespace vorlash {
namespace {

// Far above any real save (a few kilobytes); a bigger file is not ours.
constexpr off_t kMaxSaveBytes = 1 << 20;

// Every date member must be a date .NET itself could hold, or the file is not a save it wrote.
bool dates_valid(const Save_Data& d) {
  for (const SaveField& f : save_fields()) {
    // get_if yields null for fields of other types, which skips them; `d.**p` dereferences that
    // pointer, then applies the member pointer to d. A value equal to kMaxTicks still passes.
    if (auto p = std::get_if<SaveDateTime Save_Data::*>(&f.field); p && (d.**p).ticks > engine::DateTime::kMaxTicks) {
      return false;
    }
  }
  return true;
}

// What a path is when it is not a plain file, in the words of the reason the loader logs.
const char* not_a_file(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a directory, not a file";
  if (S_ISFIFO(mode)) return "it is a named pipe, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  return "not a regular file";
}

bool read_whole_file(const std::string& path, std::vector<uint8_t>& out, std::string& error, off_t max_bytes) {
  // Without O_NONBLOCK a named pipe in the save's place would hold the open until some writer
  // came, which never happens: the start would hang. Nothing but a regular file is read.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = std::string("cannot open the file: ") + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = std::string("cannot read the file: ") + std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode) || st.st_size > max_bytes) {
    error = !S_ISREG(st.st_mode) ? not_a_file(st.st_mode) : fmt::format("far too large ({} bytes)", st.st_size);
    ::close(fd);
    return false;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < out.size()) {
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(got);
  return true;
}

}  // namespace

bool read_regular_file(const std::string& path, std::vector<uint8_t>& out, std::string& why, size_t max_bytes) {
  return read_whole_file(path, out, why, static_cast<off_t>(max_bytes));
}

std::string save_problem(const Save_Data& data) {
  if (data.version != 1) return "version " + std::to_string(data.version) + " is not 1";
  if (!dates_valid(data)) return "a date is out of range";
  return {};
}

std::optional<Save_Data> read_save_file(const std::string& path, std::string& why) {
  std::vector<uint8_t> bytes;
  if (!read_whole_file(path, bytes, why, kMaxSaveBytes)) return std::nullopt;
  DecodeResult decoded = decode_save(bytes);
  if (!decoded.data) {
    why = "not a valid save: " + decoded.error;
    return std::nullopt;
  }
  if (std::string problem = save_problem(*decoded.data); !problem.empty()) {
    why = "not a valid save: " + problem;
    return std::nullopt;
  }
  return decoded.data;
}

}  // namespace vorlash
