#pragma once
// One open loading bracket (GI::show_loading_screen / hide_loading_screen) as a value: it closes
// exactly once, on close() or when it is destroyed, so no path can close a bracket twice or leave
// one open. Brackets move: the one the room exit opens is closed by the room builder.
#include <utility>

namespace vorlash {

class LoadingBracket {
 public:
  LoadingBracket() = default;  // holds no bracket
  [[nodiscard]] static LoadingBracket open();

  LoadingBracket(LoadingBracket&& other) noexcept : open_(std::exchange(other.open_, false)) {}
  // Takes the other bracket over; the one held until now closes after it (the count never dips).
  LoadingBracket& operator=(LoadingBracket&& other) noexcept;
  LoadingBracket(const LoadingBracket&) = delete;
  LoadingBracket& operator=(const LoadingBracket&) = delete;
  ~LoadingBracket() { close(); }

  void close();
  // Forgets the bracket without closing it (a reset of the whole game state).
  void abandon() { open_ = false; }
  bool is_open() const { return open_; }

 private:
  bool open_ = false;
};

}  // namespace vorlash
