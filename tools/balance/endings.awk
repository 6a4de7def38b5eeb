# Runs and endings per strategy: strategy, runs, then the count of each ending
# in the order of the plot (the karma endings first, then by money).
BEGIN {
  split("EndingKarma1 EndingKarma2 Ending1 Ending2 Ending3 Ending4", order, " ")
  split("careful greedy random", strategies, " ")
}
/^\{/ {
  match($0, /"strategy":"[a-z]+"/); st = substr($0, RSTART + 12, RLENGTH - 13)
  end = "none"
  if (match($0, /"ending":"[A-Za-z0-9]*"/)) end = substr($0, RSTART + 10, RLENGTH - 11)
  if (end == "") end = "none"
  runs[st]++; count[st, end]++
}
END {
  printf "strategy runs"
  for (e = 1; e <= 6; e++) printf " %s", order[e]
  printf "\n"
  for (k = 1; k <= 3; k++) {
    st = strategies[k]
    if (!runs[st]) continue
    printf "%s %d", st, runs[st]
    for (e = 1; e <= 6; e++) printf " %d", count[st, order[e]] + 0
    printf "\n"
  }
}
