// The mark-up subset of labels and log lines.
#include "engine/render/markup.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A run as the table spells it: text, colour ("" = label colour, else #RRGGBBAA), bold, line.
struct Run {
  std::string text;
  std::string color;
  bool bold = false;
  int line = 0;
  // Compares all four fields, so the table test can check whole vectors of runs with a single
  // EXPECT_EQ.
  bool operator==(const Run&) const = default;
};

// Channels are floats from 0 to 1. Rounding rather than truncating brings a byte such as 0x72 back
// unchanged after its trip through v / 255. The result is nine characters, which fits the buffer
// with its terminator.
std::string hex(Color c) {
  auto b = [](float v) { return static_cast<int>(std::lround(v * 255.f)); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
  return buf;
}

// Flattens the parser's runs into the table's form. The has_color flag decides the colour string,
// so a run that inherits the label colour becomes "" and can't be confused with an explicit
// colour.
std::vector<Run> runs_of(std::string_view text) {
  std::vector<Run> out;
  for (const TextRun& r : parse_markup(text))
    out.push_back({std::string(r.text), r.has_color ? hex(r.color) : "", r.bold, r.line});
  return out;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Run. Failed comparisons then print readable runs, with "-" for the label colour.
void PrintTo(const Run& r, std::ostream* os) {
  *os << "{\"" << r.text << "\", " << (r.color.empty() ? "-" : r.color) << (r.bold ? ", bold" : "") << ", line "
      << r.line << "}";
}

struct Case {
  const char* name;
  std::string input;
  std::vector<Run> expected;
};

TEST(MarkupTest, ParsesTheSubsetTheGameUses) {
  const std::vector<Case> cases = {
      {"plain", "Lvl. 3", {{"Lvl. 3", ""}}},
      {"lives label", "<color=white>5</color><color=#AAF572>+2</color>", {{"5", "#FFFFFFFF"}, {"+2", "#AAF572FF"}}},
      {"hex with alpha", "<color=#FF000080>half</color>", {{"half", "#FF000080"}}},
      {"lower-case hex and quotes", "<color=\"#aaf572\">q</color>", {{"q", "#AAF572FF"}}},
      {"nested colours return to the outer one",
       "<color=red>a<color=blue>b</color>c</color>d",
       {{"a", "#FF0000FF"}, {"b", "#0000FFFF"}, {"c", "#FF0000FF"}, {"d", ""}}},
      {"bold inside colour, tags in any case",
       "<Color=darkred><b>Localization error: </b></color> key",
       {{"Localization error: ", "#8B0000FF", true}, {" key", ""}}},
      {"log line",
       "<color=orange>Purchasing:</color> ProcessPurchase!",
       {{"Purchasing:", "#FFA500FF"}, {" ProcessPurchase!", ""}}},
      {"grey and gray", "<color=grey>a</color><color=GRAY>b</color>", {{"a", "#808080FF"}, {"b", "#808080FF"}}},
      {"line breaks split runs and keep the style",
       "<b>one\ntwo</b>\n\nfour",
       {{"one", "", true, 0}, {"two", "", true, 1}, {"four", "", false, 3}}},
      {"CR LF", "a\r\nb", {{"a", "", false, 0}, {"b", "", false, 1}}},
      {"unknown tags are text", "<i>x</i> <size=20>y", {{"<i>x</i> <size=20>y", ""}}},
      {"unknown tag between known ones", "<b>a<i>b</b>", {{"a<i>b", "", true}}},
      {"bad colours are text",
       "<color=#12345>a</color><color=chartreuse>b",
       {{"<color=#12345>a</color><color=chartreuse>b", ""}}},
      {"bad hex digit", "<color=#GG0000>a", {{"<color=#GG0000>a", ""}}},
      {"unterminated tag", "gold <color=red", {{"gold <color=red", ""}}},
      {"unclosed colour runs to the end",
       "<color=red>a\nb",
       {{"a", "#FF0000FF", false, 0}, {"b", "#FF0000FF", false, 1}}},
      {"closing without opening is text", "a</color></b>b", {{"a</color></b>b", ""}}},
      {"crossed tags close independently",
       "<b><color=red>x</b>y</color>z",
       {{"x", "#FF0000FF", true}, {"y", "#FF0000FF"}, {"z", ""}}},
      {"lone angle brackets", "a < b > c <<b>d</b>", {{"a < b > c <", ""}, {"d", "", true}}},
      {"empty", "", {}},
      {"tags only", "<b></b><color=red></color>", {}},
  };
  for (const Case& c : cases) {
    // Adds the case name to a failure, since the EXPECT_EQ below is shared by the whole table.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(runs_of(c.input), c.expected);
  }
}

TEST(MarkupTest, LineCountIncludesEmptyLines) {
  // One parser serves both inputs, so the second check also shows that parse starts its line count
  // afresh. "a\n\n" is "a" plus two empty lines, and empty text still counts as one line.
  MarkupParser parser;
  parser.parse("a\n\n");
  EXPECT_EQ(parser.line_count(), 3);
  parser.parse("");
  EXPECT_EQ(parser.line_count(), 1);
}

TEST(MarkupTest, PlainTextDropsOnlyRecognisedTags) {
  EXPECT_EQ(plain_text("<color=white>5</color><color=#AAF572>+2</color>"), "5+2");
  EXPECT_EQ(plain_text("<b>a</b>\n<i>b</i>"), "a\n<i>b</i>");
}

TEST(MarkupTest, DeepAndHostileInputNeverBreaksTheParser) {
  std::string deep;
  // Opens 20,000 nested tags around a single character. Tags with no text between them make no
  // runs, so just one run is expected.
  for (int i = 0; i < 10000; ++i) deep += "<color=red><b>";
  deep += "x";
  for (int i = 0; i < 10000; ++i) deep += "</b></color>";
  std::vector<TextRun> runs = parse_markup(deep);
  // Must be an ASSERT, because the lines below index runs[0].
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "x");
  EXPECT_TRUE(runs[0].bold);
  // Every prefix of a marked-up text parses (tags cut anywhere).
  const std::string text = "<color=#AAF572FF>+<b>2</b></color>\n<color=red>x";
  // The bound is inclusive, so both the empty prefix and the full text are parsed.
  for (size_t n = 0; n <= text.size(); ++n) {
    std::string cut = text.substr(0, n);
    std::string seen;
    for (const TextRun& r : parse_markup(cut)) seen += r.text;
    // Dropped tags and line breaks can only shorten the text, while a tag cut in half stays as
    // text, so the runs together never exceed the input.
    EXPECT_LE(seen.size(), cut.size()) << cut;
  }
}

TEST(MarkupTest, ColourValues) {
  EXPECT_EQ(parse_markup_color("#AAF572"), Color::rgb(0xAA, 0xF5, 0x72));
  EXPECT_EQ(parse_markup_color("#AAF57233"), Color::rgb(0xAA, 0xF5, 0x72, 0x33));
  EXPECT_EQ(parse_markup_color("LightBlue"), Color::rgb(173, 216, 230));
  // Covers wrong digit counts (0, 2, 7 and 9), a non-hex last digit, an unknown name and a quote
  // that is never closed.
  for (const char* bad : {"", "#", "#12", "#1234567", "#123456789", "#12345g", "reddish", "\"red"})
    EXPECT_FALSE(parse_markup_color(bad).has_value()) << bad;
}

}  // namespace
