/*
 * Resets, looks up and reflects the shared run state. The reset clears money, karma, slots and
 * offers but leaves the day, level, experience, tables and customer pools as they were, so a
 * starting run has to set its own values after it.
 */
#include "data/stat_game.h"

void StatGame::ResetForRunStart() {
  StatG = 0;
  StatSus = 0;
  // EmptyHand gives the name "" and not "None", so IsNone() is false for the four hand slots after
  // a reset, while it is true for Item5 and Item6.
  Item1 = ItemRecord::EmptyHand();
  Item2 = ItemRecord::EmptyHand();
  Item3 = ItemRecord::EmptyHand();
  Item4 = ItemRecord::EmptyHand();
  Item5 = ItemRecord::None();
  Item6 = ItemRecord::None();
  MarketItem1 = ItemRecord::None();
  MarketItem2 = ItemRecord::None();
  UseItemData = ItemRecord::None();
  MarketCost1 = MarketCost2 = 0;
  PoliceCost1 = PoliceReturn1 = PoliceCost2 = PoliceReturn2 = 0;
  ChurchReturn1 = ChurchReturn2 = 0;
  HomeReturn1 = HomeReturn2 = 0;
  ModifyG = ModifySus = 0;
  UseItemNum = 0;
}

// The pointer leads into this object, so writing through it changes the run state directly.
// Callers must handle nullptr for numbers such as 0 or 7.
ItemRecord* StatGame::Slot(int n) {
  switch (n) {
    case 1:
      return &Item1;
    case 2:
      return &Item2;
    case 3:
      return &Item3;
    case 4:
      return &Item4;
    case 5:
      return &Item5;
    case 6:
      return &Item6;
    default:
      return nullptr;
  }
}

void StatGame::Reflect(Reflector& r) {
  REFLECT(r, StatG);
  REFLECT(r, StatSus);
  REFLECT(r, StatDays);
  REFLECT(r, StatLv);
  REFLECT(r, StatExp);
  r.Field("Item1", Item1.Span());
  r.Field("Item2", Item2.Span());
  r.Field("Item3", Item3.Span());
  r.Field("Item4", Item4.Span());
  r.Field("Item5", Item5.Span());
  r.Field("Item6", Item6.Span());
  // The table grids and rarity pools are not settings and are too large to dump.
  REFLECT(r, DisposeItemID);
  REFLECT(r, UseItemNum);
  r.Field("UseItemData", UseItemData.Span());
  REFLECT(r, ResultGetG);
  REFLECT(r, ResultGetExp);
  REFLECT(r, ResultGetSus);
  REFLECT(r, ModifyG);
  REFLECT(r, ModifySus);
  REFLECT(r, PoliceCost1);
  REFLECT(r, PoliceReturn1);
  REFLECT(r, PoliceCost2);
  REFLECT(r, PoliceReturn2);
  REFLECT(r, ChurchReturn1);
  REFLECT(r, ChurchReturn2);
  REFLECT(r, HomeReturn1);
  REFLECT(r, HomeReturn2);
  r.Field("MarketItem1", MarketItem1.Span());
  r.Field("MarketItem2", MarketItem2.Span());
  REFLECT(r, MarketCost1);
  REFLECT(r, MarketCost2);
  REFLECT(r, FlagGlowCustomer);
  REFLECT(r, MaxDays);
  REFLECT(r, Wairo);
  REFLECT(r, EventSystem);
}
