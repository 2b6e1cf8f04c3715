// Recorded input: parsing, clear errors, and the same input giving the same trace bytes.
#include <fstream>
#include <sstream>

#include "engine/input/input_script.hpp"
#include "player/trace_writer.hpp"
#include "tests/game/player_fixture.hpp"

// Checks the text form of input on its own first, then through a live hero. The parser tests look
// at events and error text only. The hero tests pass input, trace and record paths to
// install_hero_io, tick a known number of frames, and judge the result from the written file or
// the hero's state. Output files are read back only after on_tick_end is cleared.
TEST(InputScript, ParsesKeysPointersCommentsAndBlankLines) {
  std::string error;
  auto s = engine::InputScript::parse("# a run\n\n0 down D\n5 pointer down 100 900.5\n7 up D\n", &error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->events().size(), 3u);
  EXPECT_EQ(s->events()[0].key, engine::Key::D);
  EXPECT_TRUE(s->events()[1].is_pointer);
  EXPECT_FLOAT_EQ(s->events()[1].pointer.position.y, 900.5f);
  EXPECT_FALSE(s->events()[2].down);
}

TEST(InputScript, MalformedLineIsAnErrorNamingTheLine) {
  // Each text breaks one rule: an unknown key, a frame that is no number, an unknown verb, a
  // pointer without its y, and frames running backwards from 5 to 3.
  const char* bad[] = {"0 down Q\n", "x down A\n", "0 press A\n", "0 pointer down 1\n", "5 down A\n3 up A\n"};
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(engine::InputScript::parse(text, &error)) << text;
    EXPECT_NE(error.find("input line "), std::string::npos) << error;
  }
  std::string error;
  // Comment lines count towards the number reported: the broken line is the second entry but the
  // third line of the text.
  engine::InputScript::parse("0 down A\n# fine\nbroken\n", &error);
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

namespace {
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

TEST_F(HeroTest, SameInputGivesSameTraceBytes) {
  const std::string dir = ::testing::TempDir();
  const std::string input = dir + "/hero_input.txt";
  std::ofstream(input) << "2 down D\n10 down W\n14 up W\n40 down W\n41 up W\n90 up D\n95 down S\n100 up S\n";
  std::string traces[2];
  for (int run = 0; run < 2; ++run) {
    // Each run gets a new engine and a newly built floor and platform, so nothing left by the
    // first run can change the second trace.
    eng.reset();
    SetUp();
    floor();
    platform(4, 1.5f, 3);
    spawn();
    const std::string trace = dir + "/hero_trace" + std::to_string(run) + ".jsonl";
    std::string error;
    ASSERT_TRUE(vorlash::install_hero_io(*eng, input, trace, "", &error)) << error;
    tick(150);
    eng->on_tick_end = nullptr;  // closes the trace file
    traces[run] = slurp(trace);
  }
  EXPECT_GT(traces[0].size(), 1000u);
  EXPECT_EQ(traces[0], traces[1]);
  // Equal traces alone would also pass for a hero that ignored the input; this shows that the W
  // press really jumped.
  EXPECT_NE(traces[0].find("\"jump_count\":1"), std::string::npos);
}

TEST_F(HeroTest, RecordingReplaysAsTheSameInput) {
  const std::string dir = ::testing::TempDir();
  const std::string record = dir + "/hero_record.txt";
  floor();
  spawn();
  std::string error;
  ASSERT_TRUE(vorlash::install_hero_io(*eng, "", "", record, &error));
  tick(3);
  key(engine::Key::D, true);
  tick(5);
  key(engine::Key::D, false);
  tick(2);
  eng->on_tick_end = nullptr;
  auto parsed = engine::InputScript::load(record, &error);
  ASSERT_TRUE(parsed) << error;
  ASSERT_EQ(parsed->events().size(), 2u);
  // Only the distance is compared, so the frame at which recording began doesn't matter: five
  // ticks lie between press and release.
  EXPECT_EQ(parsed->events()[1].frame - parsed->events()[0].frame, 5u);
}

// Taps shorter than a tick, from a file as from the window: a key pressed and released in the
// same frame is held for that tick and released on the next, so it runs and jumps.
TEST_F(HeroTest, TapsWithinOneFrameOfAnInputFileAreEachSeen) {
  const std::string input = ::testing::TempDir() + "/hero_taps.txt";
  std::ofstream(input) << "20 down D\n20 up D\n40 down W\n40 up W\n";
  floor();
  spawn();
  std::string error;
  ASSERT_TRUE(vorlash::install_hero_io(*eng, input, "", "", &error)) << error;
  // Stops just as the D tap at frame 20 is due, so x is the position before it.
  tick(20);
  float x = pos().x;
  tick(10);
  EXPECT_GT(pos().x, x + 0.01f) << "the tap of D never ran";
  tick(5);
  // 35 ticks have run, short of the W tap at frame 40; the next ten pass it.
  EXPECT_EQ(hero->jump_count, 0);
  tick(10);
  EXPECT_EQ(hero->jump_count, 1) << "the tap of W jumps once";
  tick(120);
  EXPECT_EQ(hero->jump_count, 0);
  EXPECT_TRUE(hero->is_grounded());
}
