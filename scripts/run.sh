#!/usr/bin/env bash
# Installs what the program needs, builds it and starts it on the embedded
# database. Arguments are passed to the program (e.g. --create-admin NAME).
# ORVO_RUN_BUILD_TYPE picks the build type (default RelWithDebInfo; CI builds
# with the test build's flags so that the compiler cache already holds it).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE="${ORVO_RUN_BUILD_TYPE:-RelWithDebInfo}" \
  -DORVO_BUILD_TESTS=OFF -DORVO_BUILD_BENCH=OFF
cmake --build build-run --target orvo

# The command-line tools (--create-admin, --check-start) need no display.
needs_display=1
for arg in "$@"; do
  case "$arg" in --create-admin|--set-password|--check-start|--load-sample) needs_display=0 ;; esac
done
if [ "$needs_display" = 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display; starting the program on a virtual one (xvfb-run)" >&2
  exec xvfb-run -a -s "-screen 0 1600x1000x24" ./build-run/app/orvo "$@"
fi
exec ./build-run/app/orvo "$@"
