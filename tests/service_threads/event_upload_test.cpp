// The event upload against a real collector on loopback: every fault a collector shows (500s,
// hangs, a batch taken and its answer lost, refusals, being down) ends with every event there
// once after de-duplication, the main thread never waits on the network, and what a killed
// process queued goes with the next one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "services/events/event_upload.hpp"
#include "tests/service_threads/collector.hpp"

namespace vorlash {
namespace {

namespace fs = std::filesystem;
using test_support::Collector;
using namespace std::chrono_literals;

class EventUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / fmt::format("vorlash_upload_{}_{}",
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                                                  ::getpid());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Quick steps, so faults and their recovery take milliseconds.
  UploadSettings settings(const std::string& url) const {
    UploadSettings s;
    s.url = url;
    s.queue_dir = dir;
    s.max_batch_events = 10;
    s.batch_delay = 20ms;
    s.first_backoff = 10ms;
    s.max_backoff = 100ms;
    s.connect_timeout = 300ms;
    s.request_timeout = 400ms;
    return s;
  }
  // Lines with ids e0, e1, ... and how long the slowest enqueue took.
  std::chrono::microseconds enqueue(EventUpload& upload, int first, int count) {
    std::chrono::microseconds slowest{0};
    for (int i = first; i < first + count; ++i) {
      const auto start = std::chrono::steady_clock::now();
      upload.enqueue(fmt::format(R"({{"event_id":"e{}","kind":"event","name":"run_ended"}})", i));
      slowest = std::max(
          slowest, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
    }
    return slowest;
  }
  static std::set<std::string> ids(int count) {
    std::set<std::string> all;
    for (int i = 0; i < count; ++i) all.insert(fmt::format("e{}", i));
    return all;
  }
  template <class F>
  static bool eventually(F&& done, std::chrono::milliseconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      std::this_thread::sleep_for(2ms);
    }
    return done();
  }
  fs::path dir;
};

TEST_F(EventUploadTest, EveryEventArrivesOnceThroughEachFaultAndTheMainThreadNeverWaits) {
  Collector collector;
  ASSERT_TRUE(collector.up());
  EventUpload upload(settings(collector.url()));
  upload.set_sending(true);
  struct Phase {
    Collector::Mode mode;
    const char* what;
  };
  int sent = 0;
  for (Phase phase : {Phase{Collector::Mode::Fail500, "500"}, Phase{Collector::Mode::Hang, "a hang"},
                      Phase{Collector::Mode::TakeThenDrop, "a batch taken and its answer lost"}}) {
    SCOPED_TRACE(phase.what);
    collector.set_mode(phase.mode);
    const int posts = collector.posts();
    const auto slowest = enqueue(upload, sent, 15);
    sent += 15;
    // A generous bound: an enqueue is a file append, a network wait would be hundreds of times more.
    EXPECT_LT(slowest, 100ms);
    ASSERT_TRUE(eventually([&] { return upload.stats().failed_tries > 0 && collector.posts() >= posts + 2; }));
    // Hung handlers let go, or they would hold the server's threads through the next phase.
    if (phase.mode == Collector::Mode::Hang) collector.release_hanging();
  }
  collector.set_mode(Collector::Mode::Take);
  ASSERT_TRUE(collector.wait_for(static_cast<size_t>(sent)));
  EXPECT_EQ(collector.ids(), ids(sent));
  EXPECT_GT(collector.deliveries(), collector.ids().size()) << "the lost answers were sent again";
  EXPECT_FALSE(collector.malformed());
  ASSERT_TRUE(eventually([&] { return upload.stats().events_queued == 0; }));
}

TEST_F(EventUploadTest, ACollectorThatWasDownGetsTheWholeQueueWhenItComesBack) {
  const int port = test_support::closed_port();
  ASSERT_GT(port, 0);
  // Made before the collector and gone before it, so the server does not sit out a kept-alive
  // connection when it stops.
  auto upload_ptr = std::make_unique<EventUpload>(settings(fmt::format("http://127.0.0.1:{}/events", port)));
  EventUpload& upload = *upload_ptr;
  upload.set_sending(true);
  enqueue(upload, 0, 25);
  ASSERT_TRUE(eventually([&] { return upload.stats().failed_tries >= 2; }));
  Collector collector(port);
  ASSERT_TRUE(collector.up()) << "port " << port << " was taken meanwhile";
  ASSERT_TRUE(collector.wait_for(25));
  EXPECT_EQ(collector.ids(), ids(25));
  upload_ptr.reset();
}

TEST_F(EventUploadTest, NothingLeavesUntilSendingIsAllowedAndNothingIsQueuedWhileSwitchedOff) {
  Collector collector;
  EventUpload upload(settings(collector.url()));
  enqueue(upload, 0, 5);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(collector.posts(), 0);
  upload.set_queueing(false);
  enqueue(upload, 100, 5);  // never queued
  upload.set_queueing(true);
  upload.set_sending(true);
  ASSERT_TRUE(collector.wait_for(5));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(collector.ids(), ids(5));
}

TEST_F(EventUploadTest, WhatAKilledProcessQueuedGoesWithTheNextOne) {
  {
    EventUpload first(settings("http://127.0.0.1:9/events"));
    enqueue(first, 0, 12);
  }  // gone without finishing, as a kill leaves it
  // A kill in the middle of a line, and in the middle of cutting batches.
  { std::ofstream(dir / "pending.jsonl", std::ios::app) << R"({"event_id":"torn)"; }
  {
    std::ofstream(dir / "sealing.jsonl") << R"({"event_id":"e12"})"
                                         << "\n"
                                         << R"({"event_id":"e13"})"
                                         << "\n";
  }
  Collector collector;
  EventUpload next(settings(collector.url()));
  next.set_sending(true);
  ASSERT_TRUE(collector.wait_for(14));
  EXPECT_EQ(collector.ids(), ids(14));
  EXPECT_FALSE(collector.malformed());
  ASSERT_TRUE(eventually([&] { return next.stats().events_queued == 0; }));
  EXPECT_EQ(next.take_notes().size(), 1u) << "the torn line is noted once";
}

TEST_F(EventUploadTest, FinishEmptiesTheQueueThroughTwoFailuresWithinItsBudget) {
  Collector collector;
  EventUpload upload(settings(collector.url()));
  upload.set_sending(true);
  collector.fail_next(2);
  enqueue(upload, 0, 8);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(upload.finish(5s), 0u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(collector.ids(), ids(8));
  EXPECT_GE(upload.stats().failed_tries, 2u);
}

TEST_F(EventUploadTest, FinishGivesUpAtItsBudgetAndKeepsTheQueueOnDisk) {
  Collector collector;
  collector.set_mode(Collector::Mode::Hang);
  {
    EventUpload upload(settings(collector.url()));
    upload.set_sending(true);
    enqueue(upload, 0, 6);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(upload.finish(1s), 6u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  }
  collector.set_mode(Collector::Mode::Take);
  collector.release_hanging();
  EventUpload next(settings(collector.url()));
  next.set_sending(true);
  ASSERT_TRUE(collector.wait_for(6));
  EXPECT_EQ(collector.ids(), ids(6));
}

TEST_F(EventUploadTest, ARefusedBatchIsDroppedAndTheQueueGoesOn) {
  Collector collector;
  collector.set_mode(Collector::Mode::Refuse400);
  EventUpload upload(settings(collector.url()));
  upload.set_sending(true);
  enqueue(upload, 0, 4);
  ASSERT_TRUE(eventually([&] { return upload.stats().events_dropped == 4; }));
  collector.set_mode(Collector::Mode::Take);
  enqueue(upload, 4, 3);
  ASSERT_TRUE(collector.wait_for(3));
  EXPECT_EQ(collector.ids(), (std::set<std::string>{"e4", "e5", "e6"}));
}

TEST_F(EventUploadTest, AQueueThatCannotLeaveKeepsToItsCap) {
  UploadSettings s = settings("http://127.0.0.1:9/events");
  s.max_queue_bytes = 2000;
  EventUpload upload(s);
  upload.set_sending(true);
  for (int round = 0; round < 10; ++round) {
    enqueue(upload, round * 10, 10);
    std::this_thread::sleep_for(40ms);
  }
  ASSERT_TRUE(eventually([&] { return upload.stats().events_dropped > 0; }));
  uintmax_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("batch-")) bytes += entry.file_size();
  EXPECT_LE(bytes, 2000u + 1000u) << "at most one batch over the cap";
}

}  // namespace
}  // namespace vorlash
