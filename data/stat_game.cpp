#include "data/stat_game.h"

void StatGame::ResetForRunStart() {
  StatG = 0;
  StatSus = 0;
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
  r.Field("StatG", StatG);
  r.Field("StatSus", StatSus);
  r.Field("StatDays", StatDays);
  r.Field("StatLv", StatLv);
  r.Field("StatExp", StatExp);
  r.Field("Item1", Item1.Span());
  r.Field("Item2", Item2.Span());
  r.Field("Item3", Item3.Span());
  r.Field("Item4", Item4.Span());
  r.Field("Item5", Item5.Span());
  r.Field("Item6", Item6.Span());
  // The table grids and rarity pools are not settings and are too large to dump.
  r.Field("DisposeItemID", DisposeItemID);
  r.Field("UseItemNum", UseItemNum);
  r.Field("UseItemData", UseItemData.Span());
  r.Field("ResultGetG", ResultGetG);
  r.Field("ResultGetExp", ResultGetExp);
  r.Field("ResultGetSus", ResultGetSus);
  r.Field("ModifyG", ModifyG);
  r.Field("ModifySus", ModifySus);
  r.Field("PoliceCost1", PoliceCost1);
  r.Field("PoliceReturn1", PoliceReturn1);
  r.Field("PoliceCost2", PoliceCost2);
  r.Field("PoliceReturn2", PoliceReturn2);
  r.Field("ChurchReturn1", ChurchReturn1);
  r.Field("ChurchReturn2", ChurchReturn2);
  r.Field("HomeReturn1", HomeReturn1);
  r.Field("HomeReturn2", HomeReturn2);
  r.Field("MarketItem1", MarketItem1.Span());
  r.Field("MarketItem2", MarketItem2.Span());
  r.Field("MarketCost1", MarketCost1);
  r.Field("MarketCost2", MarketCost2);
  r.Field("FlagGlowCustomer", FlagGlowCustomer);
  r.Field("MaxDays", MaxDays);
  r.Field("Wairo", Wairo);
  r.Ref("EventSystem", EventSystem);
}
