#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/utils.hpp"

namespace vorlash {
namespace {

TEST(SmallerJsonFloatingPoint, CutsFractionsToTwoDigits) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"a":0.333,"b":[1.25,2.0]})", R"({"a":0.33,"b":[1.25,2.0]})"},
      {R"({"a":0.105})", R"({"a":0.1})"},
      {R"({"a":0.123})", R"({"a":0.12})"},
      {R"({"a":0.05})", R"({"a":0.05})"},
      {R"({"a":0.028,"b":0.003})", R"({"a":0.02,"b":0.0})"},
      {R"({"a":-1.999})", R"({"a":-1.99})"},
      {R"([0.5])", R"([0.5])"},
      {R"({"a":1,"b":[2,3],"c":"text"})", R"({"a":1,"b":[2,3],"c":"text"})"},
      {"", ""},
      {"no points at all", "no points at all"},
      // pieces shorter than two characters, and none at all
      {"1.", "1."},
      {"1.5", "1.5"},
      {".", "."},
      {"..", ".."},
      {"a.b.c", "a.b.c"},
      {"1.5}", "1.5}"},
      {"1.25", "1.25"},
      {"3.14159", "3.14"},
      // an exponent survives the cut instead of turning 1.5e-05 into 1.5
      {R"({"a":1.5e-05,"b":1.234E+20})", R"({"a":1.5e-05,"b":1.23E+20})"},
  };
  for (const auto& [raw, expected] : cases) EXPECT_EQ(engine::Utils::smaller_json_floating_point(raw), expected) << raw;
}

}  // namespace
}  // namespace vorlash
