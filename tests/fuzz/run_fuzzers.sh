#!/bin/sh
# Runs every fuzzer for SECONDS, JOBS of them side by side, each into its own
# log; the logs are then printed one after another (so the output reads as if
# they had run in turn) and the run fails when any fuzzer failed.
#   run_fuzzers.sh LIST SECONDS JOBS OUT_DIR
# LIST has one fuzzer a line: its name, its program, then its corpus folders
# (the first one takes the new inputs it finds).
set -u
if [ "${1:-}" = --one ]; then
  # One fuzzer (run by xargs): its output and exit code land in OUT_DIR.
  seconds=$2 out=$3 name=$4 prog=$5
  shift 5
  mkdir -p "$1"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prog" "$@" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$out/$name-" > "$out/$name.log" 2>&1
  echo $? > "$out/$name.rc"
  exit 0
fi
list=$1 seconds=$2 jobs=$3 out=$4
mkdir -p "$out/logs"
rm -f "$out"/logs/*.log "$out"/logs/*.rc
start=$(date +%s)
# Each line of the list is one xargs call of this script with the line's words.
xargs -P "$jobs" -L 1 sh "$0" --one "$seconds" "$out/logs" < "$list"
secs=$(( $(date +%s) - start ))
failed=""
while read -r name rest; do
  echo "fuzzing $name for $seconds s"
  cat "$out/logs/$name.log"
  rc=$(cat "$out/logs/$name.rc" 2>/dev/null || echo missing)
  [ "$rc" = 0 ] || failed="$failed $name"
done < "$list"
echo "fuzz: $(wc -l < "$list") fuzzers, $jobs at a time, in ${secs}s"
if [ -n "$failed" ]; then
  echo "fuzz: failed:$failed (the inputs that failed are in $out/logs/<name>-*)"
  exit 1
fi
exit 0
