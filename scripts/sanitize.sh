#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ (its own folder,
# so the normal build stays as it is) and runs the whole CTest suite there. Any report fails the test it
# came from. Extra arguments go to ctest (for example -R tst_browse to run a part).
#   CORVANE_SANITIZE_JOBS   build jobs (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${CORVANE_SANITIZE_JOBS:-$(nproc)}
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g1"
# Clones in other folders share one compiler cache (these objects differ from the normal build's).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCORVANE_BUILD_BENCH=OFF -DCORVANE_TEST_TIMEOUT_FACTOR=3 ${CORVANE_CMAKE_ARGS:-} >/dev/null
cmake --build build-asan --parallel "$jobs"
python3 scripts/check-layers.py

# Leaks are not counted: Qt, fontconfig and the Secret Service client keep caches until exit on purpose.
# Everything else (use after free, overflows, undefined behaviour) ends the test with a failure.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=0:strict_init_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export QT_QPA_PLATFORM=offscreen
exec dbus-run-session -- scripts/with-keyring.sh ctest --test-dir build-asan --output-on-failure \
    --parallel "$jobs" "$@"
