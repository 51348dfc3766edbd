#!/bin/sh
# Each argument line a new user might type wrongly: qv-sweep refuses it with
# one line and a non-zero exit, before any game runs; and a run that selects
# no case fails.
sweep="$1"
status=0
while IFS= read -r args; do
  [ -z "$args" ] && continue
  # shellcheck disable=SC2086
  out=$(timeout 60 "$sweep" $args 2>&1)
  rc=$?
  lines=$(printf '%s\n' "$out" | wc -l)
  if [ "$rc" -eq 0 ] || [ "$lines" -ne 1 ] || ! printf '%s' "$out" | grep -q '^qv-sweep: '; then
    echo "not refused in one line: qv-sweep $args (exit $rc)"
    printf '%s\n' "$out" | head -5
    status=1
  fi
done <<'CASES'
interrupt --action stop
interrupt --presses some
interrupt --platform ios
interrupt --chapter scr
damage --chapter bonus
interrupt --width 800
reach --width 1367
damage --shard 3/2
damage --shard 0/0
damage --shard 1/2x
interrupt --every 0
interrupt --every 2.5
interrupt --plan press:5:quit
interrupt --plan press:5+0.3:stop
interrupt --at std/get_lasso/soon/quit
interrupt --press-every 0
damage --case -1
damage --sample none
damage --bot-sample some
order --seed
interrupt --no-such-option 1
sideways
CASES
# A run that selects no case is a failure, not a pass.
out=$(timeout 120 "$sweep" damage --chapter sgm --path /progress/no_such_value 2>&1)
rc=$?
if [ "$rc" -eq 0 ] || ! printf '%s' "$out" | grep -q 'select no case'; then
  echo "a run that selects no case is not refused (exit $rc)"
  printf '%s\n' "$out" | tail -5
  status=1
fi
exit $status
