#!/usr/bin/env bash
# Configures and builds everything into build/ (Ninja, optimised, without debug information to keep
# full builds short; pass -DCMAKE_BUILD_TYPE=RelWithDebInfo through CORVANE_CMAKE_ARGS for debugging).
set -euo pipefail
cd "$(dirname "$0")/.."
# Clones in other folders share one compiler cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release ${CORVANE_CMAKE_ARGS:-} >/dev/null
cmake --build build --parallel "$(nproc)"
