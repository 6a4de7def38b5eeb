// JSON values of a scene file read as the engine's types, and quoted in messages.
#include <cfloat>
#include <climits>
#include <cmath>

#include "platform/scene_loader_impl.h"

namespace scene_load {

// Text of up to 60 bytes is kept whole. Longer text is cut to 60 bytes plus three dots, so the
// result is at most 65 bytes with its quotes.
std::string Quote(std::string_view s) {
  constexpr size_t kMax = 60;
  std::string out = "\"";
  out += s.size() > kMax ? std::string(s.substr(0, kMax)) + "..." : std::string(s);
  return out + "\"";
}

// Arrays and objects are only named, which keeps a message short whatever they hold.
std::string Describe(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return j.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return j.dump();
    case json::value_t::string:
      return Quote(j.get_ref<const std::string&>());
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    default:
      return "a value";
  }
}

// Booleans and numeric strings are refused. A non-finite number has already reached out when this
// returns false, so use out only on true.
bool ToDouble(const json& j, double& out) {
  if (!j.is_number()) return false;
  out = j.get<double>();
  return std::isfinite(out);
}

bool ToFloat(const json& j, float& out) {
  double d;
  // The range is tested as a double because narrowing a value beyond float's range is undefined;
  // 1e39 fails here.
  if (!ToDouble(j, d) || std::fabs(d) > FLT_MAX) return false;
  out = static_cast<float>(d);
  return true;
}

bool ToInt(const json& j, int& out) {
  // This test comes first because is_number_integer also accepts unsigned values:
  // 18446744073709551615 read as int64_t would become -1 and pass.
  if (j.is_number_unsigned()) {
    auto u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT_MAX)) return false;
    out = static_cast<int>(u);
    return true;
  }
  if (j.is_number_integer()) {
    auto v = j.get<int64_t>();
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
  }
  double d;
  // Whole floats count as integers: 3.0 gives 3, while 3.5 fails.
  if (!ToDouble(j, d) || d != std::trunc(d) || d < INT_MIN || d > INT_MAX) return false;
  out = static_cast<int>(d);
  return true;
}

bool ToColor(const json& j, Color& out) {
  if (j.is_string()) {
    const std::optional<Color> c = Color::FromHtml(j.get_ref<const std::string&>());
    if (c) out = *c;
    return c.has_value();
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha stays 1 when only three numbers are given. Gathering them here leaves out untouched if
    // a later element fails.
    float v[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < j.size(); ++k)
      if (!ToFloat(j[k], v[k])) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  return false;
}

bool ToVec2(const json& j, Vec2& out) {
  if (!j.is_array() || j.size() != 2) return false;
  Vec2 v;
  if (!ToFloat(j[0], v.x) || !ToFloat(j[1], v.y)) return false;
  out = v;
  return true;
}

bool ToVec3(const json& j, Vec3& out, float z) {
  if (!j.is_array() || (j.size() != 2 && j.size() != 3)) return false;
  // The caller's z fills in for a missing third element: [4, 5] with z 2 gives (4, 5, 2).
  Vec3 v{0, 0, z};
  if (!ToFloat(j[0], v.x) || !ToFloat(j[1], v.y)) return false;
  if (j.size() == 3 && !ToFloat(j[2], v.z)) return false;
  out = v;
  return true;
}

bool ToString(const json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}

}  // namespace scene_load
