#!/bin/sh
# Builds the fuzz targets with clang and runs each for SECONDS (default 60).
#   fuzz/run.sh [SECONDS]
# Environment: QV_FUZZ_BUILD (build folder, default build-fuzz), QV_FUZZ_JOBS
# (targets run at once, default half the cores, at most all of them),
# QV_FUZZ_TARGETS (a list to run instead of all).
# A crash, hang, leak or memory blow-up keeps its input under
# fuzz/findings/<target>/ and makes the exit status 1. New inputs that reach
# new code collect in the build folder's corpus/<target>/; the seeds in
# fuzz/corpus/<target>/ are only read.
set -eu
cd "$(dirname "$0")/.."

secs=${1:-60}
case "$secs" in
  '' | *[!0-9]* | 0*) echo "usage: fuzz/run.sh [SECONDS]   (a positive whole number, default 60)" >&2; exit 2 ;;
esac
build=${QV_FUZZ_BUILD:-build-fuzz}
targets=${QV_FUZZ_TARGETS:-scene record profiles assets textcall scenario guide}
cores=$(nproc 2>/dev/null || echo 2)
jobs=${QV_FUZZ_JOBS:-$(( cores / 2 > 0 ? cores / 2 : 1 ))}

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is missing (./setup.sh fuzz installs it)" >&2
  exit 2
fi

# Warnings gate the g++ build; clang's own warnings never stop fuzzing.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQV_FUZZ=ON -DQV_TESTS=OFF -DQV_WERROR=OFF -DQV_SHARED=OFF >/dev/null
names=""
for t in $targets; do names="$names fuzz_$t"; done
# shellcheck disable=SC2086
cmake --build "$build" -j "$cores" --target $names

# The targets write their files on a memory-backed folder when there is one.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  scratch=$(mktemp -d /dev/shm/qvfuzz.XXXXXX)
else
  scratch=$(mktemp -d)
fi
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' INT TERM

mkdir -p "$build/logs"
# One input that runs longer than 30 s counts as a hang. Files may grow to
# the size of the largest shipped scene file; scripts and calls stay short.
# A dictionary per kind of input offers the tokens that matter.
run_one() {
  t=$1
  case $t in
    scenario) max_len=4096 dict=fuzz/scenario.dict ;;
    textcall) max_len=4096 dict=fuzz/textcall.dict ;;
    *) max_len=65536 dict=fuzz/json.dict ;;
  esac
  mkdir -p "$build/corpus/$t" "fuzz/findings/$t"
  ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  QV_FUZZ_SCRATCH="$scratch" \
    "$build/fuzz_$t" -max_total_time="$secs" -timeout=30 -rss_limit_mb=2048 -max_len="$max_len" -dict="$dict" \
      -artifact_prefix="fuzz/findings/$t/" -print_final_stats=1 \
      "$build/corpus/$t" "fuzz/corpus/$t" >"$build/logs/$t.log" 2>&1
}

failed=""
summary() {
  t=$1
  rc=$2
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log" | tail -1)
  if [ "$rc" = 0 ]; then
    echo "fuzz $t: clean, ${runs:-0} runs in ${secs} s"
  else
    echo "fuzz $t: FINDING (exit $rc); log $build/logs/$t.log"
    grep -E "ERROR|SUMMARY|runtime error|terminate called|what\(\)|textual call:|Test unit written" "$build/logs/$t.log" | head -8
    failed="$failed $t"
  fi
}

set -- $targets
while [ $# -gt 0 ]; do
  batch=""
  n=0
  while [ $# -gt 0 ] && [ "$n" -lt "$jobs" ]; do
    run_one "$1" &
    batch="$batch $1:$!"
    n=$((n + 1))
    shift
  done
  for entry in $batch; do
    t=${entry%%:*}
    pid=${entry#*:}
    rc=0
    wait "$pid" || rc=$?
    summary "$t" "$rc"
  done
done

if [ -n "$failed" ]; then
  echo "fuzz: findings in:$failed (inputs under fuzz/findings/)"
  exit 1
fi
echo "fuzz: every target ran clean"
