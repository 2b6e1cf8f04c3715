// The configuration sources: the built-in one, and the remote service against a real HTTP server
// on loopback (a good answer, a server error, a closed port, no address, a server that hangs).
#include <chrono>
#include <thread>

#include "engine/core/log.hpp"
#include "startup_fixture.hpp"
#include "tests/remote/loopback_server.hpp"
#include "world/content_loader.hpp"
#include "world/remote_config.hpp"

using vorlash::GI;
using vorlash::Json_Container_For_Corotines;
using vorlash::RemoteConfig;
using vorlash::RemoteConfigService;

namespace {

// The numbers are written as strings, the form parse_remote_enemy has to read. The hp of 999 is
// what the good-answer test looks for after parsing.
constexpr const char* kBatText = R"({"mult":"1","hp":"999","crit":".5","dmg":"77","fr":"2"})";

// Has no behaviour of its own; it is the component the test routines are started on.
class Holder : public engine::Component {};

// The slot is shared between the test and the routine that fills it. The routine also keeps a
// plain pointer to the Ask, so the Ask must live until done is set.
struct Ask {
  std::shared_ptr<Json_Container_For_Corotines> slot = std::make_shared<Json_Container_For_Corotines>();
  bool done = false;
};

// The key is taken by value so that the coroutine frame owns a copy. A reference to the caller's
// temporary string would dangle once the routine is suspended.
engine::Routine ask(RemoteConfig* source, std::string key, Ask* a) {
  co_await source->get_data(key, a->slot);
  a->done = true;
}

class RemoteConfigTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    host = engine::create_object("GI");
    GI::go = host;
    holder = host->add_component<Holder>();
  }
  void TearDown() override {
    // The settings are static and would otherwise carry over into the next test.
    RemoteConfigService::settings = {};
    StartupTest::TearDown();
  }
  // Time-outs far beyond what loopback needs unless a test is about the time-out itself.
  RemoteConfigService* start_service(const std::string& url, int64_t total_timeout_ms = 20000) {
    RemoteConfigService::settings = {};
    RemoteConfigService::settings.url = url;
    RemoteConfigService::settings.connect_timeout_ms = 10000;
    RemoteConfigService::settings.total_timeout_ms = total_timeout_ms;
    // The settings must be complete before this line, because the service acts on them as it is
    // added: with an empty address it is already Dead when start_service returns.
    auto* service = host->add_component<RemoteConfigService>();
    GI::remote_config = service;
    return service;
  }
  void start_ask(RemoteConfig* source, const std::string& key, Ask& a) {
    engine::start_routine(holder, ask(source, key, &a));
  }
  // Ticks on wall time too: the fetch runs on a worker thread against a real socket. The limit only
  // ends a broken run; the service's own deadline answers every request well before it.
  template <class Pred>
  bool tick_until_real(Pred pred, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      // Checked before the tick, so a condition that already holds costs no tick.
      if (pred()) return true;
      tick();
      // Gives the worker and server threads time to run instead of spinning through game ticks.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One last look, in case the final tick met the condition just as the limit passed.
    return pred();
  }
  engine::Object* host = nullptr;
  Holder* holder = nullptr;
};

TEST_F(RemoteConfigTest, TheBuiltInSourceAnswersInTheSameStep) {
  auto* builtin = host->add_component<RemoteConfig>();
  Ask zone, unknown;
  start_ask(builtin, "w1-1", zone);
  start_ask(builtin, "no_such_key", unknown);
  // No tick has run since start_ask, so the routine must have finished inside start_routine
  // without being suspended.
  EXPECT_TRUE(zone.done);
  ASSERT_TRUE(zone.slot->result.has_value());
  EXPECT_NE(zone.slot->result->find("level_sequences"), std::string::npos);
  EXPECT_TRUE(unknown.done);
  // An unknown key is answered with no result, and failed stays false: a missing text is not an
  // error.
  EXPECT_FALSE(unknown.slot->result.has_value());
  EXPECT_FALSE(unknown.slot->failed);
}

TEST_F(RemoteConfigTest, AGoodAnswerOverridesItsKeysAndTheRestComeFromTheBuiltInTexts) {
  vorlash::test_support::LoopbackServer server;
  server.server().Get("/config", [&](const httplib::Request&, httplib::Response& res) {
    ++server.hits;
    // The body maps each key to a text that is itself JSON, so the inner object travels as an
    // escaped string and not as a nested object.
    nlohmann::json body = {{"e_bat", kBatText}};
    res.set_content(body.dump(), "application/json");
    res.set_header("Connection", "close");  // so the server stops at once at the end
  });
  engine::LogCapture log;
  RemoteConfigService* service = start_service(server.url("/config"));
  Ask bat, zone;
  start_ask(service, "e_bat", bat);
  // This key is not in the server's answer, so its text has to come from the built-in source.
  start_ask(service, "w1-2", zone);
  ASSERT_TRUE(tick_until_real([&] { return bat.done && zone.done; }));
  EXPECT_TRUE(service->ready_to_rock);
  EXPECT_EQ(service->state(), RemoteConfigService::State::Ready);
  EXPECT_EQ(*bat.slot->result, kBatText);
  EXPECT_NE(zone.slot->result->find("level_sequences"), std::string::npos);
  // Two requests were waiting, yet the server was asked once: one fetch serves them all.
  EXPECT_EQ(server.hits.load(), 1);
  EXPECT_TRUE(log.contains("Fetch completed successfully!"));
  EXPECT_TRUE(log.contains("Remote data loaded and ready (last fetch time {"));
  EXPECT_EQ(GI::remote_config, service);

  // The spawner's parse of the remote text.
  auto enemy = vorlash::parse_remote_enemy(*bat.slot->result);
  EXPECT_FLOAT_EQ(enemy->hp, 999.f);
}

TEST_F(RemoteConfigTest, AServerErrorReplacesTheSourceAndAnswersWaitingAndLaterRequests) {
  vorlash::test_support::LoopbackServer server;
  server.server().Get("/config", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("oops", "text/plain");
    res.set_header("Connection", "close");
  });
  engine::LogCapture log;
  RemoteConfigService* service = start_service(server.url("/config"));
  Ask waiting;
  start_ask(service, "w1-1", waiting);
  ASSERT_TRUE(tick_until_real([&] { return waiting.done; }));
  EXPECT_EQ(service->state(), RemoteConfigService::State::Replaced);
  EXPECT_TRUE(log.contains("Fetch encountered an error."));
  EXPECT_TRUE(log.contains("Fetch failed for unknown reason"));
  ASSERT_NE(GI::remote_config, service);
  // The cast must give null: the replacement is the plain built-in source, not a second remote
  // service that could fail again.
  EXPECT_EQ(dynamic_cast<RemoteConfigService*>(GI::remote_config), nullptr);
  EXPECT_EQ(&GI::remote_config->object(), host);
  EXPECT_NE(waiting.slot->result->find("level_sequences"), std::string::npos);

  // After the failure a new request through the content loader is answered in the same frame.
  auto loaded = std::make_shared<vorlash::Loaded_Object<vorlash::World>>();
  bool done = false;
  // Captures nothing and takes its state as parameters, which are copied into the coroutine frame;
  // captures would stay behind in the lambda object.
  auto run = [](std::shared_ptr<vorlash::Loaded_Object<vorlash::World>> l, bool* d) -> engine::Routine {
    co_await vorlash::WorldSystem::load_routine<vorlash::World>("w1-1", l);
    *d = true;
  };
  engine::start_routine(holder, run(loaded, &done));
  // Checked without a tick in between, which is what the same frame means here.
  EXPECT_TRUE(done);
  ASSERT_NE(loaded->obj, nullptr);
  EXPECT_FALSE(loaded->obj->level_sequences.empty());
}

TEST_F(RemoteConfigTest, AClosedPortIsAnsweredFromTheBuiltInTextsWithinTheTimeOut) {
  const int port = vorlash::test_support::closed_port();
  RemoteConfigService* service = start_service("http://127.0.0.1:" + std::to_string(port) + "/config", 2000);
  Ask bat;
  start_ask(service, "e_bat", bat);
  auto began = std::chrono::steady_clock::now();
  ASSERT_TRUE(tick_until_real([&] { return bat.done; }));
  // Twice the 2000 ms time-out, which leaves room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(4000));
  ASSERT_TRUE(bat.slot->result.has_value());
  EXPECT_NE(bat.slot->result->find("\"hp\""), std::string::npos);
  EXPECT_FALSE(service->ready_to_rock);
}

TEST_F(RemoteConfigTest, AServerThatHangsCannotHoldRequestsPastTheTimeOut) {
  vorlash::test_support::LoopbackServer server;
  server.server().Get("/config", [&](const httplib::Request&, httplib::Response& res) {
    // The hold is a hundred times the 600 ms time-out, so an answer within the 2600 ms checked
    // below cannot have come from the server.
    server.hold(std::chrono::seconds(60));
    res.set_content("{}", "application/json");
  });
  RemoteConfigService* service = start_service(server.url("/config"), 600);
  Ask zone;
  start_ask(service, "w1-1", zone);
  auto began = std::chrono::steady_clock::now();
  ASSERT_TRUE(tick_until_real([&] { return zone.done; }));
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(2600));
  EXPECT_NE(zone.slot->result->find("level_sequences"), std::string::npos);
  // Ends the handler's hold early, so that shutting the server down need not wait for the rest of
  // the minute.
  server.release();
}

// The request's own time-out is long; the start-up wait caps how long the game listens.
TEST_F(RemoteConfigTest, TheStartUpWaitCapsAHangingServerAndTheBuiltInTextsStayInForce) {
  EXPECT_EQ(vorlash::RemoteConfigSettings{}.startup_wait_ms, 3000);
  vorlash::test_support::LoopbackServer server;
  server.server().Get("/config", [&](const httplib::Request&, httplib::Response& res) {
    server.hold(std::chrono::seconds(20));
    // This late answer would give w1-1 an empty object. Finding level_sequences in the result
    // shows that the built-in text was used instead.
    res.set_content(R"({"w1-1":"{}"})", "application/json");
  });
  // Set by hand because start_service resets the settings and has no parameter for the start-up
  // wait.
  RemoteConfigService::settings = {};
  RemoteConfigService::settings.url = server.url("/config");
  RemoteConfigService::settings.total_timeout_ms = 15000;
  // The shortest of the three times: 800 ms here, 15 s for the request and 20 s for the server's
  // hold. Whatever ends the wait near 800 ms must be this cap.
  RemoteConfigService::settings.startup_wait_ms = 800;
  auto* service = host->add_component<RemoteConfigService>();
  GI::remote_config = service;
  Ask zone;
  start_ask(service, "w1-1", zone);
  auto began = std::chrono::steady_clock::now();
  // The limit of 10 s lies below the request's own 15 s, so without the start-up cap this line
  // fails.
  ASSERT_TRUE(tick_until_real([&] { return zone.done; }, std::chrono::seconds(10)));
  const auto waited = std::chrono::steady_clock::now() - began;
  // The clock starts a little after the service does, so the measured wait may fall slightly short
  // of 800 ms.
  EXPECT_GE(waited, std::chrono::milliseconds(790));
  EXPECT_LT(waited, std::chrono::milliseconds(5000)) << "far below the request's own 15 s";
  EXPECT_EQ(service->state(), RemoteConfigService::State::TimedOut);
  EXPECT_NE(zone.slot->result->find("level_sequences"), std::string::npos);
  EXPECT_NE(GI::remote_config, service) << "later requests go to the built-in texts";
  server.release();
}

TEST_F(RemoteConfigTest, WithoutAnAddressTheServiceIsDeadAndAnswersAtOnce) {
  engine::LogCapture log;
  RemoteConfigService* service = start_service("");
  EXPECT_EQ(service->state(), RemoteConfigService::State::Dead);
  EXPECT_TRUE(
      log.contains(engine::LogLevel::Error, "Could not resolve all remote config dependencies: UnavailableMissing"));
  Ask zone;
  start_ask(service, "w1-1", zone);
  // A dead service has no fetch to wait for, so the request is finished before any tick.
  EXPECT_TRUE(zone.done);
  EXPECT_NE(zone.slot->result->find("level_sequences"), std::string::npos);

  // An address that is present but not HTTP is refused too, and the log gives it a different
  // reason from a missing one.
  RemoteConfigService* refused = start_service("file:///etc/passwd");
  EXPECT_EQ(refused->state(), RemoteConfigService::State::Dead);
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "UnavailableInvalid"));
}

}  // namespace
