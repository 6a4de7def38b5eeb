#pragma once
// Small interfaces through which controllers of different folders call one
// another through the scene, without knowing each other's classes. The
// components that own the behaviour implement them; callers hold a reference
// to the object that carries them, bound when the scene loads ("StatPlayer" for
// the player records, "Script" for the controllers), and ask it with LinkOn.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/scene.h"

// Column indices of the customer table, found once by the customer pools'
// header scan and handed to the level rules and the player records.
struct CustomerColumns {
  int LowId = 0, LowName = 0, LowImage = 0, LowPopLv = 0, LowDisLv = 0, LowRare = 0, LowHp = 0,
      LowCoreColor = 0, LowSaveSus = 0, LowDropG = 0, LowDropName = 0, LowDropImage = 0,
      LowDropPower = 0, LowDropSus = 0, LowMeatName = 0, LowMeatImage = 0, LowMeatPower = 0,
      LowMeatSus = 0, LowText = 0;
};

// Lists the nineteen column indices under their own names ("LowId" ...), for
// the components that carry them.
void ReflectCustomerColumns(Reflector& r, CustomerColumns& c);

// The player records (StatPlayer, on the object tagged "StatPlayer").
class PlayerRecordsLink {
 public:
  virtual ~PlayerRecordsLink() = default;
  // A fresh all-zero met-customer list sized from the customer table.
  virtual void MakeCustomerList() = 0;
  virtual void SetCustomerColumns(const CustomerColumns& columns) = 0;
  // The field customers of the last save or load: ids (0 = empty slot) and colours.
  virtual std::span<const int> SavedCustomerIds() const = 0;
  virtual std::span<const std::string> SavedCustomerColors() const = 0;
  // The met-customer list, indexed by customer id (1 = met).
  virtual std::vector<int>& CustomerListData() = 0;
};

// The status counters (StatGameController, on the object tagged "Script"):
// animated changes of money, karma and experience, and level and day steps.
class StatusLink {
 public:
  virtual ~StatusLink() = default;
  virtual void SusUp(float Count) = 0;
  virtual void GUp(int Count) = 0;
  virtual void ExpUp(int Count) = 0;
  virtual void LvUp(int Count) = 0;
  virtual void DaysUp(int Count) = 0;
};

// The label colours of the run (GameController, on the object named "Script"):
// the status counters and the library's money labels are drawn in them.
struct LabelPalette {
  Color SusGreen, ExpBlue, GYellow, GCopper, GSilver;
};
class PaletteLink {
 public:
  virtual ~PaletteLink() = default;
  virtual LabelPalette LabelColors() const = 0;
};

// The first component of `obj` that implements T.
template <class T>
T* LinkOn(GameObject* obj) {
  if (!obj) return nullptr;
  for (auto& c : obj->Components())
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}
