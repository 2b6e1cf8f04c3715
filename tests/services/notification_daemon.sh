#!/usr/bin/env bash
# Runs COMMANDS beside a stand-in notification daemon on the session bus (python3-dbusmock's
# notification_daemon template), whose calls are logged to LOG. Meant to run inside
# dbus-run-session, so the bus and the daemon are private to one test.
#   notification_daemon.sh LOG COMMANDS
set -euo pipefail
log=$1
commands=$2
# Debian's interpreter, where python3-dbusmock lives.
/usr/bin/python3 -m dbusmock --template notification_daemon -l "$log" &
mock=$!
trap 'kill $mock 2> /dev/null || true; wait $mock 2> /dev/null || true' EXIT
for _ in $(seq 1 500); do
  if dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:org.freedesktop.Notifications 2> /dev/null | grep -q 'boolean true'; then
    bash -c "$commands"
    exit $?
  fi
  sleep 0.02
done
echo "the notification daemon did not come up" >&2
exit 3
