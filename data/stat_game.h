#pragma once
// The run state: the one record of the current run, shared by every controller.
// No behaviour of its own beyond its defaults and the reset every run start makes.
#include <string>

#include "data/csv_grid.h"
#include "data/item_record.h"
#include "platform/component.h"
#include "platform/obj_ref.h"

class StatGame : public ComponentT<StatGame> {
 public:
  static constexpr const char* kTypeName = "StatGame";

  int StatG = 0;                          // money
  float StatSus = 0;                      // karma, 0 to 100; the run ends at 100 or more
  int StatDays = 0;                       // day counter; weekday = StatDays % 7, 0 = Sunday
  int StatLv = 0;                         // level 1..15, also the level-design row in force
  int StatExp = 0;                        // percent of the level's need
  ItemRecord Item1, Item2, Item3, Item4;  // hand
  ItemRecord Item5, Item6;                // new ingredients waiting for a disposal
  CsvGrid LvDesignData, CustomerAllData, StoryData, EndHintData;
  // Customer rows allowed at the current level, one pool per rarity.
  CsvGrid CustmerC = CsvGrid::NonePool(), CustmerUC = CsvGrid::NonePool(),
          CustmerR = CsvGrid::NonePool(), CustmerSus = CsvGrid::NonePool();
  int DisposeItemID = 0;
  int UseItemNum = 0;
  // Nothing is being served until a run starts.
  ItemRecord UseItemData = ItemRecord::None();
  int ResultGetG = 0;
  int ResultGetExp = 0;
  float ResultGetSus = 0;
  int ModifyG = 0;
  int ModifySus = 0;
  int PoliceCost1 = 0, PoliceReturn1 = 0, PoliceCost2 = 0, PoliceReturn2 = 0;
  int ChurchReturn1 = 0, ChurchReturn2 = 0;
  int HomeReturn1 = 0, HomeReturn2 = 0;
  ItemRecord MarketItem1, MarketItem2;
  int MarketCost1 = 0, MarketCost2 = 0;
  int FlagGlowCustomer = 0;
  int MaxDays = 30;
  int Wairo = 5000000;
  ObjRef EventSystem;

  // What every run start (new or resumed) sets before the run's own values:
  // money and karma 0, an empty hand, empty waiting and market slots, no Sunday
  // offers or blessings, nothing being served.
  void ResetForRunStart();

  ItemRecord* Slot(int n);  // Item1..Item6 by number; nullptr outside 1..6

  void Reflect(Reflector& r) override;
};
