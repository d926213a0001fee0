#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed program with a fresh profile under
# Xvfb. It passes when the program has drawn its login screen and started its media engine (which happens
# only after the first page behind the splash has drawn), with no start-up error, and is still running.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
app_pid=
cleanup() {
    # The program, its X server and xvfb-run share one process group.
    if [[ -n $app_pid ]]; then
        kill -- "-$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
program="$work/prefix/bin/corvane"
[[ -x $program ]] || { echo "FAIL: $program was not installed"; exit 1; }

# A fresh profile in the temporary folder, the session's own X server, no test platform.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME"
unset QT_QPA_PLATFORM
export QT_LOGGING_RULES="corvane.*.info=true"

log="$work/corvane.log"
setsid xvfb-run -a -s "-screen 0 1024x640x24" "$program" >"$log" 2>&1 &
app_pid=$!

deadline=$((SECONDS + 60))
until grep -q "The media engine runs" "$log"; do
    if grep -qE "Start-up stopped|media engine did not start" "$log" || ! kill -0 "$app_pid" 2>/dev/null; then
        echo "FAIL: the installed program stopped at start-up:"; cat "$log"; exit 1
    fi
    if ((SECONDS > deadline)); then
        echo "FAIL: no login screen with a running media engine within 60 s:"; cat "$log"; exit 1
    fi
    sleep 0.2
done
if grep -qE "QML|qrc:/|Start-up stopped" "$log"; then
    echo "FAIL: the installed program reported errors:"; cat "$log"; exit 1
fi
echo "The installed program reached its login screen and started its media engine."
