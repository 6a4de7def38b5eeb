#pragma once
// Generation-checked handle to a scene object. A destroyed object's slot gets a
// new generation, so an old handle resolves to nothing instead of dangling.
#include <cstdint>

struct ObjectHandle {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  bool IsNull() const { return index == UINT32_MAX; }
  friend bool operator==(ObjectHandle, ObjectHandle) = default;
};
