#!/bin/sh
# Runs a command against a private, unlocked gnome-keyring on the current
# (private) D-Bus session bus: the store's tests never touch a user's keyring.
set -e
export XDG_DATA_HOME="$(mktemp -d)"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
eval "$(printf 'test-keyring-password' | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL SSH_AUTH_SOCK
status=0
"$@" || status=$?
kill "$GNOME_KEYRING_PID" 2>/dev/null || true
rm -rf "$XDG_DATA_HOME"
exit $status
