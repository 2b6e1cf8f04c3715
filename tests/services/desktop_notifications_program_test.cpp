// The desktop's notifications as the program delivers them: a real session bus of its own
// (dbus-run-session) with python3-dbusmock's notification daemon, the real --deliver-reminders
// that a user timer runs, and the game's start that closes what it showed before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/date_time.hpp"
#include "services/settings/service_files.hpp"
#include "tests/app/run_program.hpp"

namespace {

namespace fs = std::filesystem;
using engine::DateTime;

// A schedule as the game writes it: one reminder due a minute ago, one due tomorrow.
void write_schedule(const fs::path& dir) {
  // Both fire times come from one clock reading: id 1 falls due 60 seconds in the past and id 2 a
  // full day (86400 s) ahead, so the time a test takes cannot make the second one due. The next_id
  // of 3 follows the two ids already used.
  const DateTime now = DateTime::utc_now();
  nlohmann::json schedule = {{"channels", nlohmann::json::array()},
                             {"next_id", 3},
                             {"scheduled",
                              {{{"id", 1},
                                {"channel", "vlh_notf_channel"},
                                {"title", "YOU'RE DOING GREAT! ✅"},
                                {"text", "Come back to show your skills! 💥 🔫"},
                                {"fire_utc", vorlash::iso_utc(now.plus_seconds(-60))},
                                {"unit", nullptr}},
                               {{"id", 2},
                                {"channel", "vlh_notf_channel"},
                                {"title", "👾 TONS of enemies awaiting 👾"},
                                {"text", "It's YOUR chance to Shoot'em all!!  👾 🔫"},
                                {"fire_utc", vorlash::iso_utc(now.plus_seconds(86400))},
                                {"unit", nullptr}}}},
                             {"shown", nlohmann::json::array()}};
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // test starts the program that reads the file.
  std::ofstream(dir / "notifications.json") << schedule.dump(2);
}

// Picks the calls of one method out of the daemon's log and drops the first word of each line, so
// `<word> CloseNotification 1` comes back as `CloseNotification 1`. A log that does not exist
// gives an empty list, just as one without such calls does.
std::vector<std::string> calls_named(const std::string& log, const std::string& method) {
  std::vector<std::string> out;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    const auto at = line.find(' ');
    // The space after the method is part of the comparison, so a longer method name that merely
    // begins with the same letters does not count. Starting at `at + 1` stays in range even when
    // the space ends the line.
    if (at != std::string::npos && line.compare(at + 1, method.size() + 1, method + " ") == 0)
      out.push_back(line.substr(at + 1));
  }
  return out;
}

// Parsing runs with exceptions off: a missing or broken file gives a discarded value here, and it
// is the later lookup of a key in it that throws and fails the test.
nlohmann::json schedule_of(const fs::path& dir) {
  std::ifstream in(dir / "notifications.json");
  return nlohmann::json::parse(in, nullptr, false);
}

std::string script() { return std::string(VORLASH_SOURCE_DIR) + "/tests/services/notification_daemon.sh"; }

TEST(DesktopNotifications, ADueReminderReachesTheDaemonAndTheNextStartClosesIt) {
  const fs::path dir = fresh_dir("notify_bus");
  write_schedule(dir);
  const std::string log = (dir / "daemon.log").string();
  const std::string d = dir.string();
  // Delivery and game start share one shell on one bus, because the notification to close exists
  // only in the daemon that showed it. The `&&` keeps the game from starting when the delivery
  // fails, and that failure then shows in the exit status.
  const std::string commands = vorlash_binary() + " --deliver-reminders --data-dir " + d + " && " + vorlash_binary() +
                               " --headless --frames 30 --data-dir " + d;
  // The single quotes hand both commands to the script as one argument; without them the outer
  // shell would split at the `&&` and run the game outside the private bus.
  ProgramResult r = run_command("dbus-run-session -- bash " + script() + " " + log + " '" + commands + "'");
  ASSERT_EQ(r.status, 0) << r.output.substr(0, 3000);

  const std::vector<std::string> shown = calls_named(log, "Notify");
  ASSERT_EQ(shown.size(), 1u) << "only the due one";
  std::smatch m;
  // The arguments follow the order of the desktop's Notify call: application name, id to replace
  // (0 for a new notification), icon, title, text. The pattern ends after the text, so the
  // arguments behind it are left unchecked.
  ASSERT_TRUE(std::regex_search(
      shown[0], m,
      std::regex(R"re(^Notify "Vorlash" 0 "vorlash" "YOU'RE DOING GREAT! ✅" "Come back to show your skills! 💥 🔫" )re")))
      << shown[0];
  const std::vector<std::string> closed = calls_named(log, "CloseNotification");
  ASSERT_EQ(closed.size(), 1u) << "the start cleared what was shown";
  EXPECT_EQ(closed[0], "CloseNotification 1");  // the daemon's id of the shown one

  // The file is read after both programs have ended, so it shows the sum of their work: the
  // delivery took out the due entry, and the start emptied the list of shown ones.
  const nlohmann::json after = schedule_of(dir);
  ASSERT_EQ(after["scheduled"].size(), 1u) << "the scheduled one stays";
  EXPECT_EQ(after["scheduled"][0]["title"], "👾 TONS of enemies awaiting 👾");
  EXPECT_TRUE(after["shown"].empty());
  fs::remove_all(dir);
}

TEST(DesktopNotifications, WithoutASessionBusTheReminderWaitsAndTheGameGoesOn) {
  const fs::path dir = fresh_dir("notify_nobus");
  write_schedule(dir);
  const std::string d = dir.string();
  // Both ways to a bus have to be shut. With the address unset, D-Bus clients may still look for a
  // socket in XDG_RUNTIME_DIR, so that points to a folder that does not exist; otherwise the test
  // could reach the real desktop of whoever runs it.
  const std::string no_bus = "env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR=" + d + "/nowhere ";
  ProgramResult deliver = run_command(no_bus + vorlash_binary() + " --deliver-reminders --data-dir " + d);
  EXPECT_EQ(deliver.status, 1) << deliver.output;
  EXPECT_NE(deliver.output.find("no session bus"), std::string::npos) << deliver.output;
  // The due reminder has to stay along with tomorrow's, so that a later delivery can still show
  // it.
  EXPECT_EQ(schedule_of(dir)["scheduled"].size(), 2u);

  ProgramResult game = run_command(no_bus + vorlash_binary() + " --headless --verbose --frames 30 --data-dir " + d);
  EXPECT_EQ(game.status, 0) << game.output.substr(0, 2000);
  size_t said = 0;
  // Counts every place the message occurs in the output, moving on one character after each find.
  for (size_t at = game.output.find("no session bus"); at != std::string::npos;
       at = game.output.find("no session bus", at + 1))
    ++said;
  EXPECT_EQ(said, 1u) << "said once";
  fs::remove_all(dir);
}

TEST(DesktopNotifications, WithRemindersSwitchedOffADeliveryShowsNothingAndEmptiesTheSchedule) {
  const fs::path dir = fresh_dir("notify_off");
  write_schedule(dir);
  std::ofstream(dir / "settings.json") << R"({"reminders": false})";
  const std::string log = (dir / "daemon.log").string();
  const std::string commands = vorlash_binary() + " --deliver-reminders --data-dir " + dir.string();
  ProgramResult r = run_command("dbus-run-session -- bash " + script() + " " + log + " '" + commands + "'");
  // With reminders off, showing nothing counts as success, unlike the status 1 of a delivery that
  // finds no bus.
  ASSERT_EQ(r.status, 0) << r.output.substr(0, 2000);
  EXPECT_TRUE(calls_named(log, "Notify").empty());
  // Tomorrow's entry goes as well as the due one, so nothing is left to appear later.
  EXPECT_TRUE(schedule_of(dir)["scheduled"].empty());
  fs::remove_all(dir);
}

}  // namespace
