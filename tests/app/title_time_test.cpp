// The report's title_ms: when the program found the title taking input, in wall milliseconds from
// its start; absent when the run never showed the title.
#include <gtest/gtest.h>

#include "run_program.hpp"

namespace {

TEST(TitleTime, TheReportSaysWhenTheTitleTookInput) {
  struct Case {
    const char* args;
    bool title;
  } cases[] = {{"--frames 30", true}, {"--zone 1 --frames 30", false}};
  for (const Case& c : cases) {
    auto dir = fresh_dir("title_time");
    ProgramResult r = run_vorlash(std::string("--headless --seed 1 ") + c.args + " --data-dir " +
                                  (dir / "data").string() + " --report " + (dir / "r.json").string());
    ASSERT_EQ(r.status, 0) << r.output;
    nlohmann::json report = read_json(dir / "r.json");
    ASSERT_TRUE(report.is_object()) << c.args;
    EXPECT_EQ(report.contains("title_ms"), c.title) << c.args;
    if (c.title) {
      EXPECT_GT(report["title_ms"].get<double>(), 0) << c.args;
    }
  }
}

}  // namespace
