#pragma once
// Conversions between HTML colour strings and colours. Tables write "#rrggbb";
// the game writes "#RRGGBBAA" (uppercase, alpha last). "None" and "" are not
// colours. Stateless: every operation is static, the component only marks the
// controller object that carries it.
#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/math.h"

class ColorGetter : public ComponentT<ColorGetter> {
 public:
  static constexpr const char* kTypeName = "ColorGetter";

  static bool IsColor(const std::string& htmlString);
  // Transparent black (0, 0, 0, 0) when the string does not parse.
  static Color ToColor(const std::string& htmlString);
  // Eight uppercase hex digits, red, green, blue, alpha, without "#": each
  // channel x 255, halves to even, clamped to 0..255.
  static std::string ToColorString(Color Col);
  static Color ToColorOrDefault(const std::string& htmlString, Color defaultValue);
  static std::optional<Color> ToColorOrNull(const std::string& htmlString);
};
