#!/usr/bin/env bash
# Runs a command with an unlocked gnome-keyring (secrets component) on the current session bus, under a
# temporary HOME and runtime folder so no real keyring is touched. Meant for a private bus:
#   dbus-run-session -- scripts/with-keyring.sh <command...>
set -euo pipefail

if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
    echo "with-keyring.sh: no session bus; run it under dbus-run-session" >&2
    exit 2
fi

keyring_home=$(mktemp -d)
daemon_pid=""
cleanup() {
    [[ -n $daemon_pid ]] && kill "$daemon_pid" 2>/dev/null || true
    rm -rf "$keyring_home"
}
trap cleanup EXIT

export HOME="$keyring_home"
export XDG_DATA_HOME="$keyring_home/.local/share" XDG_CONFIG_HOME="$keyring_home/.config" XDG_CACHE_HOME="$keyring_home/.cache"
# The daemon finds an already running keyring through the runtime folder: a private one keeps it away from
# the user's.
export XDG_RUNTIME_DIR="$keyring_home/runtime"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY

bus_call() {
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus "$@"
}

# The first unlock creates the "login" collection, which becomes the default one that stores write to.
# Its password is random: the keyring file is encrypted even though it is thrown away at exit.
password=$(head -c 32 /dev/urandom | base64)
printf '%s' "$password" | gnome-keyring-daemon --daemonize --unlock --components=secrets >/dev/null
unset password

for _ in $(seq 50); do
    if bus_call org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets | grep -q true; then
        daemon_pid=$(bus_call org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets |
            awk '{print $2}')
        break
    fi
    sleep 0.1
done
if [[ -z $daemon_pid ]]; then
    echo "with-keyring.sh: gnome-keyring did not register the Secret Service" >&2
    exit 1
fi

# The credential-store tests fail here instead of skipping when the Secret Service is missing.
export CORVANE_REQUIRE_KEYRING=1
"$@"
