/*
 * Keeps the reminders and the ids of shown notifications as one JSON text and passes the outside
 * work to the notifier and the scheduler. The public operations go through edit(), which takes the
 * lock, parses the current text, runs a callback on that copy and stores it only if the callback
 * set changed. A scheduled entry stays listed until it is cancelled, replaced, shown or dropped as
 * too old. deliver_due() turns a shown entry into an id and daemon pair, which
 * cancel_all_displayed() uses to close it.
 */
#include "services/reminders/desktop_notifications.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

#include "engine/core/log.hpp"
#include "services/settings/service_files.hpp"

namespace vorlash {
namespace {

// A timer that fires 3 s early gives late = -3, which is not below -5, so deliver_due() shows the
// reminder instead of keeping it for a later call.
constexpr double kEarlyTimerSlackSeconds = 5;

using Json = nlohmann::json;

// The lock is released when the descriptor closes, also when the process is killed.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& path) {
    if (path.empty()) return;
    // O_CLOEXEC matters because the scheduler may start commands while the lock is held: a child
    // that inherited the descriptor would keep the lock after this object closed its own.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

Json empty_schedule() {
  return Json{{"channels", Json::array()}, {"next_id", 1}, {"scheduled", Json::array()}, {"shown", Json::array()}};
}

// What a damaged file still holds that makes sense; the rest starts empty.
Json read_schedule(const std::string& text, const std::string& where) {
  // With exceptions off, broken JSON comes back as a discarded value, which fails is_object()
  // below. Empty text does too, so it is tested first and gives a fresh schedule without an error
  // in the log.
  Json read = Json::parse(text, nullptr, false);
  Json schedule = empty_schedule();
  if (text.empty()) return schedule;
  if (!read.is_object()) {
    engine::Log::errorf("NOTIFICATIONS: [{}] cannot be read; the schedule starts empty", where);
    return schedule;
  }
  for (const char* list : {"channels", "scheduled", "shown"})
    if (read.contains(list) && read[list].is_array()) schedule[list] = read[list];
  if (read.contains("next_id") && read["next_id"].is_number_integer()) schedule["next_id"] = read["next_id"];
  // Entries without a readable id or time cannot be delivered or cancelled.
  auto& scheduled = schedule["scheduled"];
  // deliver_due() relies on this filter: it dereferences the parsed fire_utc without testing it.
  // is_object() comes first because value() throws on other types.
  scheduled.erase(std::remove_if(scheduled.begin(), scheduled.end(),
                                 [](const Json& e) {
                                   return !e.is_object() || !e.value("id", Json()).is_number_integer() ||
                                          !parse_iso_utc(e.value("fire_utc", std::string()));
                                 }),
                  scheduled.end());
  auto& shown = schedule["shown"];
  shown.erase(
      std::remove_if(shown.begin(), shown.end(),
                     [](const Json& e) { return !e.is_object() || !e.value("id", Json()).is_number_unsigned(); }),
      shown.end());
  return schedule;
}

Json::iterator find_id(Json& list, int32_t id) {
  return std::find_if(list.begin(), list.end(), [id](const Json& e) { return e.value("id", int64_t{-1}) == id; });
}

}  // namespace

// A callback that alters schedule has to set changed, or edit() discards its work.
struct DesktopNotifications::Changes {
  Json& schedule;
  bool changed = false;
};

DesktopNotifications::DesktopNotifications(const std::string& data_dir, Notifier& notifier,
                                           ReminderScheduler& scheduler)
    : notifier_(notifier), scheduler_(scheduler) {
  if (!data_dir.empty()) {
    file_ = std::filesystem::path(data_dir) / kFile;
    lock_ = std::filesystem::path(data_dir) / "notifications.lock";
    remove_stray_temporaries(file_);
  }
  // Timers of two data directories (two players on one account, or tests) never share a name.
  std::error_code ec;
  const std::filesystem::path where =
      data_dir.empty() ? std::filesystem::path() : std::filesystem::absolute(data_dir, ec);
  const size_t hash = std::hash<std::string>{}(where.string());
  unit_prefix_ = fmt::format("vorlash-reminder-{:08x}-", static_cast<uint32_t>(hash));
}

std::string DesktopNotifications::unit_for(int32_t id) const { return unit_prefix_ + std::to_string(id); }

// The callback runs with the lock held and must not call edit() again: flock() treats a second
// open of the file as another holder, so the nested call would wait for ever. It must also return
// a value, since that is kept in result; callbacks with nothing to report return 0.
template <class F>
auto DesktopNotifications::edit(F&& change) const {
  FileLock lock(lock_);
  const std::string text = file_.empty() ? memory_ : read_small_file(file_).value_or("");
  Json schedule = read_schedule(text, file_.string());
  Changes c{schedule};
  auto result = change(c);
  if (c.changed) {
    // Text that is not valid UTF-8 would make dump() throw; with replace, U+FFFD is written in its
    // place.
    const std::string out = c.schedule.dump(2, ' ', false, Json::error_handler_t::replace);
    if (file_.empty())
      memory_ = out;
    else if (!replace_small_file(file_, out))
      engine::Log::errorf("NOTIFICATIONS: [{}] cannot be written; the change is lost", file_.string());
  }
  return result;
}

void DesktopNotifications::register_channel(const NotificationChannel& channel) {
  edit([&](Changes& c) {
    Json& channels = c.schedule["channels"];
    const bool known = std::any_of(channels.begin(), channels.end(),
                                   [&](const Json& e) { return e.value("id", std::string()) == channel.id; });
    // The first registration wins: a known id keeps its stored name, description and importance
    // even if the new ones differ.
    if (known) return 0;
    channels.push_back({{"id", channel.id},
                        {"name", channel.name},
                        {"description", channel.description},
                        {"importance", channel.importance}});
    c.changed = true;
    return 0;
  });
}

int32_t DesktopNotifications::schedule(const std::string& channel, const LocalNotification& notification,
                                       std::optional<int32_t> explicit_id) {
  return edit([&](Changes& c) {
    Json& scheduled = c.schedule["scheduled"];
    int32_t id = 0;
    if (explicit_id) {
      id = *explicit_id;
      if (auto old = find_id(scheduled, id); old != scheduled.end()) {
        // The unit name is built from the id, so the new timer gets the same one; the old timer is
        // stopped before hand_over() asks for that name again.
        if (old->value("unit", Json()).is_string()) scheduler_.withdraw(old->value("unit", std::string()));
        scheduled.erase(old);
      }
    } else {
      // Counted ids stay clear of the explicit ones, which are large hashes.
      int64_t next = std::max<int64_t>(1, c.schedule.value("next_id", int64_t{1}));
      while (find_id(scheduled, static_cast<int32_t>(next)) != scheduled.end()) ++next;
      id = static_cast<int32_t>(next);
      // With next_id 3 and id 3 already scheduled, the new id is 4 and 5 is stored. Cancelling a
      // reminder does not lower the counter.
      c.schedule["next_id"] = next + 1;
    }
    Json entry = {{"id", id},
                  {"channel", channel},
                  {"title", notification.title},
                  {"text", notification.text},
                  {"fire_utc", iso_utc(notification.fire_time)},
                  {"unit", nullptr}};
    const std::string unit = unit_for(id);
    // If no scheduler takes it, unit stays null: the entry is still listed for deliver_due() to
    // find, and cancelling it has no timer to withdraw.
    if (scheduler_.hand_over(unit, notification.fire_time)) entry["unit"] = unit;
    scheduled.push_back(std::move(entry));
    c.changed = true;
    engine::Log::infof("NOTIFICATIONS: \"{}\" scheduled for {} (id {})", notification.title,
                       notification.fire_time.to_string(), id);
    return id;
  });
}

bool DesktopNotifications::is_scheduled(int32_t id) const {
  return edit([&](Changes& c) { return find_id(c.schedule["scheduled"], id) != c.schedule["scheduled"].end(); });
}

void DesktopNotifications::cancel(int32_t id) {
  edit([&](Changes& c) {
    Json& scheduled = c.schedule["scheduled"];
    auto entry = find_id(scheduled, id);
    if (entry == scheduled.end()) return 0;
    if (entry->value("unit", Json()).is_string()) scheduler_.withdraw(entry->value("unit", std::string()));
    scheduled.erase(entry);
    c.changed = true;
    return 0;
  });
}

void DesktopNotifications::cancel_all_scheduled() {
  edit([&](Changes& c) {
    Json& scheduled = c.schedule["scheduled"];
    for (const Json& entry : scheduled)
      if (entry.value("unit", Json()).is_string()) scheduler_.withdraw(entry.value("unit", std::string()));
    // Has to be read before the next line empties the list, otherwise the clearing would not be
    // saved.
    c.changed = !scheduled.empty();
    scheduled = Json::array();
    return 0;
  });
}

void DesktopNotifications::cancel_all_displayed() {
  edit([&](Changes& c) {
    Json& shown = c.schedule["shown"];
    if (shown.empty()) return 0;
    const std::string daemon = notifier_.daemon_key();
    // Without a daemon nothing is shown any more; ids of another daemon mean nothing to this one.
    for (const Json& entry : shown)
      if (!daemon.empty() && entry.value("daemon", std::string()) == daemon)
        notifier_.close(entry.value("id", uint32_t{0}));
    shown = Json::array();
    c.changed = true;
    return 0;
  });
}

int DesktopNotifications::deliver_due(engine::DateTime now) {
  return edit([&](Changes& c) {
    Json& scheduled = c.schedule["scheduled"];
    Json& shown = c.schedule["shown"];
    Json kept = Json::array();
    int failed = 0;
    std::string daemon;
    for (Json& entry : scheduled) {
      const engine::DateTime when = *parse_iso_utc(entry.value("fire_utc", std::string()));
      // Positive once the time has passed: -60 keeps waiting, 7200 is shown, and 90000 (25 h)
      // exceeds the limit of 86400 and is dropped.
      const double late = now.seconds_since(when);
      if (late < -kEarlyTimerSlackSeconds) {
        kept.push_back(std::move(entry));
        continue;
      }
      c.changed = true;
      const std::string title = entry.value("title", std::string());
      if (late > kStillRelevantSeconds) {
        engine::Log::infof("NOTIFICATIONS: \"{}\" fell due {:.0f} h ago; dropped", title, late / 3600);
        continue;
      }
      std::optional<uint32_t> id = notifier_.show(title, entry.value("text", std::string()));
      if (!id) {
        // The entry goes back on the list, so later calls try again until it is more than a day
        // late.
        ++failed;
        kept.push_back(std::move(entry));
        continue;
      }
      // Asked after a notification is up and then reused for the rest of this call. The key is
      // stored beside the id because cancel_all_displayed() closes only ids whose daemon still
      // matches.
      if (daemon.empty()) daemon = notifier_.daemon_key();
      shown.push_back({{"id", *id}, {"daemon", daemon}});
      engine::Log::infof("NOTIFICATIONS: \"{}\" shown", title);
    }
    scheduled = std::move(kept);
    return failed;
  });
}

}  // namespace vorlash
