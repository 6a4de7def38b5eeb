#!/bin/sh
# The soak: RUNS seeded whole runs of the bot under the sanitizers, JOBS at a
# time, each killed after LIMIT seconds. Counts crashes, sanitizer reports,
# hangs and failed invariants, prints the first failing seeds, and passes only
# when every run passed.
#   soak.sh PROGRAM RUNS FIRST_SEED LIMIT JOBS OUT_DIR
set -u
if [ "${1:-}" = --one ]; then
  # One seed (run by xargs): its log and its exit code land in OUT_DIR.
  prog=$2 limit=$3 out=$4 seed=$5
  timeout -s KILL "$limit" "$prog" "$seed" "$out/store-$seed.sqlite" > "$out/run-$seed.log" 2>&1
  echo $? > "$out/rc-$seed"
  exit 0
fi
prog=$1 runs=$2 first=$3 limit=$4 jobs=$5 out=$6
rm -rf "$out"
mkdir -p "$out"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
last=$((first + runs - 1))
start=$(date +%s)
seq "$first" "$last" | xargs -P "$jobs" -n 1 sh "$0" --one "$prog" "$limit" "$out"
secs=$(( $(date +%s) - start ))

passed=0 crashes=0 sanitizer=0 hangs=0 invariants=0 failing=""
for seed in $(seq "$first" "$last"); do
  rc=$(cat "$out/rc-$seed" 2>/dev/null || echo missing)
  log="$out/run-$seed.log"
  if grep -q -E 'AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:' "$log" 2>/dev/null; then
    sanitizer=$((sanitizer + 1)); what="sanitizer report"
  elif [ "$rc" = 137 ] || [ "$rc" = 124 ]; then
    hangs=$((hangs + 1)); what="no end within ${limit}s"
  elif [ "$rc" = 3 ]; then
    invariants=$((invariants + 1)); what="failed invariant"
  elif [ "$rc" = 0 ]; then
    passed=$((passed + 1)); rm -f "$out/store-$seed".sqlite* "$out/store-$seed.log"*
    continue
  else
    crashes=$((crashes + 1)); what="exit $rc"
  fi
  failing="$failing $seed"
  [ "$(echo "$failing" | wc -w)" -le 10 ] && \
    echo "seed $seed: $what: $(grep -m 1 -E 'soak:|ERROR|runtime error' "$log" 2>/dev/null)"
done
echo "soak: $runs runs (seeds $first..$last) in ${secs}s: $passed passed; crashes $crashes, sanitizer reports $sanitizer, hangs $hangs, failed invariants $invariants"
if [ -n "$failing" ]; then
  echo "soak: first failing seeds:$(echo "$failing" | tr ' ' '\n' | head -n 11 | tr '\n' ' ')"
  echo "soak: each run's output is in $out/run-<seed>.log; replay one with: $prog <seed> /tmp/soak.sqlite"
  exit 1
fi
exit 0
