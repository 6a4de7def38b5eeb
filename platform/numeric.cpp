/*
 * Converts between numbers and text with from_chars and to_chars, which ignore the locale, so the
 * decimal point is "." on every system.
 */
#include "platform/numeric.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace numeric {

int ParseInt(const std::string& s, bool* ok) {
  const char* b = s.data();
  const char* e = s.data() + s.size();
  // Tables are hand-written: tolerate surrounding blanks and a leading '+'.
  while (b < e && (*b == ' ' || *b == '\t')) ++b;
  while (e > b && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\r')) --e;
  // from_chars does not accept a leading plus itself.
  if (b < e && *b == '+') ++b;
  int v = 0;
  auto [p, ec] = std::from_chars(b, e, v);
  // The number must use up the whole text: "12x" stops at the x and gives 0, as does a value
  // beyond the int range.
  bool good = ec == std::errc() && p == e && b != e;
  if (ok) *ok = good;
  return good ? v : 0;
}

float ParseFloat(const std::string& s, bool* ok) {
  const char* b = s.data();
  const char* e = s.data() + s.size();
  while (b < e && (*b == ' ' || *b == '\t')) ++b;
  while (e > b && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\r')) --e;
  if (b < e && *b == '+') ++b;
  float v = 0;
  auto [p, ec] = std::from_chars(b, e, v);
  bool good = ec == std::errc() && p == e && b != e;
  if (ok) *ok = good;
  return good ? v : 0.f;
}

std::string FloatText(float v) {
  char buf[64];
  // Without a precision argument, to_chars picks the shortest text that reads back exactly.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "0";
  return std::string(buf, p);
}

}  // namespace numeric
