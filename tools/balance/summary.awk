# The one-page summary (markdown) of a balance report, from data/endings.dat
# and data/rows.txt, with the targets of the careful and the greedy player
# checked against the measured shares.
function pct(a, b) { return b ? 100.0 * a / b : 0 }
function mark(ok) { return ok ? "met" : "**missed**" }
FNR == 1 && NR == 1 { for (e = 3; e <= NF; e++) ending[e - 2] = $e; next }
NR == FNR { runs[$1] = $2; for (e = 3; e <= NF; e++) n[$1, e - 2] = $e; names[++strategies] = $1; next }
$2 == "final" { final[$1, ++finals[$1]] = $4 }
$2 == "lv15" { if ($4 > 0) { reached[$1]++; lvday[$1, reached[$1]] = $4 } }
$2 == "kills" { kills[$1] += $4 }
function sortlist(arr, key, m,    i, j, t) {
  for (i = 2; i <= m; i++) {
    t = arr[key, i]
    for (j = i - 1; j >= 1 && arr[key, j] > t; j--) arr[key, j + 1] = arr[key, j]
    arr[key, j + 1] = t
  }
}
function at(arr, key, m, p) { return m ? arr[key, int(p * (m - 1) + 0.5) + 1] : 0 }
END {
  print "# Balance report"
  print ""
  total = 0
  for (k = 1; k <= strategies; k++) total += runs[names[k]]
  printf "%d whole runs (seeds 1 and up, a new store each) played headless in %s s", total, secs
  if (failed > 0) printf "; **%d runs did not end** (their logs are in runs/)", failed
  print "."
  print ""
  print "## Endings"
  print ""
  line = "| strategy | runs |"; rule = "|---|---:|"
  for (e = 1; e <= 6; e++) { line = line " " ending[e] " |"; rule = rule "---:|" }
  print line; print rule
  for (k = 1; k <= strategies; k++) {
    s = names[k]; line = "| " s " | " runs[s] " |"
    for (e = 1; e <= 6; e++) line = line sprintf(" %.1f %% |", pct(n[s, e], runs[s]))
    print line
  }
  print ""
  print "## Money at the end of the last day, level 15, customers taken"
  print ""
  print "| strategy | p10 | median | p90 | reached level 15 | day reached (p10 / median / p90) | customers taken per run |"
  print "|---|---:|---:|---:|---:|---:|---:|"
  for (k = 1; k <= strategies; k++) {
    s = names[k]
    sortlist(final, s, finals[s]); sortlist(lvday, s, reached[s])
    printf "| %s | %d | %d | %d | %.1f %% | %s |%.1f |\n", s, at(final, s, finals[s], 0.1),
      at(final, s, finals[s], 0.5), at(final, s, finals[s], 0.9), pct(reached[s], runs[s]),
      reached[s] ? at(lvday, s, reached[s], 0.1) " / " at(lvday, s, reached[s], 0.5) " / " at(lvday, s, reached[s], 0.9) : "-",
      runs[s] ? kills[s] / runs[s] : 0
  }
  print ""
  print "## Targets"
  print ""
  c = "careful"; g = "greedy"
  if (runs[c]) {
    every = 1
    for (e = 1; e <= 6; e++) if (n[c, e] == 0) every = 0
    e3 = pct(n[c, 5] + n[c, 6], runs[c]); e4 = pct(n[c, 6], runs[c]); karma = pct(n[c, 1] + n[c, 2], runs[c])
    lvmed = at(lvday, c, reached[c], 0.5)
    printf "- careful: every one of the six endings occurs: %s\n", mark(every)
    printf "- careful: Ending3 or better in 25-50 %% of runs: %.1f %%, %s\n", e3, mark(e3 >= 25 && e3 <= 50)
    printf "- careful: Ending4 in 3-15 %% of runs: %.1f %%, %s\n", e4, mark(e4 >= 3 && e4 <= 15)
    printf "- careful: a karma ending in at most 15 %% of runs: %.1f %%, %s\n", karma, mark(karma <= 15)
    printf "- careful: level 15 reached in the last week (days 24-30) by most runs: %.1f %% reach it, median day %s, %s\n",
      pct(reached[c], runs[c]), lvmed, mark(pct(reached[c], runs[c]) > 50 && lvmed >= 24 && lvmed <= 30)
  }
  if (runs[g]) {
    gk = pct(n[g, 1] + n[g, 2], runs[g])
    printf "- greedy: a karma ending in most runs: %.1f %%, %s\n", gk, mark(gk > 50)
  }
  print ""
  print "## Plots"
  print ""
  print "![money by day](money.png) ![level by day](level.png)"
  print ""
  print "![karma by day](karma.png) ![endings](endings.png)"
}
