/*
 * Reads HTML colour strings through Color::FromHtml and writes colours back as hex digits. The
 * other reading operations all rest on ToColorOrNull, so they agree on what is a colour.
 */
#include "data/color_getter.h"

#include <algorithm>

#include "platform/numeric.h"

std::optional<Color> ColorGetter::ToColorOrNull(const std::string& s) { return Color::FromHtml(s); }

bool ColorGetter::IsColor(const std::string& s) { return ToColorOrNull(s).has_value(); }

Color ColorGetter::ToColor(const std::string& s) { return ToColorOrDefault(s, Color::Clear()); }

Color ColorGetter::ToColorOrDefault(const std::string& s, Color defaultValue) {
  auto c = ToColorOrNull(s);
  return c ? *c : defaultValue;
}

std::string ColorGetter::ToColorString(Color c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (float v : {c.r, c.g, c.b, c.a}) {
    double scaled = static_cast<double>(v * 255.f);
    // NaN and infinities become 0, and the first clamp keeps huge values within an int before
    // rounding.
    int n = std::isfinite(scaled) ? numeric::RoundToInt(std::clamp(scaled, -1.0, 256.0)) : 0;
    n = std::clamp(n, 0, 255);
    // High four bits first: 200 is written "C8".
    out += kHex[n >> 4];
    out += kHex[n & 15];
  }
  return out;
}
