#!/bin/sh
# Set-up for a fresh Debian 12 machine.
#   ./setup.sh run    install what is missing, build, let the play bot play the
#                     whole game headless (--menu: the plain first start)
#   ./setup.sh test   install what is missing, build with the sanitizers, run all tests
#   ./setup.sh fuzz [SECONDS]
#                     install what is missing (clang and libFuzzer too), then
#                     run every fuzz target for SECONDS (fuzz/run.sh; 60)
set -eu
cd "$(dirname "$0")"

usage() {
  echo "usage: ./setup.sh run [--menu] | ./setup.sh test | ./setup.sh fuzz [SECONDS]" >&2
  exit 2
}
# A mistyped command line is refused before anything is installed.
verb=${1:-run}
case "$verb" in
  run) [ $# -le 1 ] || { [ $# -eq 2 ] && [ "$2" = --menu ]; } || usage ;;
  test) [ $# -le 1 ] || usage ;;
  fuzz)
    [ $# -le 2 ] || usage
    secs=${2:-60}
    case "$secs" in
      '' | *[!0-9]* | 0*) echo "setup.sh fuzz: SECONDS is a positive whole number, not '$secs'" >&2; usage ;;
    esac
    ;;
  *) usage ;;
esac

PACKAGES="cmake ninja-build g++ libgtest-dev nlohmann-json3-dev libicu-dev"
if [ "$verb" = fuzz ]; then
  PACKAGES="$PACKAGES clang libclang-rt-14-dev libfuzzer-14-dev"
fi

missing=""
for p in $PACKAGES; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" = 0 ]; then
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo -n apt-get update -q
    sudo -n env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
  else
    echo "missing packages:$missing"
    echo "run: sudo apt-get install -y$missing"
    exit 1
  fi
fi

jobs=$(nproc 2>/dev/null || echo 4)

case "$verb" in
  run)
    # A first configure leaves the tests out; a build folder in use keeps its
    # choices (the README's test command turns the tests on in the same folder).
    if [ -f build/CMakeCache.txt ]; then
      cmake -S . -B build >/dev/null
    else
      cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TESTS=OFF >/dev/null
    fi
    cmake --build build -j "$jobs" --target quorvane
    data=$(mktemp -d)
    if [ "${2:-}" = --menu ]; then
      ./build/quorvane --data-dir "$data" --trace run scenarios/first_start.qvs
      exit
    fi
    # The play bot plays the whole game; the debug switch carries it.
    start=$(date +%s%N)
    status=0
    ./build/quorvane --debug --data-dir "$data" --set bot.start=1 --set bot.auto_bonus=true \
      run scenarios/play_through.qvs || status=$?
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    echo "wall time: $((ms / 1000)).$(printf '%03d' $((ms % 1000))) s; the save: $data"
    exit $status
    ;;
  test)
    cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_WERROR=ON >/dev/null
    cmake --build build-san -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir build-san --output-on-failure --no-tests=error -j "$jobs"
    ;;
  fuzz)
    exec fuzz/run.sh "$secs"
    ;;
esac
