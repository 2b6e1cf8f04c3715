/*
 * Starts and stops systemd user timers by running the systemd command line tools as child
 * processes. hand_over() and withdraw() both go through run_command(), which blocks the caller
 * until the child ends or the time limit passes.
 */
#include "services/reminders/user_timer.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <csignal>
#include <ctime>

#include "engine/core/log.hpp"

extern char** environ;

namespace vorlash {
namespace {

constexpr int kCommandTimeoutMs = 5000;

}  // namespace

int run_command(const std::vector<std::string>& argv, int timeout_ms) {
  if (argv.empty()) return -1;
  // The pointers borrow the strings in argv, which must stay unchanged until the spawn; the list
  // has to end with a null pointer.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, args[0], &files, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return -1;
  // Polls every 10 ms, so a limit of 5000 allows about 500 pauses. The child is checked before the
  // limit, so one that ended during the last pause still reports its status.
  for (int waited = 0;; waited += 10) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0) return -1;
    // SIGKILL cannot be caught, so the blocking waitpid() that follows returns soon and leaves no
    // zombie.
    if (waited >= timeout_ms) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    timespec pause{0, 10'000'000};
    ::nanosleep(&pause, nullptr);
  }
}

UserTimer::UserTimer(std::string program, std::string data_dir)
    : program_(std::move(program)), data_dir_(std::move(data_dir)) {}

// Without the zone suffix systemd would read the time as local time.
std::string UserTimer::calendar_time(engine::DateTime when) { return when.to_string() + " UTC"; }

bool UserTimer::hand_over(const std::string& unit, engine::DateTime when) {
  // No shell is involved, so paths with blanks need no quoting. AccuracySec replaces systemd's
  // default of one minute, and "--" ends the options meant for systemd-run itself.
  const int status =
      run_command({"systemd-run", "--user", "--quiet", "--collect", "--unit=" + unit,
                   "--on-calendar=" + calendar_time(when), "--timer-property=AccuracySec=1s",
                   "--description=Vorlash reminder", "--", program_, "--deliver-reminders", "--data-dir", data_dir_},
                  kCommandTimeoutMs);
  if (status == 0) return true;
  if (!warned_) {
    warned_ = true;
    engine::Log::infof("NOTIFICATIONS: no user timer ({}); reminders are delivered at the next start",
                       status < 0 ? "systemd-run did not run" : fmt::format("systemd-run exit status {}", status));
  }
  return false;
}

void UserTimer::withdraw(const std::string& unit) {
  run_command({"systemctl", "--user", "--quiet", "stop", unit + ".timer"}, kCommandTimeoutMs);
}

}  // namespace vorlash
