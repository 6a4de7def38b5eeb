#pragma once
// Sorts the customer table into the rarity pools of a level and builds customer
// objects for the game screen and the library.
#include <string>

#include "data/item_record.h"
#include "data/links.h"
#include "platform/component.h"
#include "platform/obj_ref.h"

class StatGame;

class CustomerController : public ComponentT<CustomerController>, public CustomerColumns {
 public:
  static constexpr const char* kTypeName = "CustomerController";
  // Customers appear above the field and fall in.
  static constexpr float kSpawnHalfWidth = 200;
  static constexpr float kSpawnHeight = 400;
  // The sideways push (f, -2) x p, p below 50000, is written in the units the
  // table's numbers were tuned for; this brings it to canvas units so that the
  // strongest push drifts a customer about a third of the field's width while it
  // falls (a template of mass 1 under the default gravity).
  static constexpr float kPushScale = 0.06f;

  ObjRef CustomerPrefab;
  ObjRef CustomerLibraryPrefab;
  ObjRef StatGame;
  ObjRef StatPlayer;
  ObjRef CustomerField;
  ObjRef LibraryField;
  int LowDataGetCount = 0;
  // The customer-table column indices LowId ... LowText come from CustomerColumns.
  int LowNumber = 0;

  // Rebuilds the four rarity pools for level NowLv (PopLv <= NowLv < DisLv).
  void GetCustomerData(int NowLv);
  CustomerColumns Columns() const;

  // Field 0 = the game screen (tinted, pushed), 1 = the library.
  GameObject* MakeCustomer(int Id, const std::string& Name, const std::string& Image, int Hp,
                           const std::string& CoreColor, const std::string& Color, int DropG,
                           const ItemRecord& DropItem, const ItemRecord& DropMeat, int SaveSus,
                           const std::string& Rarerity, int LvAppear, int LvDisAppear, int Field);

  void Reflect(Reflector& r) override;

 private:
  ::StatGame* Run();
};
