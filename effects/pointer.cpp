/*
 * Sets the point filter on the bound labels once, at start, and reflects the label array under
 * numbered names.
 */
#include "effects/pointer.h"

#include <string>

#include "platform/game_object.h"
#include "platform/widgets.h"

namespace {
// Field names for reflection, made once: "NeedPointText1" ...
const std::array<std::string, Pointer::kLabels>& FieldNames() {
  // Static, so the strings are built on the first call and the pointers from c_str stay valid
  // afterwards.
  static const std::array<std::string, Pointer::kLabels> names = [] {
    std::array<std::string, Pointer::kLabels> n;
    for (int i = 0; i < Pointer::kLabels; ++i)
      n[static_cast<size_t>(i)] = "NeedPointText" + std::to_string(i + 1);
    return n;
  }();
  return names;
}
}  // namespace

void Pointer::Point(Text* label) {
  // A slot that yields no Text arrives here as null.
  if (label) label->PointFilter = true;
}

void Pointer::Start() {
  for (const ObjRef& r : NeedPointText) Point(r.As<Text>());
}

void Pointer::Reflect(Reflector& r) {
  const auto& names = FieldNames();
  for (size_t i = 0; i < NeedPointText.size(); ++i)
    r.OptionalRef(names[i].c_str(), NeedPointText[i]);
}
