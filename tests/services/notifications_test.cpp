// Local notifications: the ids of the game's own notifications, the two reminders agreeing to the
// terms schedules, the reminders switch, and the desktop's schedule file with its delivery rules,
// its user timers handed to a stand-in systemd-run on PATH, and its memory of what it showed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "services/notifications.hpp"
#include "services/reminders/desktop_notifications.hpp"
#include "services/reminders/user_timer.hpp"
#include "services/settings/service_files.hpp"
#include "services/settings/terms_of_service.hpp"
#include "tests/support/service_doubles.hpp"
#include "ui/menu/terms_of_service.hpp"

namespace vorlash {
namespace {

namespace fs = std::filesystem;
using engine::DateTime;

// The process id in the name keeps test programs running side by side out of each other's folders.
// Removing the folder first clears what a run that broke off under the same id may have left.
fs::path fresh(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / fmt::format("vorlash_notify_{}_{}", name, ::getpid());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(NotificationIds, EachNameHasItsOwnIdOnEveryRunAndMachine) {
  // FNV-1a of the name: the values a scheduled notification of an earlier build is found by.
  const std::pair<NotificationID, int32_t> expected[] = {{NotificationID::AFK24, 965943145},
                                                         {NotificationID::AFK48, 965648955},
                                                         {NotificationID::AFK72, 1099377038},
                                                         {NotificationID::LIVESFULL, 1740498361}};
  // The expected numbers are written out, not computed, so a change to the hash or to a hashed
  // name fails here.
  for (auto [id, number] : expected) EXPECT_EQ(stable_notification_id(id), number) << to_string(id);
}

// The terms and the reminders switch are static state that outlives a test, so the fixture resets
// both before and after each one.
class FacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fresh(::testing::UnitTest::GetInstance()->current_test_info()->name());
    TermsOfService::reset();
    // Loading from the test's own folder, after the reset, keeps the acceptance of one test from
    // being read by another.
    TermsOfService::load(dir.string());
    VorlashNotifications::set_reminders_enabled(true);
  }
  void TearDown() override {
    VorlashNotifications::set_reminders_enabled(true);
    TermsOfService::reset();
    fs::remove_all(dir);
  }
  fs::path dir;
  // As a member this is built before SetUp and destroyed after TearDown, so the doubles are in
  // place for the calls made in both.
  test_support::BoundServiceDoubles services;
};

TEST_F(FacadeTest, AgreeingToTheTermsSchedulesExactlyTwoRemindersADayAndTwoDaysAhead) {
  // A fixed time is handed in, so the distances can be compared exactly: 86400 seconds for the
  // first reminder and 172800 for the second.
  const DateTime now = DateTime::from_civil(2026, 3, 1, 12, 0, 0);
  int heard = 0;
  TermsOfService::on_accepted([&] { ++heard; });
  on_terms_of_service_accepted(now);
  ASSERT_EQ(services.notifications.scheduled.size(), 2u);
  const auto& first = services.notifications.scheduled[0];
  const auto& second = services.notifications.scheduled[1];
  EXPECT_EQ(first.channel, "vlh_notf_channel");
  EXPECT_EQ(first.notification.title, "YOU'RE DOING GREAT! ✅");
  EXPECT_EQ(first.notification.text, "Come back to show your skills! 💥 🔫");
  EXPECT_EQ(first.notification.fire_time.seconds_since(now), 24 * 3600);
  EXPECT_EQ(second.notification.title, "👾 TONS of enemies awaiting 👾");
  EXPECT_EQ(second.notification.text, "It's YOUR chance to Shoot'em all!!  👾 🔫");
  EXPECT_EQ(second.notification.fire_time.seconds_since(now), 48 * 3600);
  EXPECT_NE(first.id, second.id);
  EXPECT_TRUE(TermsOfService::accepted());
  EXPECT_EQ(heard, 1);
  // Kept for the next start.
  TermsOfService::reset();
  // The reset dropped the acceptance from memory, so if it is true again after this load, it was
  // read from the folder.
  TermsOfService::load(dir.string());
  EXPECT_TRUE(TermsOfService::accepted());
}

TEST_F(FacadeTest, ExplicitIdsAreReplacedAndCancelledAndAnUnknownOneIsLeftAlone) {
  const DateTime later = DateTime::utc_now().plus_seconds(3600);
  VorlashNotifications::send_explicit_notification(NotificationID::LIVESFULL, "READY TO GO!", "Full", later);
  // The second send uses the same id and so takes the place of the first: one entry remains, with
  // the text "Again".
  VorlashNotifications::send_explicit_notification(NotificationID::LIVESFULL, "READY TO GO!", "Again", later);
  ASSERT_EQ(services.notifications.scheduled.size(), 1u);
  EXPECT_EQ(services.notifications.scheduled[0].id, stable_notification_id(NotificationID::LIVESFULL));
  EXPECT_EQ(services.notifications.scheduled[0].notification.text, "Again");
  // Nothing was scheduled under this id, and cancelling it must not touch the entry that is there.
  VorlashNotifications::cancel_explicit_notification(NotificationID::AFK72);
  EXPECT_EQ(services.notifications.scheduled.size(), 1u);
  VorlashNotifications::cancel_explicit_notification(NotificationID::LIVESFULL);
  EXPECT_TRUE(services.notifications.scheduled.empty());
}

TEST_F(FacadeTest, SwitchingRemindersOffCancelsWhatIsScheduledAndSchedulesNothingMore) {
  on_terms_of_service_accepted(DateTime::utc_now());
  ASSERT_EQ(services.notifications.scheduled.size(), 2u);
  // Switching off works on both sides: the two reminders already scheduled are cancelled, and the
  // send after it is dropped.
  VorlashNotifications::set_reminders_enabled(false);
  EXPECT_TRUE(services.notifications.scheduled.empty());
  VorlashNotifications::send_notification("t", "x", DateTime::utc_now().plus_seconds(60));
  EXPECT_TRUE(services.notifications.scheduled.empty());
}

// What the desktop's daemon and scheduler were asked, standing in for both.
class FakeNotifier : public Notifier {
 public:
  std::string daemon = "bus-1/:1.5";
  // When false, there is no daemon: show gives no id and daemon_key gives an empty string.
  bool up = true;
  std::vector<std::string> shown;
  std::vector<uint32_t> closed;
  // Ids start at 40, far from the small numbers a schedule might give its own entries, so a test
  // that sees 40 closed knows it is the id show returned.
  uint32_t next = 40;
  std::optional<uint32_t> show(const std::string& title, const std::string&) override {
    if (!up) return std::nullopt;
    shown.push_back(title);
    return next++;
  }
  void close(uint32_t id) override { closed.push_back(id); }
  std::string daemon_key() override { return up ? daemon : std::string(); }
};

class FakeScheduler : public ReminderScheduler {
 public:
  // Refuses by default, so most tests here rely on the file and deliver_due alone. A refused unit
  // is not recorded in `handed`.
  bool answers = false;
  std::vector<std::string> handed, withdrawn;
  bool hand_over(const std::string& unit, DateTime) override {
    if (answers) handed.push_back(unit);
    return answers;
  }
  void withdraw(const std::string& unit) override { withdrawn.push_back(unit); }
};

class DesktopScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = fresh(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
  void TearDown() override { fs::remove_all(dir); }
  // Reads the file from disk instead of asking the object, so the tests see what another process
  // would find. Without a file it gives an empty object.
  nlohmann::json file() const {
    return nlohmann::json::parse(read_small_file(dir / DesktopNotifications::kFile).value_or("{}"));
  }
  fs::path dir;
  FakeNotifier notifier;
  FakeScheduler scheduler;
};

TEST_F(DesktopScheduleTest, ARestartClearsWhatWasShownAndKeepsWhatIsScheduled) {
  const DateTime now = DateTime::utc_now();
  {
    // The inner block ends this object's life before the next is made; the two share only the
    // file, as two runs of the program would.
    DesktopNotifications first(dir.string(), notifier, scheduler);
    first.schedule("vlh_notf_channel", {"due", "now", now.plus_seconds(-60)}, std::nullopt);
    first.schedule("vlh_notf_channel", {"later", "tomorrow", now.plus_seconds(86400)}, std::nullopt);
    // The result is the number of due reminders that could not be shown, so 0 means that none is
    // left over; the one for tomorrow does not count.
    EXPECT_EQ(first.deliver_due(now), 0);
  }
  EXPECT_EQ(notifier.shown, std::vector<std::string>{"due"});
  // The next start, in another process.
  DesktopNotifications next(dir.string(), notifier, scheduler);
  next.cancel_all_displayed();
  // The id 40 reached the second object through the file, and the daemon's key is still the same,
  // so it may be closed.
  EXPECT_EQ(notifier.closed, std::vector<uint32_t>{40});
  ASSERT_EQ(file()["scheduled"].size(), 1u);
  EXPECT_EQ(file()["scheduled"][0]["title"], "later");
  EXPECT_TRUE(file()["shown"].empty());
}

TEST_F(DesktopScheduleTest, WhatFellDueIsShownWhileItIsStillWorthItAndTheRestWaits) {
  const DateTime now = DateTime::utc_now();
  DesktopNotifications schedule(dir.string(), notifier, scheduler);
  struct Case {
    const char* title;
    double seconds_from_now;
  };
  // Against the same `now`, an hour late is still worth showing, two days late is stale, an hour
  // ahead has to wait, and a time equal to `now` already counts as due.
  for (Case c : {Case{"an hour late", -3600}, Case{"two days late", -2 * 86400.0}, Case{"in an hour", 3600},
                 Case{"just now", 0}})
    schedule.schedule("vlh_notf_channel", {c.title, "text", now.plus_seconds(c.seconds_from_now)}, std::nullopt);
  notifier.up = false;
  // Of four entries the stale one is dropped even though no daemon is up. Two are due and unshown,
  // which is the result, and with the future one they make the three left in the file.
  EXPECT_EQ(schedule.deliver_due(now), 2) << "nobody shows them: they stay";
  EXPECT_EQ(file()["scheduled"].size(), 3u) << "the stale one is dropped";
  notifier.up = true;
  // The same two are tried again now that a daemon answers; they appear in the order they were
  // scheduled and leave the file.
  EXPECT_EQ(schedule.deliver_due(now), 0);
  EXPECT_EQ(notifier.shown, (std::vector<std::string>{"an hour late", "just now"}));
  ASSERT_EQ(file()["scheduled"].size(), 1u);
  EXPECT_EQ(file()["scheduled"][0]["title"], "in an hour");
}

TEST_F(DesktopScheduleTest, IdsShownByAnotherDaemonAreNeverClosed) {
  DesktopNotifications schedule(dir.string(), notifier, scheduler);
  schedule.schedule("vlh_notf_channel", {"due", "now", DateTime::utc_now()}, std::nullopt);
  schedule.deliver_due(DateTime::utc_now());
  notifier.daemon = "bus-2/:1.9";  // a new login: its daemon numbers its own notifications
  // The key no longer matches the one the id was shown under, so 40 could be somebody else's
  // notification on the new daemon. Nothing is closed, yet the entry is forgotten, since it can no
  // longer be used.
  schedule.cancel_all_displayed();
  EXPECT_TRUE(notifier.closed.empty());
  EXPECT_TRUE(file()["shown"].empty());
}

TEST_F(DesktopScheduleTest, AReminderHandedToTheSchedulerIsWithdrawnWhenCancelled) {
  scheduler.answers = true;
  DesktopNotifications schedule(dir.string(), notifier, scheduler);
  // An id given by the caller is kept as it is and returned.
  const int32_t id = schedule.schedule("vlh_notf_channel", {"t", "x", DateTime::utc_now().plus_seconds(60)}, 1234);
  EXPECT_EQ(id, 1234);
  ASSERT_EQ(scheduler.handed.size(), 1u);
  // The unit's name is saved with the reminder, and cancel withdraws the reminder by that same
  // name.
  EXPECT_EQ(file()["scheduled"][0]["unit"], scheduler.handed[0]);
  EXPECT_TRUE(schedule.is_scheduled(1234));
  schedule.cancel(1234);
  EXPECT_EQ(scheduler.withdrawn, scheduler.handed);
  EXPECT_FALSE(schedule.is_scheduled(1234));
}

TEST_F(DesktopScheduleTest, ADamagedScheduleStartsEmptyAndSaysSo) {
  { std::ofstream(dir / DesktopNotifications::kFile) << "{ not json"; }
  // The capture comes before the schedule, so that a message logged while the schedule is being
  // built is caught too.
  engine::LogCapture log;
  DesktopNotifications schedule(dir.string(), notifier, scheduler);
  EXPECT_FALSE(schedule.is_scheduled(1));
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "cannot be read; the schedule starts empty"));
  schedule.schedule("vlh_notf_channel", {"t", "x", DateTime::utc_now()}, std::nullopt);
  // Scheduling replaced the damaged text with a valid file; `file()` would throw on the old one.
  EXPECT_EQ(file()["scheduled"].size(), 1u);
}

// A stand-in for systemd-run and systemctl on PATH that writes its arguments, one per line.
class StandInScheduler {
 public:
  explicit StandInScheduler(const fs::path& dir, int exit_status = 0) : bin_(dir / "bin"), log_(dir / "calls") {
    fs::create_directories(bin_);
    for (const char* name : {"systemd-run", "systemctl"}) {
      const fs::path script = bin_ / name;
      // The braces group the output so that one redirection appends a whole call, with END closing
      // it. The quoted `"$@"` keeps an argument with spaces, such as the calendar time, on a
      // single line.
      std::ofstream(script) << "#!/bin/sh\n{ echo " << name
                            << "; for a in \"$@\"; do echo \"$a\"; done; echo END; } >> '" << log_.string()
                            << "'\nexit " << exit_status << "\n";
      // The script needs its execute bit to be found as a command; the stream that wrote it is
      // already closed by now.
      fs::permissions(script, fs::perms::owner_all);
    }
    const char* path = std::getenv("PATH");
    old_path_ = path ? path : "";
    setenv("PATH", (bin_.string() + ":" + old_path_).c_str(), 1);
  }
  ~StandInScheduler() { setenv("PATH", old_path_.c_str(), 1); }
  // Each call's arguments, the command's name first.
  std::vector<std::vector<std::string>> calls() const {
    // Lines gather in `call` until END moves them to the result, so a call without its END is left
    // out. No log file at all means no calls.
    std::vector<std::vector<std::string>> out;
    std::vector<std::string> call;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) {
      if (line != "END") {
        call.push_back(line);
        continue;
      }
      out.push_back(std::move(call));
      // A string list that was moved from is valid but of no certain content, so it is cleared
      // before the next call is gathered.
      call.clear();
    }
    return out;
  }

 private:
  fs::path bin_, log_;
  std::string old_path_;
};

TEST_F(DesktopScheduleTest, UserTimersRunTheDeliveryAtTheReminderTime) {
  StandInScheduler standin(dir);
  UserTimer timer("/opt/vorlash/vorlash", dir.string());
  DesktopNotifications schedule(dir.string(), notifier, timer);
  const DateTime when = DateTime::from_civil(2026, 3, 2, 12, 0, 0);
  const int32_t id = schedule.schedule("vlh_notf_channel", {"t", "x", when}, std::nullopt);
  schedule.cancel(id);
  const auto calls = standin.calls();
  ASSERT_EQ(calls.size(), 2u);
  // The unit's name is not known beforehand, so it is taken from the fifth argument:
  // `--unit=vorlash-reminder-x` would give `vorlash-reminder-x`. Its prefix is checked separately
  // below.
  const std::string unit = calls[0][4].substr(std::string("--unit=").size());
  // What follows the `--` is the command the timer runs: the game's own delivery on the same data
  // folder. The accuracy of one second is asked for because systemd may otherwise delay a timer by
  // up to a minute.
  EXPECT_EQ(calls[0],
            (std::vector<std::string>{"systemd-run", "--user", "--quiet", "--collect", calls[0][4],
                                      "--on-calendar=2026-03-02 12:00:00 UTC", "--timer-property=AccuracySec=1s",
                                      "--description=Vorlash reminder", "--", "/opt/vorlash/vorlash",
                                      "--deliver-reminders", "--data-dir", dir.string()}));
  EXPECT_TRUE(calls[0][4].starts_with("--unit=vorlash-reminder-"));
  // Cancelling stops the `.timer` unit made under that name, so it no longer fires.
  EXPECT_EQ(calls[1], (std::vector<std::string>{"systemctl", "--user", "--quiet", "stop", unit + ".timer"}));
}

TEST_F(DesktopScheduleTest, WithoutAUserTimerTheReminderWaitsInTheFile) {
  // Both commands now exit with 1, as where no user timer can be set.
  StandInScheduler standin(dir, /*exit_status=*/1);
  UserTimer timer("vorlash", dir.string());
  DesktopNotifications schedule(dir.string(), notifier, timer);
  schedule.schedule("vlh_notf_channel", {"t", "x", DateTime::utc_now().plus_seconds(60)}, std::nullopt);
  ASSERT_EQ(file()["scheduled"].size(), 1u);
  // A null unit marks a reminder that no timer holds; it stays in the file, where a later delivery
  // can find it.
  EXPECT_TRUE(file()["scheduled"][0]["unit"].is_null());
}

}  // namespace
}  // namespace vorlash
