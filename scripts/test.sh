#!/usr/bin/env bash
# Set-up, build and run every test. Usage: scripts/test.sh [ctest args...]
# ORVO_TEST_SHUFFLE_SEED, when set, is the seed of the shuffled runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Test -DORVO_BUILD_BENCH=ON \
  ${ORVO_TEST_SHUFFLE_SEED:+-DORVO_TEST_SHUFFLE_SEED=$ORVO_TEST_SHUFFLE_SEED}
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
cd "$BUILD_DIR"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@"
