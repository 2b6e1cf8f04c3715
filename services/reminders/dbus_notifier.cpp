/*
 * Shows and closes desktop notifications by calling the freedesktop notification service on the
 * user's session bus. Showing, closing and asking for the daemon's key each go through connect()
 * first, which opens the bus on first use and keeps it for later calls. A failed show or key
 * request comes back as an empty result.
 */
#include "services/reminders/dbus_notifier.hpp"

#include <systemd/sd-bus.h>

#include <cstring>

#include <fmt/format.h>

#include "engine/core/log.hpp"

namespace vorlash {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// A daemon that does not answer in this time is taken for gone; the game does not wait longer.
constexpr uint64_t kCallTimeoutUsec = 2'000'000;

// Releases the message on every return path; unref accepts null, so one that was never filled
// needs no check.
struct Message {
  sd_bus_message* m = nullptr;
  ~Message() { sd_bus_message_unref(m); }
};

struct Error {
  // The null initialiser makes the free in the destructor valid even when no call filled the
  // error.
  sd_bus_error e = SD_BUS_ERROR_NULL;
  ~Error() { sd_bus_error_free(&e); }
  std::string text(int r) const {
    // sd-bus returns errors as negative errno values, so without a message the sign is turned for
    // strerror: -2 becomes 2.
    return e.message ? std::string(e.message) : std::string(std::strerror(r < 0 ? -r : r));
  }
};

}  // namespace

DbusNotifier::DbusNotifier(std::string app_name, std::string icon)
    : app_name_(std::move(app_name)), icon_(std::move(icon)) {}

DbusNotifier::~DbusNotifier() {
  if (bus_) sd_bus_flush_close_unref(bus_);
}

void DbusNotifier::give_up(const std::string& why) {
  // Only the first failure is logged.
  if (dead_) return;
  dead_ = true;
  engine::Log::errorf("NOTIFICATIONS: {}; the game goes on without desktop notifications", why);
}

bool DbusNotifier::connect() {
  if (bus_) return true;
  if (dead_) return false;
  const int r = sd_bus_open_user(&bus_);
  if (r < 0) {
    // connect() takes a non-null bus_ as open, so it must be null here; with dead_ set as well,
    // the open is not tried again.
    bus_ = nullptr;
    give_up(fmt::format("no session bus ({})", std::strerror(-r)));
    return false;
  }
  return true;
}

std::optional<uint32_t> DbusNotifier::show(const std::string& title, const std::string& text) {
  if (!connect()) return std::nullopt;
  Message call, reply;
  Error error;
  // Each step runs only while r is not negative, so the first failure skips the rest and reaches
  // the one check below with its code.
  int r = sd_bus_message_new_method_call(bus_, &call.m, kService, kPath, kInterface, "Notify");
  // In signature order: 0u replaces no earlier notification, 0 is the number of actions, 1 the
  // number of hints (desktop-entry, a string variant), and -1 leaves the display time to the
  // daemon.
  if (r >= 0)
    r = sd_bus_message_append(call.m, "susssasa{sv}i", app_name_.c_str(), 0u, icon_.c_str(), title.c_str(),
                              text.c_str(), 0, 1, "desktop-entry", "s", "vorlash", -1);
  if (r >= 0) r = sd_bus_call(bus_, call.m, kCallTimeoutUsec, &error.e, &reply.m);
  uint32_t id = 0;
  if (r >= 0) r = sd_bus_message_read(reply.m, "u", &id);
  if (r < 0) {
    give_up(fmt::format("the notification service did not show \"{}\" ({})", title, error.text(r)));
    return std::nullopt;
  }
  return id;
}

void DbusNotifier::close(uint32_t id) {
  if (!connect()) return;
  Message reply;
  Error error;
  const int r = sd_bus_call_method(bus_, kService, kPath, kInterface, "CloseNotification", &error.e, &reply.m, "u", id);
  // An id the daemon no longer knows is not a fault: the player may have dismissed it.
  if (r < 0) engine::Log::infof("NOTIFICATIONS: closing {}: {}", id, error.text(r));
}

// Joins the bus id and the unique name that owns the service, such as ":1.42". A restarted daemon
// or a new bus gives a different key.
std::string DbusNotifier::daemon_key() {
  if (!connect()) return {};
  sd_id128_t bus_id;
  const char* owner = nullptr;
  Message reply;
  Error error;
  int r = sd_bus_get_bus_id(bus_, &bus_id);
  if (r >= 0)
    r = sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "GetNameOwner", &error.e, &reply.m, "s", kService);
  if (r >= 0) r = sd_bus_message_read(reply.m, "s", &owner);
  if (r < 0 || !owner) {
    give_up(fmt::format("no notification service on the session bus ({})", error.text(r)));
    return {};
  }
  char id_text[SD_ID128_STRING_MAX];
  // owner points into reply, so it is copied into the result before reply is released.
  return fmt::format("{}/{}", sd_id128_to_string(bus_id, id_text), owner);
}

}  // namespace vorlash
