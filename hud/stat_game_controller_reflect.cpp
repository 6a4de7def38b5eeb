// Field reflection of the status display: settings and scene references.
#include "hud/stat_game_controller.h"

// The field's own name is its key in scene files and state dumps.
#define HUD_REF(f) r.Ref(#f, f)
// Both macros use a variable named r from the place of use, so they work only where a Reflector of
// that name is in scope. Renaming a member also renames its key, and scene files that use the old
// key must be changed with it.
#define HUD_FIELD(f) r.Field(#f, f)

// One list serves whatever Reflector is passed in. A member missing from it is not presented to
// the Reflector at all, so a new widget needs a line here as well as its declaration.
void StatGameController::Reflect(Reflector& r) {
  HUD_REF(Script);
  // The member has the same name as the global type, which is why the drawing code writes
  // ::StatGame for the type.
  HUD_REF(StatGame);
  HUD_REF(TapBlockSus);
  HUD_REF(TapBlockG);
  HUD_REF(TapBlockExp);
  HUD_REF(BarSus);
  HUD_REF(BarSusOb);
  HUD_REF(BarExp);
  HUD_REF(BarExpOb);
  HUD_REF(ObjectSus);
  HUD_REF(TextG);
  HUD_REF(TextLv);
  HUD_REF(TextDays);
  HUD_REF(TextSus);
  // Plain values go through Field, while references to scene objects go through Ref.
  HUD_FIELD(SusCol);
  HUD_FIELD(GCol);
  HUD_FIELD(ColorChangeSpan);
  HUD_FIELD(SusGlowFlag);
  HUD_REF(ModifyYaSus);
  HUD_REF(ModifyYaG);
  HUD_REF(Youbi);
  HUD_FIELD(SusGlowCount);
  HUD_REF(EventSystem);

  // Four keys to a slot, the same members that DrawItem4 passes to DrowItemAll.
  HUD_REF(Item4_1Image); HUD_REF(Item4_1Text); HUD_REF(Item4_1Power); HUD_REF(Item4_1Sus);
  HUD_REF(Item4_2Image); HUD_REF(Item4_2Text); HUD_REF(Item4_2Power); HUD_REF(Item4_2Sus);
  HUD_REF(Item4_3Image); HUD_REF(Item4_3Text); HUD_REF(Item4_3Power); HUD_REF(Item4_3Sus);
  HUD_REF(Item4_4Image); HUD_REF(Item4_4Text); HUD_REF(Item4_4Power); HUD_REF(Item4_4Sus);
  HUD_REF(Item6_1Image); HUD_REF(Item6_1Text); HUD_REF(Item6_1Power); HUD_REF(Item6_1Sus);
  HUD_REF(Item6_2Image); HUD_REF(Item6_2Text); HUD_REF(Item6_2Power); HUD_REF(Item6_2Sus);
  HUD_REF(Item6_3Image); HUD_REF(Item6_3Text); HUD_REF(Item6_3Power); HUD_REF(Item6_3Sus);
  HUD_REF(Item6_4Image); HUD_REF(Item6_4Text); HUD_REF(Item6_4Power); HUD_REF(Item6_4Sus);
  HUD_REF(Item6_5Image); HUD_REF(Item6_5Text); HUD_REF(Item6_5Power); HUD_REF(Item6_5Sus);
  HUD_REF(Item6_6Image); HUD_REF(Item6_6Text); HUD_REF(Item6_6Power); HUD_REF(Item6_6Sus);
  // No Text key for these slots, as DrawItemSelectItem4 draws them without a name.
  HUD_REF(SelectItemItem1Image); HUD_REF(SelectItemItem1Power); HUD_REF(SelectItemItem1Sus);
  HUD_REF(SelectItemItem2Image); HUD_REF(SelectItemItem2Power); HUD_REF(SelectItemItem2Sus);
  HUD_REF(SelectItemItem3Image); HUD_REF(SelectItemItem3Power); HUD_REF(SelectItemItem3Sus);
  HUD_REF(SelectItemItem4Image); HUD_REF(SelectItemItem4Power); HUD_REF(SelectItemItem4Sus);
  HUD_REF(DisPoseImage); HUD_REF(DisPoseText); HUD_REF(DisPosePower); HUD_REF(DisPoseSus);
  HUD_REF(GetImage); HUD_REF(GetText); HUD_REF(GetPower); HUD_REF(GetSus);
  // A market slot has a fifth widget, the cost, which DrawMarketItem fills itself.
  HUD_REF(MarketPict1); HUD_REF(MarketName1); HUD_REF(MarketPower1); HUD_REF(MarketSus1); HUD_REF(MarketCost1);
  HUD_REF(MarketPict2); HUD_REF(MarketName2); HUD_REF(MarketPower2); HUD_REF(MarketSus2); HUD_REF(MarketCost2);
}
