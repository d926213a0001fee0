#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the app and the tests need; only what is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config git python3
    qt6-base-dev qt6-base-private-dev qt6-declarative-dev qt6-declarative-private-dev libqt6opengl6-dev libgl-dev
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-window
    qml6-module-qtquick-templates qml6-module-qtqml-workerscript qml6-module-qtquick-shapes
    qml6-module-qt5compat-graphicaleffects qml6-module-qtqml qml6-module-qtqml-models qml6-module-qttest
    qt6-qpa-plugins qt6-translations-l10n
    qcoro-qt6-dev qtkeychain-qt6-dev libmpv-dev libsqlite3-dev libssl-dev openssl nlohmann-json3-dev libsimdjson-dev
    ffmpeg xvfb xauth xdotool imagemagick libgl1-mesa-dri gnome-keyring dbus dbus-x11 fonts-noto-core
    fonts-dejavu-core fonts-materialdesignicons-webfont
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
