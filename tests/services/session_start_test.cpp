// The session start on the host object: the probe decides online or offline (a loopback server,
// a closed port, no address at all), and a window that lost its focus and got it back starts a
// new session that says it resumed.
#include <chrono>
#include <thread>

#include "engine/routine/scheduler.hpp"
#include "services/attribution_events.hpp"
#include "services/session_start_data.hpp"
#include "tests/game/startup_fixture.hpp"
#include "tests/remote/loopback_server.hpp"
#include "tests/support/service_doubles.hpp"

namespace vorlash {
namespace {

class SessionStartTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    host = engine::create_object("GI");
    data = host->add_component<SessionStartData>();
    events = host->add_component<AttributionEvents>();
  }
  void TearDown() override {
    SessionStartData::probe_url.clear();
    StartupTest::TearDown();
  }
  // Ticks with a little real time between them, for the probe's thread to answer.
  bool sessions(size_t count) {
    for (int i = 0; i < 4000; ++i) {
      if (attribution.events("tp_session_start").size() >= count) return true;
      tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  void begin() { engine::start_routine(events, events->initialize_session_start()); }

  engine::Object* host = nullptr;
  SessionStartData* data = nullptr;
  AttributionEvents* events = nullptr;
  test_support::RecordingAttribution attribution;
  test_support::TestBinding<AttributionService> bound{attribution};
};

TEST_F(SessionStartTest, TheProbeDecidesOnlineOrOffline) {
  test_support::LoopbackServer server;
  server.server().Get("/",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  struct Case {
    std::string url;
    const char* status;
  };
  const Case cases[] = {{server.url("/"), "online"},
                        {"http://127.0.0.1:" + std::to_string(test_support::closed_port()) + "/", "offline"},
                        {"", "offline"}};
  size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    SessionStartData::probe_url = c.url;
    begin();
    ASSERT_TRUE(sessions(++sent));
    EXPECT_EQ(attribution.events("tp_session_start").back()["device_status"], c.status);
    EXPECT_EQ(data->current_device_status, c.status);
  }
}

TEST_F(SessionStartTest, AWindowThatGotItsFocusBackStartsASessionThatResumed) {
  data->load_duration_mili = 1234;
  begin();
  ASSERT_TRUE(sessions(1));
  EXPECT_EQ(attribution.events("tp_session_start")[0]["resume_app"], false);
  world.broadcast_application_focus(false);
  world.broadcast_application_focus(false);
  ticks(3);
  EXPECT_TRUE(data->is_game_suspended);
  world.broadcast_application_focus(true);
  ASSERT_TRUE(sessions(2));
  world.broadcast_application_focus(true);  // no loss before it: nothing new
  ticks(10);
  const auto starts = attribution.events("tp_session_start");
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[1]["resume_app"], true);
  EXPECT_EQ(starts[1]["load_duration_mili"], 1234.0);
  EXPECT_EQ(data->is_game_resumed, 1);
}

}  // namespace
}  // namespace vorlash
