#!/usr/bin/env bash
# Kills each write path of the data layer with SIGKILL at random moments and checks what is
# left: the database reopens, passes integrity_check, and no unit of work is half-done.
#   scripts/kill-harness.sh [KILLS_PER_PATH] [PATH...]     (100 by default; CI runs 5)
# Uses the driver of the build in $ARCAVO_BUILD_DIR (build/ by default). Fails when any kill
# left something half-done; the work folder of each failure is kept and named.
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-100}
shift || true
paths=("$@")
((${#paths[@]})) || paths=(save delete_item delete_folder paste insert label_set upgrade save_as backup restore import)
build=${ARCAVO_BUILD_DIR:-build}
driver=$build/tests/kill_driver
mdb=$PWD/tests/data/legacy/legacy-current.mdb
[ -x "$driver" ] || cmake --build "$build" --target kill_driver >/dev/null

scratch=$(mktemp -d "${TMPDIR:-/tmp}/arcavo-kill.XXXXXX")
fixture=$scratch/fixture
"$driver" prepare "$fixture"
(cd "$fixture" && find . -type f | sort) >"$scratch/fixture.list"

# Waits until no process of the killed driver's group is left (a helper it started may still
# be finishing), then kills what remains.
reap_group() {
  local group=$1 waited=0
  while pgrep -g "$group" >/dev/null 2>&1 && ((waited < 300)); do sleep 0.1; ((waited += 1)); done
  kill -9 -- "-$group" 2>/dev/null || true
}

# A pipe for the driver's "begin", and one nobody writes to, whose read times out as a sleep.
mkfifo "$scratch/driver.out" "$scratch/clock"
exec 9<>"$scratch/clock"

failures=0
printf '%-14s %6s %6s %6s %8s %9s %8s %7s\n' path kills old new between finished half-done litter
for path in "${paths[@]}"; do
  # Three runs without a kill: each must end "new"; the quickest bounds the random moments.
  work=$scratch/$path
  length=
  for run in 1 2 3; do
    rm -rf "$work" && cp -a "$fixture" "$work"
    out=$("$driver" run "$path" "$work" "$mdb")
    took=${out##*done }
    [ -z "$length" ] || ((took >= length)) || length=$took
    [ -n "$length" ] || length=$took
    state=$("$driver" check "$path" "$work") || { echo "$path: the uninterrupted run is not whole: $state" >&2; exit 1; }
    [ "$state" = new ] || { echo "$path: the uninterrupted run ends \"$state\"" >&2; exit 1; }
  done

  old=0 new=0 between=0 finished=0 half=0 litter=0 litter_seen=
  for ((k = 1; k <= kills; k++)); do
    rm -rf "$work" && cp -a "$fixture" "$work"
    delay_ms=$((RANDOM * (length + 1) / 32768))
    setsid "$driver" run "$path" "$work" "$mdb" >"$scratch/driver.out" 2>/dev/null &
    pid=$!
    # The clock starts when the write does. Shell built-ins only from here to the kill: under
    # load, starting a process (grep, sleep) takes longer than many of the writes.
    exec 8<"$scratch/driver.out"
    read -r _ <&8 || true
    exec 8<&-
    printf -v delay '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000))
    read -r -t "$delay" -u 9 _ || true
    if kill -9 "$pid" 2>/dev/null; then :; else ((finished += 1)); fi
    [ -z "${KILL_HARNESS_TRACE:-}" ] || echo "  $path: kill after $delay s" >&2
    wait "$pid" 2>/dev/null || true
    reap_group "$pid"
    if state=$("$driver" check "$path" "$work" 2>&1); then
      case $state in
        old) ((old += 1)) ;; new) ((new += 1)) ;; *) ((between += 1)) ;;
      esac
    else
      ((half += 1, failures += 1))
      kept=$scratch/failed-$path-$k
      mv "$work" "$kept"
      echo "$path kill $k after ${delay_ms} ms: $state (kept in $kept)" >&2
      continue
    fi
    # Files a killed run leaves behind that are neither its result nor SQLite's journal.
    extra=$(cd "$work" && find . -type f | sort | comm -13 "$scratch/fixture.list" - |
              grep -vE '^\./(Copy|Imported|Older \(before layout 0\))\.avdb$|-journal$|-wal$|-shm$' || true)
    if [ -n "$extra" ]; then
      ((litter += 1))
      litter_seen=$(echo $extra)
      # The next uninterrupted write to the same target must clear what this kill left.
      rerun=$scratch/rerun
      rm -rf "$rerun" && cp -a "$fixture" "$rerun"
      (cd "$work" && echo "$extra" | while read -r file; do cp -a --parents "$file" "$rerun/"; done)
      "$driver" run "$path" "$rerun" "$mdb" >/dev/null || {
        ((failures += 1))
        echo "$path kill $k: the next write, beside what the kill left, failed" >&2
      }
      still=$(cd "$rerun" && echo "$extra" | while read -r file; do [ ! -e "$file" ] || echo "$file"; done)
      if [ -n "$still" ]; then
        ((failures += 1))
        echo "$path kill $k: the next write left $(echo $still) in place" >&2
      fi
    fi
  done
  printf '%-14s %6d %6d %6d %8d %9d %8d %7d   (the write alone: %d ms)\n' \
    "$path" "$kills" "$old" "$new" "$between" "$finished" "$half" "$litter" "$length"
  [ -z "$litter_seen" ] || echo "    left behind, e.g.: $litter_seen"
done
if ((failures)); then
  echo "$failures kills left something half-done, or part files the next write did not clear" >&2
  exit 1
fi
rm -rf "$scratch"
