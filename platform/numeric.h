#pragma once
// The game's rounding rules: nearest with exact halves to the even neighbour,
// truncation toward zero, and explicit ceiling/floor where a rule says so.
#include <cmath>
#include <cstdint>
#include <string>

namespace numeric {

// Nearest integer, exact halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
inline double RoundHalfEven(double v) {
  double r = std::nearbyint(v);  // default FE_TONEAREST is ties-to-even
  return r;
}
// A whole double as an int: values beyond the int range stop at its ends and
// NaN gives 0, so a huge table or stored value cannot wrap money or karma round.
inline int SaturateToInt(double whole) {
  if (std::isnan(whole)) return 0;
  if (whole >= 2147483647.0) return 2147483647;
  if (whole <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(whole);
}
inline int RoundToInt(double v) { return SaturateToInt(RoundHalfEven(v)); }

// Conversion without rounding: toward zero.
inline int TruncToInt(double v) { return SaturateToInt(std::trunc(v)); }

inline int CeilToInt(double v) { return SaturateToInt(std::ceil(v)); }
inline int FloorToInt(double v) { return SaturateToInt(std::floor(v)); }

// Parses a whole decimal number; text that is not one gives 0 (and ok=false).
int ParseInt(const std::string& s, bool* ok = nullptr);
// Parses a decimal with "." as the point; text that is not one gives 0.
float ParseFloat(const std::string& s, bool* ok = nullptr);
// Shortest text of a float that reads back the same: 2 -> "2", 1.5 -> "1.5".
std::string FloatText(float v);

}  // namespace numeric
