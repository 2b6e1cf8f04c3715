// The remote configuration client against a real HTTP server on loopback.
#include "services/remote_config/remote_config_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/log.hpp"
#include "tests/remote/loopback_server.hpp"

namespace vorlash {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test_support::LoopbackServer;

// Polls like the game's frame loop until the outcome arrives or the limit passes. The limit only
// ends a broken run: the client's own time-outs end every fetch long before it.
std::optional<FetchOutcome> wait_for_outcome(RemoteConfigClient& client, std::chrono::milliseconds limit = 60s) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    if (auto outcome = client.poll()) return outcome;
    std::this_thread::sleep_for(1ms);
  }
  return std::nullopt;
}

// Time-outs far beyond what loopback needs, so a busy machine cannot turn a good answer into a
// failure, and "prompt" stays well apart from "waited for the time-out".
constexpr long kTotalTimeoutMs = 20000;
constexpr long kPromptMs = 2000;

RemoteConfigSettings settings_for(const std::string& url) {
  RemoteConfigSettings settings;
  settings.url = url;
  settings.connect_timeout_ms = 10000;
  settings.total_timeout_ms = kTotalTimeoutMs;
  return settings;
}

long elapsed_ms(Clock::time_point since) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

class RemoteConfigClientTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(server.port(), 0); }
  // A handler that outlasts any client time-out but lets the server stop at the end of the test.
  void hold_then_answer(httplib::Response& res) {
    ++server.hits;
    server.hold(60s);
    res.set_content("{}", "application/json");
  }
  // Until the request is in the server's hands.
  void wait_until_held() {
    const auto deadline = Clock::now() + 60s;
    while (server.hits.load() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
    ASSERT_GT(server.hits.load(), 0) << "the request never reached the server";
  }
  engine::LogCapture log;
  LoopbackServer server;
};

TEST_F(RemoteConfigClientTest, GoodAnswerIsDeliveredOnceAndReadableAfterActivate) {
  server.server().Get("/config", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"worlds":"{\"w\":[\"wt\",\"w1-1\"]}","e_bat":{"hp":"850","mult":"1"},)"
                    R"("count":3,"gone":null})",
                    "application/json");
  });
  RemoteConfigClient client(settings_for(server.url("/config")));
  ASSERT_EQ(client.dependency_status(), DependencyStatus::Available);
  EXPECT_EQ(client.last_fetch_status(), LastFetchStatus::NoFetchYet);

  const auto before = std::chrono::system_clock::now();
  ASSERT_TRUE(client.start_fetch());
  EXPECT_EQ(client.last_fetch_status(), LastFetchStatus::Pending);
  const auto outcome = wait_for_outcome(client);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->status, FetchStatus::Success) << outcome->failure_reason;
  EXPECT_EQ(outcome->http_status, 200);
  EXPECT_GE(outcome->fetch_time, before - 1s);
  EXPECT_EQ(client.last_fetch_status(), LastFetchStatus::Success);
  EXPECT_EQ(client.last_fetch_time(), outcome->fetch_time);
  EXPECT_FALSE(client.poll()) << "an outcome is delivered exactly once";

  EXPECT_FALSE(client.value("worlds")) << "fetched values wait for activate()";
  ASSERT_TRUE(client.activate());
  EXPECT_FALSE(client.activate()) << "nothing new to activate";
  EXPECT_EQ(client.value("worlds"), R"({"w":["wt","w1-1"]})");
  EXPECT_EQ(client.value("e_bat"), R"({"hp":"850","mult":"1"})");
  EXPECT_EQ(client.value("count"), "3");
  EXPECT_FALSE(client.value("gone")) << "a null value counts as no key";
  EXPECT_FALSE(client.value("w1-1")) << "a key the service does not hold";
  EXPECT_TRUE(log.contains(engine::LogLevel::Info, "3 keys fetched"));
}

TEST_F(RemoteConfigClientTest, SecondFetchReplacesValuesOnlyAfterActivate) {
  int round = 0;
  server.server().Get("/config", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(++round == 1 ? R"({"a":"1","b":"2"})" : R"({"a":"9"})", "application/json");
  });
  RemoteConfigClient client(settings_for(server.url("/config")));
  ASSERT_TRUE(client.start_fetch());
  ASSERT_TRUE(wait_for_outcome(client));
  client.activate();
  ASSERT_TRUE(client.start_fetch());
  ASSERT_EQ(wait_for_outcome(client)->status, FetchStatus::Success);
  EXPECT_EQ(client.value("a"), "1");
  client.activate();
  EXPECT_EQ(client.value("a"), "9");
  EXPECT_FALSE(client.value("b"));
}

// Answers the server can give that must each end as a Failure with a telling reason.
struct BadAnswerCase {
  const char* name;
  int status;
  std::string body;
  const char* reason;
  bool chunked = false;  // no Content-Length: only the running byte count can stop it
};

TEST_F(RemoteConfigClientTest, BadAnswersAreFailures) {
  const BadAnswerCase cases[] = {
      {"server_error", 500, R"({"a":"1"})", "HTTP 500"},
      {"not_found", 404, "", "HTTP 404"},
      {"not_json", 200, "<html>maintenance</html>", "not valid JSON"},
      {"truncated_json", 200, R"({"a":"1")", "not valid JSON"},
      {"array", 200, R"(["worlds","w1-1"])", "not a JSON object"},
      {"string", 200, R"("worlds")", "not a JSON object"},
      {"empty", 200, "", "not valid JSON"},
      {"oversize", 200, "{\"a\":\"" + std::string(4096, 'x') + "\"}", "larger than 1024 bytes"},
      {"oversize_chunked", 200, "{\"a\":\"" + std::string(4096, 'x') + "\"}", "larger than 1024 bytes", true},
      {"too_deep", 200, "{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}", "nested deeper"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string("/") + c.name;
    server.server().Get(path, [&c](const httplib::Request&, httplib::Response& res) {
      res.status = c.status;
      if (!c.chunked) return res.set_content(c.body, "application/json");
      res.set_chunked_content_provider("application/json", [&c](size_t offset, httplib::DataSink& sink) {
        if (offset >= c.body.size()) {
          sink.done();
          return true;
        }
        const size_t piece = std::min<size_t>(256, c.body.size() - offset);
        return sink.write(c.body.data() + offset, piece);
      });
    });
    RemoteConfigSettings settings = settings_for(server.url(path));
    settings.max_body_bytes = 1024;
    RemoteConfigClient client(settings);
    ASSERT_TRUE(client.start_fetch());
    const auto outcome = wait_for_outcome(client);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, FetchStatus::Failure);
    EXPECT_NE(outcome->failure_reason.find(c.reason), std::string::npos) << outcome->failure_reason;
    EXPECT_TRUE(outcome->values.empty());
    EXPECT_EQ(client.last_fetch_status(), LastFetchStatus::Failure);
    EXPECT_FALSE(client.activate());
  }
}

TEST_F(RemoteConfigClientTest, FailureKeepsEarlierActiveValues) {
  bool broken = false;
  server.server().Get("/config", [&](const httplib::Request&, httplib::Response& res) {
    if (broken)
      res.status = 503;
    else
      res.set_content(R"({"a":"1"})", "application/json");
  });
  RemoteConfigClient client(settings_for(server.url("/config")));
  client.start_fetch();
  ASSERT_TRUE(wait_for_outcome(client));
  client.activate();
  broken = true;
  client.start_fetch();
  ASSERT_EQ(wait_for_outcome(client)->status, FetchStatus::Failure);
  EXPECT_FALSE(client.activate());
  EXPECT_EQ(client.value("a"), "1");
}

TEST_F(RemoteConfigClientTest, RedirectsAreFollowedUpToThree) {
  server.server().Get("/config", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"a":"1"})", "application/json");
  });
  server.server().Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    const int left = std::stoi(req.matches[1]);
    res.set_redirect(left == 0 ? "/config" : "/hop/" + std::to_string(left - 1));
  });
  server.server().Get("/to-file",
                      [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
  struct Case {
    const char* path;
    FetchStatus status;
  };
  for (const Case c : {Case{"/hop/2", FetchStatus::Success}, Case{"/hop/3", FetchStatus::Failure},
                       Case{"/to-file", FetchStatus::Failure}}) {
    SCOPED_TRACE(c.path);
    RemoteConfigClient client(settings_for(server.url(c.path)));
    client.start_fetch();
    const auto outcome = wait_for_outcome(client);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, c.status) << outcome->failure_reason;
  }
}

TEST_F(RemoteConfigClientTest, HangingServerFailsWithinTheTotalTimeout) {
  server.server().Get("/hang", [this](const httplib::Request&, httplib::Response& res) { hold_then_answer(res); });
  RemoteConfigSettings settings = settings_for(server.url("/hang"));
  settings.total_timeout_ms = 300;
  RemoteConfigClient client(settings);
  const auto start = Clock::now();
  client.start_fetch();
  const auto outcome = wait_for_outcome(client);
  const long ms = elapsed_ms(start);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->status, FetchStatus::Failure);
  EXPECT_NE(outcome->failure_reason.find("imeout"), std::string::npos) << outcome->failure_reason;
  EXPECT_GE(ms, 250);
  EXPECT_LT(ms, 3000);
}

TEST_F(RemoteConfigClientTest, CancelDuringHangIsPromptAndYieldsCanceled) {
  server.server().Get("/hang", [this](const httplib::Request&, httplib::Response& res) { hold_then_answer(res); });
  RemoteConfigClient client(settings_for(server.url("/hang")));
  client.start_fetch();
  wait_until_held();
  EXPECT_EQ(client.last_fetch_status(), LastFetchStatus::Pending);
  EXPECT_FALSE(client.start_fetch()) << "one fetch at a time";
  EXPECT_FALSE(client.poll());

  const auto start = Clock::now();
  client.cancel();
  EXPECT_LT(elapsed_ms(start), kPromptMs);
  const auto outcome = client.poll();
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->status, FetchStatus::Canceled);
  EXPECT_EQ(client.last_fetch_status(), LastFetchStatus::Failure);
  EXPECT_FALSE(client.poll());
  EXPECT_TRUE(client.start_fetch()) << "a new fetch may start after the canceled one was delivered";
}

TEST_F(RemoteConfigClientTest, DestructorDuringHangIsPrompt) {
  server.server().Get("/hang", [this](const httplib::Request&, httplib::Response& res) { hold_then_answer(res); });
  auto client = std::make_unique<RemoteConfigClient>(settings_for(server.url("/hang")));
  client->start_fetch();
  wait_until_held();
  const auto start = Clock::now();
  client.reset();
  EXPECT_LT(elapsed_ms(start), kPromptMs);
}

TEST_F(RemoteConfigClientTest, TooManyRequestsThrottlesUntilRetryAfter) {
  server.server().Get("/busy", [this](const httplib::Request&, httplib::Response& res) {
    ++server.hits;
    res.status = 429;
    res.set_header("Retry-After", "120");
  });
  RemoteConfigClient client(settings_for(server.url("/busy")));
  client.start_fetch();
  const auto outcome = wait_for_outcome(client);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->status, FetchStatus::Throttled);
  EXPECT_EQ(outcome->http_status, 429);
  ASSERT_TRUE(outcome->throttle_end);
  EXPECT_EQ(*outcome->throttle_end - outcome->fetch_time, 120s);
  EXPECT_EQ(client.last_fetch_status(), LastFetchStatus::Throttled);
  EXPECT_EQ(client.throttle_end(), outcome->throttle_end);

  // Inside the window the server is left alone and the same end is reported.
  ASSERT_TRUE(client.start_fetch());
  const auto again = client.poll();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, FetchStatus::Throttled);
  EXPECT_EQ(again->throttle_end, outcome->throttle_end);
  EXPECT_EQ(server.hits.load(), 1);
}

TEST_F(RemoteConfigClientTest, CredentialsNeverReachTheLog) {
  const std::string url = "http://player:hunter2@127.0.0.1:" + std::to_string(server.port()) + "/none?token=s3cret";
  RemoteConfigClient client(settings_for(url));
  EXPECT_EQ(client.printable_url(), "http://127.0.0.1:" + std::to_string(server.port()) + "/none?...");
  client.start_fetch();
  const auto outcome = wait_for_outcome(client);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->status, FetchStatus::Failure);
  ASSERT_FALSE(log.messages().empty());
  for (const auto& message : log.messages()) {
    EXPECT_EQ(message.text.find("hunter2"), std::string::npos) << message.text;
    EXPECT_EQ(message.text.find("s3cret"), std::string::npos) << message.text;
  }
}

// Addresses where nothing answers, or nothing may be asked: each fails fast.
TEST(RemoteConfigClientOffline, UnreachableOrRefusedAddressesFailQuickly) {
  const int port = test_support::closed_port();
  ASSERT_GT(port, 0);
  struct Case {
    std::string url;
    DependencyStatus dependency;
  };
  const Case cases[] = {
      {"http://127.0.0.1:" + std::to_string(port) + "/config", DependencyStatus::Available},
      {"file:///etc/passwd", DependencyStatus::UnavailableInvalid},
      {"ftp://127.0.0.1/config", DependencyStatus::UnavailableInvalid},
      {"", DependencyStatus::UnavailableMissing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    engine::LogCapture log;
    RemoteConfigClient client(settings_for(c.url));
    EXPECT_EQ(client.dependency_status(), c.dependency);
    const auto start = Clock::now();
    ASSERT_TRUE(client.start_fetch());
    const auto outcome = wait_for_outcome(client);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, FetchStatus::Failure);
    EXPECT_FALSE(outcome->failure_reason.empty());
    EXPECT_LT(elapsed_ms(start), kPromptMs);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "did not succeed"));
  }
}

TEST(RemoteConfigClientOffline, HttpsAgainstPlainServerFails) {
  LoopbackServer server;
  server.server().Get("/config", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"a":"1"})", "application/json");
  });
  RemoteConfigClient client(settings_for("https://127.0.0.1:" + std::to_string(server.port()) + "/config"));
  client.start_fetch();
  const auto outcome = wait_for_outcome(client);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->status, FetchStatus::Failure);
}

}  // namespace
}  // namespace vorlash
