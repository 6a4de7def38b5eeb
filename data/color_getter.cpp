#include "data/color_getter.h"

#include <algorithm>

#include "platform/numeric.h"

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> ColorGetter::ToColorOrNull(const std::string& s) {
  if (s.size() != 7 && s.size() != 9) return std::nullopt;
  if (s[0] != '#') return std::nullopt;
  float ch[4] = {0, 0, 0, 1};
  int pairs = static_cast<int>(s.size() - 1) / 2;
  for (int i = 0; i < pairs; ++i) {
    int hi = HexDigit(s[static_cast<size_t>(1 + 2 * i)]);
    int lo = HexDigit(s[static_cast<size_t>(2 + 2 * i)]);
    if (hi < 0 || lo < 0) return std::nullopt;
    ch[i] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  return Color{ch[0], ch[1], ch[2], ch[3]};
}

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
    int n = std::isfinite(scaled) ? numeric::RoundToInt(std::clamp(scaled, -1.0, 256.0)) : 0;
    n = std::clamp(n, 0, 255);
    out += kHex[n >> 4];
    out += kHex[n & 15];
  }
  return out;
}
