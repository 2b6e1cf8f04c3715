// The connectivity probe against loopback: any answer is online, a refused connection and a
// server that does not answer within the time-out are offline, and no address asks nobody.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "services/net/connectivity_probe.hpp"
#include "tests/remote/loopback_server.hpp"

namespace vorlash {
namespace {

using namespace std::chrono_literals;

// Each case hands its probe to answer(), which polls about every 2 ms until a verdict exists or 10
// s have passed, so a probe that never settles ends in a failed expectation, not a hung test.
// poll() gives an empty optional while undecided, and value_or(false) then counts that as offline.
// One loopback server serves the cases that need a listening address.
bool answer(ConnectivityProbe& probe, std::chrono::milliseconds limit = 10s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!probe.poll() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(2ms);
  EXPECT_TRUE(probe.poll().has_value()) << "the probe answered within its limit";
  return probe.poll().value_or(false);
}

TEST(ConnectivityProbe, AnyAnswerIsOnlineAndNoAnswerIsOffline) {
  test_support::LoopbackServer server;
  server.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  server.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    server.hold(10s);
    res.status = 200;
  });
  {
    ConnectivityProbe probe(server.url("/missing"), 2s);
    EXPECT_TRUE(answer(probe));
  }
  {
    ConnectivityProbe probe("http://127.0.0.1:" + std::to_string(test_support::closed_port()) + "/", 2s);
    EXPECT_FALSE(answer(probe));
    EXPECT_FALSE(probe.reason().empty());
  }
  {
    const auto start = std::chrono::steady_clock::now();
    ConnectivityProbe probe(server.url("/slow"), 300ms);
    EXPECT_FALSE(answer(probe));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "the time-out holds";
  }
  // The /slow handler can still sit in its 10 s hold, as the probe gave up after 300 ms; letting
  // it go keeps the server's teardown from waiting on it.
  server.release();
  ConnectivityProbe nobody("", 2s);
  ASSERT_TRUE(nobody.poll().has_value()) << "answered at once";
  EXPECT_FALSE(*nobody.poll());
}

}  // namespace
}  // namespace vorlash
