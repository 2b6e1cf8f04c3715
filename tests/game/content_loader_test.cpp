// The content loader: one request per key, cooperating loaders, take-over, failures and empty text.
#include <map>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "startup_fixture.hpp"
#include "world/content_loader.hpp"

using vorlash::GI;
using vorlash::Json_Container_For_Corotines;
using vorlash::Loaded_Object;
using vorlash::WorldSystem;

namespace {

// A source that answers from the built-in texts after `delay_frames`, failing the first
// `failures` requests, and counts what it was asked, key by key.
class CountingSource : public vorlash::RemoteConfig {
 public:
  int asks = 0;
  std::map<std::string, int> asked;
  int delay_frames = 3;
  int failures = 0;
  // The key and the container are taken by value because the routine suspends: both must stay
  // alive after the caller's own arguments are gone.
  engine::Routine get_data(std::string key, std::shared_ptr<Json_Container_For_Corotines> cont) override {
    ++asks;
    ++asked[key];
    // With a delay of 0 the loop never suspends, so the answer is ready within the step that asked
    // for it.
    for (int i = 0; i < delay_frames; ++i) co_await engine::next_frame();
    // Failures are used up after the delay, when a request ends, not when it is made.
    if (failures > 0) {
      --failures;
      cont->failed = true;
      co_return;
    }
    vorlash::answer_from_builtin(key, *cont);
  }
};

// An empty component that owns routines, so that a test can end a load by destroying its object.
class Holder : public engine::Component {};

template <class T>
struct Load {
  std::shared_ptr<Loaded_Object<T>> result = std::make_shared<Loaded_Object<T>>();
  bool done = false;
  uint64_t done_frame = 0;
};

// Wraps one load and records when it ended. The Load is held by raw pointer, so it must outlive
// the routine; the result inside is shared with the loader.
template <class T>
engine::Routine run_load(std::string key, Load<T>* load) {
  co_await WorldSystem::load_routine<T>(key, load->result);
  load->done = true;
  load->done_frame = engine::Time::frame_count();
}

class ContentLoaderTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    owner_object = engine::create_object("owner");
    owner = owner_object->add_component<Holder>();
    source = owner_object->add_component<CountingSource>();
    GI::remote_config = source;
  }
  template <class T>
  void start(const std::string& key, Load<T>& load, engine::Component* by = nullptr) {
    // The loads run on the fixture's owner unless a test names another component whose lifetime it
    // wants to control.
    engine::start_routine(by ? by : owner, run_load<T>(key, &load));
  }
  engine::Object* owner_object = nullptr;
  Holder* owner = nullptr;
  CountingSource* source = nullptr;
};

TEST_F(ContentLoaderTest, TwoLoadersOfOneKeyAskOnceAndShareTheRecordWithinTwoPolls) {
  Load<vorlash::World> first, second;
  start("w1-1", first);
  start("w1-1", second);
  ASSERT_TRUE(tick_until([&] { return first.done && second.done; }, 120));
  EXPECT_EQ(source->asked["w1-1"], 1);
  EXPECT_EQ(source->asked["1_3"], 1) << "the zone's rooms are loaded with it, once";
  ASSERT_NE(first.result->obj, nullptr);
  EXPECT_EQ(first.result->obj, second.result->obj);  // the same shared record
  EXPECT_FALSE(first.result->obj->level_sequences.empty());
  // A poll every 0.1 s is 6 ticks, so two polls are 12, with one tick to spare. The counts are
  // unsigned: had the second loader finished first, the difference would wrap to a huge number and
  // fail the check.
  EXPECT_LE(second.done_frame - first.done_frame, 12u + 1u);  // two 0.1 s polls at 60 ticks a second

  // Later loads come from the cache in the same step.
  Load<vorlash::World> third;
  start("w1-1", third);
  // No tick runs between the start and this check, so a cached key must finish without suspending.
  EXPECT_TRUE(third.done);
  EXPECT_EQ(third.result->obj, first.result->obj);
  EXPECT_EQ(source->asked["w1-1"], 1);
}

TEST_F(ContentLoaderTest, TheZoneListIsACopyForEveryCaller) {
  source->delay_frames = 0;  // the list loads every zone and room it names
  Load<vorlash::Worlds> a, b;
  start("worlds", a);
  ASSERT_TRUE(tick_until([&] { return a.done; }, 60));
  start("worlds", b);
  ASSERT_TRUE(b.done);
  ASSERT_EQ(a.result->obj.w.size(), 21u);
  // Here the result holds the list itself, not a pointer to a shared record as for a zone, so
  // emptying one caller's list must leave the other's 21 entries alone.
  a.result->obj.w.clear();
  EXPECT_EQ(b.result->obj.w.size(), 21u);
}

TEST_F(ContentLoaderTest, AReportedFailureIsRetriedAfterASecond) {
  engine::LogCapture log;
  source->failures = 1;
  Load<vorlash::Level> load;
  start("1_1", load);
  // The failure is reported after 3 frames, and 30 ticks are only half a second, so the loader is
  // still waiting to retry.
  ticks(30);
  EXPECT_FALSE(load.done);
  EXPECT_EQ(log.count_of("*** REMOTE CONFIG FAILED. Trying again soon. ***"), 1u);
  ASSERT_TRUE(tick_until([&] { return load.done; }, 120));
  // One failed request and one good one; a loader that asked again without waiting would raise
  // this count.
  EXPECT_EQ(source->asks, 2);
  ASSERT_NE(load.result->obj, nullptr);
}

TEST_F(ContentLoaderTest, ASecondLoaderTakesOverWhenTheFirstIsStopped) {
  engine::LogCapture log;
  engine::Object* doomed = engine::create_object("doomed");
  auto* doomed_owner = doomed->add_component<Holder>();
  Load<vorlash::World> first, second;
  // The long delay keeps the first request unanswered when its owner is destroyed two ticks later.
  source->delay_frames = 30;
  start("w2-1", first, doomed_owner);
  start("w2-1", second);
  ticks(2);
  engine::destroy(doomed);  // the first loader dies with its owner while the key is LOADING
  // Shortens the request made by the loader that takes over, so the 120 ticks are spent mostly on
  // noticing the abandoned key.
  source->delay_frames = 2;
  ASSERT_TRUE(tick_until([&] { return second.done; }, 120));
  // The routine stopped with its owner, so the line that sets done was never reached.
  EXPECT_FALSE(first.done);
  EXPECT_TRUE(log.contains("*** Loading failed by someone else, I'm taking over ***"));
  ASSERT_NE(second.result->obj, nullptr);
  EXPECT_FALSE(second.result->obj->level_sequences.empty());
}

// A missing text is not treated like a failed request: the load finishes, and the caller gets a
// usable record with an empty list instead of null.
TEST_F(ContentLoaderTest, AKeyWithoutTextIsLoggedAndGivesARecordOfDefaults) {
  engine::LogCapture log;
  Load<vorlash::Level> load;
  start("no_such_room", load);
  ASSERT_TRUE(tick_until([&] { return load.done; }, 60));
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Could not load key: no_such_room"));
  ASSERT_NE(load.result->obj, nullptr);
  EXPECT_TRUE(load.result->obj->e.empty());
}

TEST_F(ContentLoaderTest, WithoutAnySourceTheBuiltInTextsAnswerAtOnce) {
  // SetUp installed the counting source, so it has to be removed again before the load starts.
  GI::remote_config = nullptr;
  Load<vorlash::Player_Config> load;
  start("player_config", load);
  EXPECT_TRUE(load.done);
  ASSERT_NE(load.result->obj, nullptr);
  EXPECT_EQ(load.result->obj->recharge_life_time, 1800);
  EXPECT_FLOAT_EQ(load.result->obj->upgrade_vampirism_inc, 0.0f);  // the fractions are shortened
}

}  // namespace
