#pragma once
// Walking UTF-8 text one character at a time, as the typed-out lines do.
#include <algorithm>
#include <cstddef>
#include <string_view>

// The length in bytes of the character that begins at s[i], by its lead byte;
// a broken byte counts as one, and a character cut off at the end as what is left.
inline size_t Utf8CharLength(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  const size_t n = c < 0x80           ? 1
                   : (c >> 5) == 0x6  ? 2
                   : (c >> 4) == 0xE  ? 3
                   : (c >> 3) == 0x1E ? 4
                                      : 1;
  return std::min(n, s.size() - i);
}
