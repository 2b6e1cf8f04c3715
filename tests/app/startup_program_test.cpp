// The game's start as a program: the three start-up phases, the first loading screen opening and
// closing, the screen drawn while loading, and --print-key against the built-in texts and a real
// HTTP server on loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/image.hpp"
#include "engine/render/png_io.hpp"
#include "run_program.hpp"

namespace {

// Share of pixels within 3 of a colour.
double share_of(const engine::Image& image, int r, int g, int b) {
  // Only every fourth pixel across and down is looked at, one in sixteen: a 1280x720 image gives
  // 320 x 180 = 57600 samples. The result is a share of those samples, so details thinner than
  // four pixels may be missed.
  size_t hits = 0, total = 0;
  for (int y = 0; y < image.height; y += 4)
    for (int x = 0; x < image.width; x += 4, ++total) {
      // Pixels are four bytes each, row after row from the top; the fourth byte is not compared.
      // The cast makes the index arithmetic run in size_t rather than int.
      const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
      // The bytes promote to int before the subtraction, so a negative difference is fine. With r
      // = 26, red values 23 to 29 match; all three channels must match for the sample to add 1.
      hits += std::abs(p[0] - r) <= 3 && std::abs(p[1] - g) <= 3 && std::abs(p[2] - b) <= 3;
    }
  // An image without pixels gives 0 instead of a division by zero.
  return total ? static_cast<double>(hits) / total : 0;
}

// Serves one fixed answer to every request on 127.0.0.1, one connection at a time.
class TinyServer {
 public:
  // The socket is bound, its port read back and listening begun before the constructor returns, so
  // a client given url() can connect even if the thread has not reached accept yet: the connection
  // waits in the backlog. The checks are EXPECT because ASSERT returns from the function, which a
  // constructor does not allow.
  TinyServer(int status, const std::string& body) {
    response_ =
        "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Error") +
        "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\n\r\n" + body;
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing leaves the port at 0, which asks the kernel for any free one; getsockname below then
    // tells which it chose. Tests running side by side thus do not fight over a fixed port.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << std::strerror(errno);
    socklen_t len = sizeof a;
    EXPECT_EQ(::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len), 0) << std::strerror(errno);
    port_ = ntohs(a.sin_port);
    EXPECT_EQ(::listen(fd_, 8), 0) << std::strerror(errno);
    // Started last, since serve() uses the descriptor and the response set up above.
    thread_ = std::thread([this] { serve(); });
  }
  ~TinyServer() {
    // Set before the shutdown, so a thread busy with a connection sees it when it returns to the
    // loop, while one blocked in accept is woken with an error. Either way serve() ends and the
    // join below returns.
    stop_ = true;
    // Shut down wakes the accept; the descriptor is closed only once the server thread is gone.
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }
  // Raised by the server thread and read by the test's thread, hence atomic.
  std::atomic<int> hits{0};

 private:
  void serve() {
    while (!stop_) {
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::string request;
      char buffer[2048];
      // A request may arrive in pieces, and the blank line that ends its headers may be split
      // between two of them, so the search runs over all the text gathered so far. A request body
      // is not waited for.
      while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
        // A client that closes early or fails ends the reading, but still counts as a hit.
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      // Counted before the answer goes out, so a client that has its answer is already in the
      // count.
      ++hits;
      ::send(c, response_.data(), response_.size(), MSG_NOSIGNAL);
      ::close(c);
    }
  }
  std::string response_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Finds a port with nobody behind it: the kernel picks a free one, and the socket is closed
// without ever listening, so a connection there is refused.
int closed_port() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << std::strerror(errno);
  socklen_t len = sizeof a;
  EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0) << std::strerror(errno);
  ::close(fd);
  return ntohs(a.sin_port);
}

// stdout only: the log goes to stderr, which is dropped here.
ProgramResult print_key(const std::string& args) {
  // The parentheses keep the redirect inside a subshell, so a redirect added after the command
  // cannot bring the log back.
  return run_command("(" + vorlash_binary() + " " + args + " 2>/dev/null)");
}

TEST(StartupProgram, BootsThroughThePhasesAndTheFirstLoadingScreenOpensAndCloses) {
  auto dir = fresh_dir("startup");
  ProgramResult r = run_vorlash("--headless --frames 900 --data-dir " + dir.string() + " --report " +
                                (dir / "r.json").string() + " --screenshot " + (dir / "menu.png").string());
  ASSERT_EQ(r.status, 0) << r.output;
  auto report = read_json(dir / "r.json");
  // Must hold before the lookups below: gi is a const reference, and nlohmann's const operator[]
  // requires the key to exist.
  ASSERT_TRUE(report.contains("gi")) << report.dump();
  const auto& gi = report["gi"];
  EXPECT_EQ(report["scene_name"], "menu");
  EXPECT_EQ(gi["is_loading"], false);
  EXPECT_EQ(gi["loading_count"], 0);
  EXPECT_EQ(gi["loading_screen"], false);
  EXPECT_EQ(gi["first_load_of_this_instance"], false);
  EXPECT_EQ(gi["totalSessions"], 1);
  EXPECT_EQ(gi["todaySessions"], 1);
  EXPECT_EQ(gi["lives"], 5);
  EXPECT_EQ(gi["gold"], 500);
  EXPECT_EQ(gi["crystals"], 150);
  EXPECT_EQ(gi["Last_world_index"], 20);
  // Start-up phase 3 switches the log output off: the menu logs nothing on stderr.
  EXPECT_EQ(r.output.find("Ads: local back end initialised"), std::string::npos) << r.output;

  // A new player meets the terms of service over the main screen.
  EXPECT_EQ(report["menu"]["current_screen"], "main_screen");
  EXPECT_EQ(report["menu"]["panels"], nlohmann::json::array({"terms_of_service"}));
  engine::Image menu;
  ASSERT_TRUE(engine::read_png((dir / "menu.png").string(), menu));
  EXPECT_GT(share_of(menu, 26, 33, 54), 0.2) << "the terms' panel covers much of the screen";
}

TEST(StartupProgram, AScreenshotWhileLoadingShowsTheLoadingScreenAndItsBar) {
  auto dir = fresh_dir("loading_shot");
  ProgramResult r = run_vorlash("--headless --frames 30 --data-dir " + dir.string() + " --report " +
                                (dir / "r.json").string() + " --screenshot " + (dir / "s.png").string());
  ASSERT_EQ(r.status, 0) << r.output;
  // A copy, not a reference: the report returned by read_json is a temporary that is gone after
  // this statement.
  auto gi = read_json(dir / "r.json")["gi"];
  EXPECT_EQ(gi["is_loading"], true);
  EXPECT_EQ(gi["loading_screen"], true);
  engine::Image shot;
  ASSERT_TRUE(engine::read_png((dir / "s.png").string(), shot));
  // The three limits shrink with the area each colour covers: over half for the panel, 1% for the
  // track, 0.1% for the title's letters.
  EXPECT_GT(share_of(shot, 18, 16, 30), 0.5) << "the loading panel covers the menu";
  EXPECT_GT(share_of(shot, 50, 46, 70), 0.01) << "the bar's track";
  EXPECT_GT(share_of(shot, 250, 200, 90), 0.001) << "the title";
}

TEST(StartupProgram, PrintKeyAnswersFromTheBuiltInTexts) {
  ProgramResult zone = print_key("--print-key w1-2");
  ASSERT_EQ(zone.status, 0);
  // With exceptions switched off, bad JSON gives a discarded value, which fails the is_object
  // check with the output shown.
  auto text = nlohmann::json::parse(zone.output, nullptr, false);
  ASSERT_TRUE(text.is_object()) << zone.output;
  EXPECT_TRUE(text.contains("level_sequences"));

  // This key succeeds with nothing on stdout, so a second run that keeps the log looks for the
  // message there.
  ProgramResult spike = print_key("--print-key e_spike");
  EXPECT_EQ(spike.status, 0);
  EXPECT_EQ(spike.output, "");
  ProgramResult spike_log = run_vorlash("--print-key e_spike");
  EXPECT_NE(spike_log.output.find("Load spike"), std::string::npos) << spike_log.output;

  ProgramResult unknown = run_vorlash("--print-key no_such_key");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.output, "vorlash: --print-key: there is no configuration key 'no_such_key'\n");
}

TEST(StartupProgram, PrintKeyTakesARemoteOverrideAndFallsBackWhenTheServerIsAway) {
  // The override is JSON text held as a string inside the server's JSON object, so the program
  // should print it back character for character. The hp of 4321 is the mark that tells it from
  // the built-in text.
  const std::string bat = R"({"mult":"1","hp":"4321","crit":".5","dmg":"9","fr":"1"})";
  {
    TinyServer server(200, nlohmann::json({{"e_bat", bat}}).dump());
    ProgramResult r = print_key("--print-key e_bat --remote-config " + server.url());
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.output, bat + "\n");
    // Read before the second run below, which asks the same server again.
    EXPECT_EQ(server.hits.load(), 1);
    // Keys the server does not hold keep their built-in text.
    ProgramResult zone = print_key("--print-key w1-1 --remote-config " + server.url());
    EXPECT_NE(zone.output.find("level_sequences"), std::string::npos);
  }
  {
    TinyServer failing(500, "{}");
    ProgramResult r = print_key("--print-key e_bat --remote-config " + failing.url());
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("\"hp\""), std::string::npos);
    EXPECT_EQ(r.output.find("4321"), std::string::npos);
  }
  // A refused connection must lead to the built-in text promptly, not after a long wait; the
  // steady clock is not upset by changes to the system time.
  auto began = std::chrono::steady_clock::now();
  ProgramResult closed =
      print_key("--print-key e_bat --remote-config http://127.0.0.1:" + std::to_string(closed_port()) + "/config");
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
  ASSERT_EQ(closed.status, 0);
  EXPECT_NE(closed.output.find("\"hp\""), std::string::npos);

  // The environment variable names the server too.
  TinyServer server(200, nlohmann::json({{"e_bat", bat}}).dump());
  // The assignment applies to this one command only, and no --remote-config is passed, so the
  // variable is the sole source of the address.
  ProgramResult env = run_command("(VORLASH_REMOTE_CONFIG_URL=" + server.url() + " " + vorlash_binary() +
                                  " --print-key e_bat 2>/dev/null)");
  EXPECT_EQ(env.output, bat + "\n");
}

TEST(StartupProgram, TheRemoteOverrideReachesTheRunningGame) {
  const std::string bat = R"({"mult":"1","hp":"4321","crit":".5","dmg":"9","fr":"1"})";
  TinyServer server(200, nlohmann::json({{"e_bat", bat}}).dump());
  auto dir = fresh_dir("startup_remote");
  // Headless ticks outrun the wall clock that the fetch takes, so give the menu ticks to spare
  // (a menu tick costs microseconds).
  ProgramResult r = run_vorlash("--headless --frames 30000 --data-dir " + dir.string() + " --remote-config " +
                                server.url() + " --report " + (dir / "r.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  auto gi = read_json(dir / "r.json")["gi"];
  EXPECT_EQ(gi["remote_config"], "remote");
  EXPECT_EQ(gi["is_loading"], false);
  EXPECT_EQ(gi["loading_count"], 0);
  EXPECT_EQ(gi["Last_world_index"], 20) << "zones the server does not hold come from the built-in texts";
  // One fetch serves the whole run, however many frames it lasts.
  EXPECT_EQ(server.hits.load(), 1);
}

TEST(StartupProgram, AgreeingToTheTermsStartsTheTutorialAndZoneStartsAZoneAtOnce) {
  auto dir = fresh_dir("startup_play");
  {
    // The inner block closes the stream, so the script is fully written before the game opens it.
    std::ofstream script(dir / "play.txt");
    // Each line is a frame, a device, an action and its position: pressed at frame 200 and let go
    // at 203 on the same spot, which leaves nearly 700 of the 900 frames for the tutorial to load.
    script << "200 pointer down 960 880\n203 pointer up 960 880\n";  // the terms' I AGREE
  }
  ProgramResult r = run_vorlash("--headless --frames 900 --data-dir " + dir.string() + " --input " +
                                (dir / "play.txt").string() + " --report " + (dir / "r.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  auto report = read_json(dir / "r.json");
  EXPECT_EQ(report["scene_name"], "run");
  EXPECT_EQ(report["world"]["level_name"], "t1");
  EXPECT_EQ(report["gi"]["is_loading"], false);
  EXPECT_EQ(report["gi"]["loading_count"], 0);
  EXPECT_TRUE(report["player"].is_object());

  auto zone_dir = fresh_dir("startup_zone");
  // No input script here: the zone must start without anyone agreeing to the terms, though the
  // data directory is new.
  ProgramResult z = run_vorlash("--headless --seed 1 --frames 300 --zone 1 --data-dir " + zone_dir.string() +
                                " --report " + (zone_dir / "r.json").string());
  ASSERT_EQ(z.status, 0) << z.output;
  auto zr = read_json(zone_dir / "r.json");
  EXPECT_EQ(zr["scene_name"], "run");
  EXPECT_EQ(zr["world"]["current_world_index"], 1);
  EXPECT_EQ(zr["world"]["world_to_play"], 1) << "the menu's start must not undo the chosen zone";
  EXPECT_EQ(zr["gi"]["is_loading"], false);
}

}  // namespace
