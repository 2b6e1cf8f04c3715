/*
 * Pairs each raise of the loading count with at most one lowering, through a single flag.
 */
#include "game/loading_bracket.hpp"

#include "game/gi.hpp"

namespace vorlash {

LoadingBracket LoadingBracket::open() {
  GI::show_loading_screen();
  LoadingBracket bracket;
  bracket.open_ = true;
  return bracket;
}

LoadingBracket& LoadingBracket::operator=(LoadingBracket&& other) noexcept {
  if (this != &other) {
    // With both open at count 2, only the old one closes, leaving 1.
    bool was_open = std::exchange(open_, std::exchange(other.open_, false));
    if (was_open) GI::hide_loading_screen();
  }
  return *this;
}

void LoadingBracket::close() {
  if (std::exchange(open_, false)) GI::hide_loading_screen();
}

}  // namespace vorlash
