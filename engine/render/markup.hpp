#pragma once
// The rich-text mark-up our labels and log lines use: <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=name> … </color> (nestable) and <b> … </b>. Tag and colour names ignore case, and a
// colour value may be quoted. Anything that is not one of these tags — unknown tags, a tag with
// a bad colour, a closing tag with nothing open, a '<' without '>' — is kept as literal text.
// Open tags that are never closed run to the end of the text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// One stretch of text with one style. `text` points into the parsed string (no copy) and never
// holds a line break; `line` counts the "\n" before it.
struct TextRun {
  std::string_view text;
  bool has_color = false;  // false: the label's own colour
  Color color;
  bool bold = false;
  int line = 0;
  bool operator==(const TextRun&) const = default;
};

// "#RRGGBB", "#RRGGBBAA" or one of the known names (see markup.cpp); nothing when not a colour.
std::optional<Color> parse_markup_color(std::string_view value);

// Parses into reused buffers, so a label re-parsed every frame allocates nothing once warm.
// The runs stay valid until the next parse and while the parsed string lives.
class MarkupParser {
 public:
  const std::vector<TextRun>& parse(std::string_view text, bool bold = false);
  const std::vector<TextRun>& runs() const { return runs_; }
  // Lines in the last parsed text: 1 + the number of "\n" (empty lines count too).
  int line_count() const { return line_count_; }

 private:
  void flush(std::string_view text, size_t begin, size_t end);
  bool apply_tag(std::string_view tag);

  std::vector<TextRun> runs_;
  std::vector<Color> colors_;
  int bold_depth_ = 0;
  bool base_bold_ = false;
  int line_ = 0;
  int line_count_ = 1;
};

// Convenience for tests and tools (allocates).
std::vector<TextRun> parse_markup(std::string_view text);

// The text with every recognised tag removed, as a reader would see it.
std::string plain_text(std::string_view markup);

}  // namespace engine
