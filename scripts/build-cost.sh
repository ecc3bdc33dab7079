#!/usr/bin/env bash
# What a clean build costs. Copies the working tree twice into a temporary
# folder, builds the first copy cold with an empty compiler cache, then the
# second copy (another folder) with the cache the first one filled, and prints:
# the seconds of all compile steps (summed from .ninja_log), the CPU seconds of
# the whole build, the wall time, and the second build's cache hit rate.
# Usage: scripts/build-cost.sh [jobs]   (BUILD_TYPE=Test by default, as the tests build)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${1:-$(nproc)}
BUILD_TYPE=${BUILD_TYPE:-Test}
WORK=$(mktemp -d /tmp/orvo-build-cost.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
export CCACHE_DIR=$WORK/ccache

copy_tree() {
  mkdir -p "$1"
  git ls-files -co --exclude-standard -z | tar -c --null -T - | tar -x -C "$1"
}

build() { # folder -> prints "wall cpu compile"
  local dir=$1 start end cpu0 cpu1 me=$BASHPID
  # This runs in a subshell of its own: its waited-for children's CPU time
  # adds up in its own /proc entry.
  cpu0=$(awk '{print $14+$15+$16+$17}' /proc/$me/stat)
  start=$(date +%s.%N)
  ( cd "$dir"
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DORVO_BUILD_BENCH=ON > build-configure.log 2>&1
    cmake --build build --parallel "$JOBS" > build.log 2>&1 ) || { tail -30 "$dir/build.log" >&2; exit 1; }
  end=$(date +%s.%N)
  cpu1=$(awk '{print $14+$15+$16+$17}' /proc/$me/stat)
  local compile
  compile=$(awk 'NR > 1 && $4 ~ /\.o$/ { s += $2 - $1 } END { printf "%.0f", s / 1000 }' "$dir/build/.ninja_log")
  echo "$(echo "$end - $start" | bc) $(( (cpu1 - cpu0) / $(getconf CLK_TCK) )) $compile"
}

stat_of() { ccache --print-stats | awk -v k="$1" '$1 == k { print $2 }'; }

copy_tree "$WORK/a"
copy_tree "$WORK/b"
ccache -z > /dev/null
read -r wall_a cpu_a compile_a < <(build "$WORK/a")
ccache -z > /dev/null
read -r wall_b cpu_b compile_b < <(build "$WORK/b")
hits=$(( $(stat_of direct_cache_hit) + $(stat_of preprocessed_cache_hit) ))
misses=$(stat_of cache_miss)
total=$(( hits + misses ))

printf 'clean build (%s, %s jobs): wall %.0f s, CPU %s s, compile steps %s s\n' "$BUILD_TYPE" "$JOBS" "$wall_a" "$cpu_a" "$compile_a"
printf 'second clean clone, another folder: wall %.0f s, CPU %s s, cache hits %s of %s (%s %%)\n' \
  "$wall_b" "$cpu_b" "$hits" "$total" "$(( total > 0 ? 100 * hits / total : 0 ))"
echo 'step time of the clean build by kind:'
awk -f "$ROOT/scripts/build-steps.awk" "$WORK/a/build/.ninja_log" | sort -t'%' -k1,1 -rn
