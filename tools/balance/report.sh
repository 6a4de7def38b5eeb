#!/bin/sh
# Turns the runs of a balance report folder (runs.jsonl, one JSON line per run
# as the bot prints it) into the tables by day, the plots and summary.md.
#
#   tools/balance/report.sh REPORT_DIR [SECONDS_PLAYED] [RUNS_THAT_DID_NOT_END]
set -eu

report=${1:?the report folder}
secs=${2:-?}
failed=${3:-0}
here=$(cd "$(dirname "$0")" && pwd)
runs="$report/runs.jsonl"
[ -s "$runs" ] || { echo "balance: no runs in $runs" >&2; exit 1; }
data="$report/data"
mkdir -p "$data"

# One row per run and day: strategy, what, day, value.
awk -f "$here/runs.awk" "$runs" > "$data/rows.txt"

# Spread by day: strategy, what, day, p10, p25, median, p75, p90, mean.
sort -k1,1 -k2,2 -k3,3n -k4,4g "$data/rows.txt" | awk -f "$here/spread.awk" > "$data/by_day.txt"
for s in careful greedy random; do
  for w in money karma level; do
    awk -v s="$s" -v w="$w" '$1 == s && $2 == w { print $3, $4, $5, $6, $7, $8, $9 }' \
      "$data/by_day.txt" > "$data/$w-$s.dat"
  done
done

# Endings: one line per strategy with the runs and the count of each ending.
awk -f "$here/endings.awk" "$runs" > "$data/endings.dat"
# The same as shares, one line per ending, one column per strategy (for the plot).
awk 'NR == 1 { for (e = 3; e <= NF; e++) name[e] = $e; next }
     { s[++k] = $1; for (e = 3; e <= NF; e++) v[k, e] = 100 * $e / $2 }
     END { printf "ending"; for (i = 1; i <= 3; i++) printf " %s", (i <= k ? s[i] : "-"); printf "\n"
           for (e = 3; e <= 8; e++) { printf "%s", name[e]
             for (i = 1; i <= 3; i++) printf " %g", (i <= k ? v[i, e] : 0); printf "\n" } }' \
  "$data/endings.dat" > "$data/endings_share.dat"

gnuplot -e "data='$data'; out='$report'" "$here/plots.gp"

awk -v secs="$secs" -v failed="$failed" -f "$here/summary.awk" \
  "$data/endings.dat" "$data/rows.txt" > "$report/summary.md"
echo "balance: report in $report/ (summary.md and the plots)"
