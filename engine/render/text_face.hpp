#pragma once
// The faces text is set in: the interface's regular and bold for everything that is read, and the
// display face for headings and the big moments of play. A plain bool still picks the weight, so
// the many labels that only choose bold or not read as they always did.
#include <cstdint>

namespace engine {

class TextFace {
 public:
  enum Kind : uint8_t { Regular, Bold, Display };
  static constexpr int kCount = 3;

  constexpr TextFace(bool bold = false) : kind_(bold ? Bold : Regular) {}  // NOLINT(google-explicit-constructor)
  constexpr TextFace(Kind kind) : kind_(kind) {}                           // NOLINT(google-explicit-constructor)

  constexpr Kind kind() const { return kind_; }
  constexpr bool operator==(const TextFace&) const = default;

 private:
  Kind kind_;
};

}  // namespace engine
