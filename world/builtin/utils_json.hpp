#pragma once
// Text helpers for the built-in configuration texts.
#include <string>
#include <string_view>

namespace vorlash {

struct Utils {
  // Cuts (does not round) every decimal fraction in a JSON text to at most two digits, and to one
  // when the second is 0: 0.333 -> 0.33, 0.105 -> 0.1, 0.05 -> 0.05, 0.003 -> 0.0. Works on the
  // text: every "." counts as a decimal point. Pieces shorter than two characters after a point
  // are handled (nothing is read past them). An exponent after the cut digits is kept, so
  // 1.5e-05 stays a small number instead of turning into 1.5.
  static std::string smaller_json_floating_point(std::string_view raw);
};

}  // namespace vorlash
