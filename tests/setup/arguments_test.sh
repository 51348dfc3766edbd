#!/bin/sh
# setup.sh and fuzz/run.sh refuse a bad command line before they install or
# build anything. Fakes first on PATH stand in for the package tools and
# cmake: dpkg finds every package missing, and apt-get, sudo and cmake note
# each call and fail, so that an accepted command line stops at its first
# install or build step.
#   arguments_test.sh SOURCE_ROOT
set -u
root=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
for tool in apt-get cmake clang++; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\nexit 1\n' "$tool" "$fake" >"$fake/$tool"
done
# sudo answers its own "sudo -n true" so that setup.sh takes the sudo way.
printf '#!/bin/sh\n[ "$*" = "-n true" ] && exit 0\necho "sudo $*" >>"%s/calls"\nexit 1\n' "$fake" >"$fake/sudo"
printf '#!/bin/sh\nexit 1\n' >"$fake/dpkg"
chmod +x "$fake"/*

failed=0
# command line | exit status | what it must have reached first: install
# (apt-get through sudo or as root), build (cmake) or none
while IFS='|' read -r cmd want reach; do
  rm -f "$fake/calls"
  # shellcheck disable=SC2086
  (cd "$root" && PATH="$fake:$PATH" $cmd) >"$fake/out" 2>&1 </dev/null
  rc=$?
  calls=$(cat "$fake/calls" 2>/dev/null)
  case $reach in
    none) reached=$([ -z "$calls" ] && echo yes) ;;
    install) reached=$(echo "$calls" | grep -q 'apt-get' && echo yes) ;;
    build) reached=$(echo "$calls" | grep -q '^cmake' && echo yes) ;;
  esac
  if [ "$rc" != "$want" ] || [ "${reached:-}" != yes ]; then
    echo "FAIL: '$cmd': exit status $rc (want $want), calls [$calls] (want $reach)"
    sed 's/^/  | /' "$fake/out"
    failed=1
  fi
done <<'CASES'
./setup.sh bogus|2|none
./setup.sh fuzz abc|2|none
./setup.sh fuzz -1|2|none
./setup.sh fuzz 0|2|none
./setup.sh fuzz 10 more|2|none
./setup.sh run --menuu|2|none
./setup.sh test extra|2|none
./setup.sh run|1|install
./setup.sh run --menu|1|install
./setup.sh test|1|install
./setup.sh fuzz 5|1|install
fuzz/run.sh abc|2|none
fuzz/run.sh 0|2|none
fuzz/run.sh -1|2|none
fuzz/run.sh 5|1|build
CASES
exit $failed
