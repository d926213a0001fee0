#!/usr/bin/env bash
# Installs what is missing, builds, checks the layering, and runs every test through CTest. The
# credential-store tests need a Secret Service: they run inside a private D-Bus session with an unlocked
# gnome-keyring and a throw-away HOME.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
# The folders' dependency rules first: a layering fault fails before any test runs.
python3 scripts/check-layers.py
python3 scripts/check-plain-text.py
python3 scripts/check-text-alignment.py
export QT_QPA_PLATFORM=offscreen
exec dbus-run-session -- scripts/with-keyring.sh ctest --test-dir build --output-on-failure --parallel "$(nproc)" "$@"
