# The bot's JSON lines to rows: strategy, what, day, value. "what" is money,
# karma or level by day, and final (money at the end of the last day played),
# lv15 (the day level 15 was first reached; 0: never), kills and days.
function field(name,    s) {
  if (!match($0, "\"" name "\":[^,}]*")) return ""
  s = substr($0, RSTART + length(name) + 3, RLENGTH - length(name) - 3)
  gsub(/"/, "", s)
  return s
}
function list(name, out,    s) {
  if (!match($0, "\"" name "\":\\[[^]]*\\]")) return 0
  s = substr($0, RSTART + length(name) + 4, RLENGTH - length(name) - 5)
  if (s == "") return 0
  return split(s, out, ",")
}
/^\{/ {
  st = field("strategy")
  n = list("money", money)
  list("karma", karma)
  list("levels", level)
  lv15 = 0
  for (d = 1; d <= n; d++) {
    print st, "money", d, money[d]
    print st, "karma", d, karma[d]
    print st, "level", d, level[d]
    if (!lv15 && level[d] >= 15) lv15 = d
  }
  print st, "final", 0, (n ? money[n] : 0)
  print st, "lv15", 0, lv15
  print st, "kills", 0, field("kills")
  print st, "days", 0, field("days")
}
