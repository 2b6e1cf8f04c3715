/*
 * Splits marked-up text into styled runs in one left-to-right pass. parse() flushes the pending
 * text when a line break or a tag ends it; apply_tag() then changes the colour stack or the bold
 * depth, which the next flush reads. Runs are views into the input, and plain_text() joins them
 * into a new string.
 */
#include "engine/render/markup.hpp"

#include <array>
#include <string>

namespace engine {
namespace {

struct NamedColor {
  std::string_view name;
  Color color;
};

// The names the game's texts use, with the usual web values (so "green" is the darker #008000).
constexpr std::array kNamedColors = {
    NamedColor{"red", Color::rgb(255, 0, 0)},        NamedColor{"green", Color::rgb(0, 128, 0)},
    NamedColor{"blue", Color::rgb(0, 0, 255)},       NamedColor{"white", Color::rgb(255, 255, 255)},
    NamedColor{"black", Color::rgb(0, 0, 0)},        NamedColor{"yellow", Color::rgb(255, 255, 0)},
    NamedColor{"orange", Color::rgb(255, 165, 0)},   NamedColor{"cyan", Color::rgb(0, 255, 255)},
    NamedColor{"magenta", Color::rgb(255, 0, 255)},  NamedColor{"grey", Color::rgb(128, 128, 128)},
    NamedColor{"gray", Color::rgb(128, 128, 128)},   NamedColor{"lightblue", Color::rgb(173, 216, 230)},
    NamedColor{"purple", Color::rgb(128, 0, 128)},   NamedColor{"darkred", Color::rgb(139, 0, 0)},
    NamedColor{"darkblue", Color::rgb(0, 0, 160)},   NamedColor{"lime", Color::rgb(0, 255, 0)},
    NamedColor{"aqua", Color::rgb(0, 255, 255)},     NamedColor{"brown", Color::rgb(165, 42, 42)},
    NamedColor{"silver", Color::rgb(192, 192, 192)}, NamedColor{"maroon", Color::rgb(128, 0, 0)},
    NamedColor{"navy", Color::rgb(0, 0, 128)},       NamedColor{"olive", Color::rgb(128, 128, 0)},
    NamedColor{"teal", Color::rgb(0, 128, 128)},     NamedColor{"fuchsia", Color::rgb(255, 0, 255)},
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool istarts_with(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && iequals(s.substr(0, prefix.size()), prefix);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads two characters unchecked, so `s` must hold at least two. "80" gives 8 * 16 + 0 = 128.
std::optional<int> hex_byte(std::string_view s) {
  int hi = hex_digit(s[0]), lo = hex_digit(s[1]);
  if (hi < 0 || lo < 0) return std::nullopt;
  return hi * 16 + lo;
}

// Strips one matching pair of quotes. A lone or mismatched quote stays, and the value then fails
// as a colour.
std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

std::optional<Color> parse_markup_color(std::string_view value) {
  value = unquote(value);
  if (!value.empty() && value[0] == '#') {
    std::string_view hex = value.substr(1);
    // An even length gives hex_byte() whole pairs. With six digits the loop stops after blue and
    // alpha keeps its 255.
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    std::array<int, 4> c{0, 0, 0, 255};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
      std::optional<int> byte = hex_byte(hex.substr(i * 2, 2));
      if (!byte) return std::nullopt;
      c[i] = *byte;
    }
    return Color::rgb(c[0], c[1], c[2], c[3]);
  }
  for (const NamedColor& named : kNamedColors)
    if (iequals(value, named.name)) return named.color;
  return std::nullopt;
}

const std::vector<TextRun>& MarkupParser::parse(std::string_view text, bool bold) {
  runs_.clear();
  colors_.clear();
  bold_depth_ = 0;
  base_bold_ = bold;
  line_ = 0;
  size_t run_begin = 0;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\n') {
      // Drops the '\r' of a "\r\n" pair. Testing i > run_begin first keeps the look-back inside
      // the current run, and inside the text when i is 0.
      size_t end = (i > run_begin && text[i - 1] == '\r') ? i - 1 : i;
      flush(text, run_begin, end);
      ++line_;
      run_begin = ++i;
      continue;
    }
    if (c == '<') {
      // Stopping at another '<' lets a stray one stay literal: in "1 < 2 <b>" the first search
      // ends at the second '<', which is then tried as a tag of its own.
      size_t close = text.find_first_of(">\n<", i + 1);
      if (close != std::string_view::npos && text[close] == '>') {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        // The style changes after the text before the tag, so flush with the old style first.
        size_t tag_begin = i;
        std::vector<TextRun>::size_type before = runs_.size();
        flush(text, run_begin, tag_begin);
        // A refused tag leaves the colours and bold depth untouched, so only the flushed run has
        // to be undone. run_begin has not moved either, so the text and the tag come out later as
        // one run.
        if (apply_tag(tag)) {
          run_begin = i = close + 1;
          continue;
        }
        // Not ours: undo the flush and keep the tag as literal text of the current run.
        runs_.resize(before);
      }
    }
    ++i;
  }
  flush(text, run_begin, text.size());
  // Counted apart from the runs, as empty lines have none: "a\n" gives one run but two lines.
  line_count_ = line_ + 1;
  return runs_;
}

void MarkupParser::flush(std::string_view text, size_t begin, size_t end) {
  // Tags standing side by side, or an empty line, leave nothing between them, and no run is made.
  if (end <= begin) return;
  TextRun run;
  run.text = text.substr(begin, end - begin);
  run.has_color = !colors_.empty();
  if (run.has_color) run.color = colors_.back();
  run.bold = base_bold_ || bold_depth_ > 0;
  run.line = line_;
  runs_.push_back(run);
}

// Returns true only after changing the style. Colours and bold are tracked separately, so they may
// close in either order: in "<b><color=red>x</b>y" the y is red but no longer bold.
bool MarkupParser::apply_tag(std::string_view tag) {
  if (iequals(tag, "b")) {
    ++bold_depth_;
    return true;
  }
  if (iequals(tag, "/b")) {
    if (bold_depth_ == 0) return false;
    --bold_depth_;
    return true;
  }
  if (iequals(tag, "/color")) {
    if (colors_.empty()) return false;
    colors_.pop_back();
    return true;
  }
  if (istarts_with(tag, "color=")) {
    std::optional<Color> color = parse_markup_color(tag.substr(6));
    if (!color) return false;
    colors_.push_back(*color);
    return true;
  }
  return false;
}

// The vector is a copy, but its views still point into `text`, which must outlive them.
std::vector<TextRun> parse_markup(std::string_view text) {
  MarkupParser parser;
  return parser.parse(text);
}

std::string plain_text(std::string_view markup) {
  MarkupParser parser;
  std::string out;
  int line = 0;
  for (const TextRun& run : parser.parse(markup)) {
    for (; line < run.line; ++line) out += '\n';
    out += run.text;
  }
  // Empty lines at the end have no run to trigger the loop above; "a\n\n" has three lines and gets
  // its two breaks here.
  for (; line < parser.line_count() - 1; ++line) out += '\n';
  return out;
}

}  // namespace engine
