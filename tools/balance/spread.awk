# Sorted rows (strategy, what, day, value) to one line per group with its
# spread: strategy, what, day, p10, p25, median, p75, p90, mean.
function q(p,    i) {
  i = int(p * (n - 1) + 0.5) + 1
  return v[i]
}
function flush() {
  if (n) printf "%s %s %s %g %g %g %g %g %g\n", key1, key2, key3, q(0.1), q(0.25), q(0.5), q(0.75), q(0.9), sum / n
  n = 0; sum = 0
}
{
  if ($1 != key1 || $2 != key2 || $3 != key3) { flush(); key1 = $1; key2 = $2; key3 = $3 }
  v[++n] = $4 + 0; sum += $4
}
END { flush() }
