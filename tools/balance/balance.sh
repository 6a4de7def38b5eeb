#!/bin/sh
# The balance report: plays seeded whole runs of every bot strategy headless, in
# parallel, and writes the runs, the tables behind the plots, the plots and a
# one-page summary into a report folder.
#
#   tools/balance/balance.sh GAME REPORT_DIR [RUNS_PER_STRATEGY] [JOBS] [STRATEGIES]
#
# Each run plays on a store of its own (a new player: opening and tutorials
# included) with seeds 1..RUNS, so a report is the same every time it is made
# from the same game and tables.
set -eu

game=${1:?the game executable}
report=${2:?the report folder}
runs=${3:-300}
jobs=${4:-$(nproc 2>/dev/null || echo 2)}
strategies=${5:-careful greedy random}
here=$(cd "$(dirname "$0")" && pwd)

[ -x "$game" ] || { echo "balance: no game at $game (build it first)" >&2; exit 2; }
command -v gnuplot >/dev/null || { echo "balance: gnuplot is missing (apt-get install gnuplot-nox)" >&2; exit 2; }

rm -rf "$report"
mkdir -p "$report/runs"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/balance.XXXXXX")
trap 'rm -rf "$scratch"' EXIT INT TERM

start=$(date +%s)
echo "balance: $runs runs each of: $strategies ($jobs at a time)"
for s in $strategies; do
  seq 1 "$runs" | sed "s/^/$s /"
done | xargs -P "$jobs" -n 2 sh -c '
  strategy=$1; seed=$2
  out="$0/runs/$strategy-$seed"
  store="'"$scratch"'/$strategy-$seed.sqlite"
  if "'"$game"'" --headless --autoplay 1 --seed "$seed" --strategy "$strategy" --store "$store" \
       > "$out.log" 2>&1; then
    grep "^{" "$out.log" > "$out.json" || true
  fi
  [ -s "$out.json" ] 2>/dev/null && rm -f "$out.log"
  rm -f "$store" "$store"-* "$store".log
' "$report"
secs=$(( $(date +%s) - start ))

cat "$report"/runs/*.json > "$report/runs.jsonl" 2>/dev/null || : > "$report/runs.jsonl"
failed=$(ls "$report"/runs/*.log 2>/dev/null | wc -l)
rm -f "$report"/runs/*.json
rmdir "$report/runs" 2>/dev/null || true
echo "balance: $(wc -l < "$report/runs.jsonl") runs played in ${secs}s, $failed did not end"

"$here/report.sh" "$report" "$secs" "$failed"
