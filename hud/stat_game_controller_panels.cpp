// The ingredient panels: every slot of every panel is drawn by DrowItemAll from
// one ingredient record; the other operations only pick the record and widgets.
#include <string>

#include "data/color_getter.h"
#include "data/stat_game.h"
#include "hud/stat_game_controller.h"
#include "platform/code_assets.h"
#include "platform/game_object.h"
#include "platform/services.h"
#include "platform/widgets.h"

namespace {
// An empty slot's record names the picture "None"; a blank name is one space.
const CodePictures kEmptySlotPicture("Item/", {"None"});
// Declares the space for the content check. DrowItemAll writes its own " " literals rather than
// reading this object, so a different blank has to be changed in both places.
const CodeCharacters kBlank(" ");

// Label and Picture turn a scene reference into a typed widget pointer. The drawing code tests the
// result before writing through it, so a slot can be drawn with some of its widgets absent.
Text* Label(const ObjRef& r) { return r.As<Text>(); }
Image* Picture(const ObjRef& r) { return r.As<Image>(); }
}  // namespace

// Every widget is optional: a null pointer skips that part and the rest is still drawn. Colours
// and values are both rewritten on each call, so nothing of the slot's previous item stays behind
// in the widgets passed.
void StatGameController::DrowItemAll(const ItemRecord& UseItem, Text* UsePower, Text* UseSus,
                                     Text* UseName, Image* UseImage) {
  if (UsePower) UsePower->Col = Color::White();
  if (UseSus) UseSus->Col = Colors().SusGreen;
  if (UseName) UseName->Col = Color::White();

  const std::string sprite = "Item/" + UseItem.Picture();  // an empty slot shows "Item/None"
  // "None" is the record's mark for an empty field, so it is replaced by a blank and never shown
  // as a word.
  if (UseName) UseName->Value = UseItem.Name() == "None" ? " " : UseItem.Name();
  // An empty slot is opaque black; a colour that does not parse (a customer's
  // drop before it became an object has "") is transparent black.
  const Color col = ColorGetter::ToColor(UseItem.Col() == "None" ? "#000000" : UseItem.Col());
  // Only "None" is blanked here: a power of "0" is shown as "0", unlike the Sus value below.
  if (UsePower) UsePower->Value = UseItem.Power() == "None" ? " " : UseItem.Power();
  if (UseImage) {
    UseImage->Sprite = sprite;
    UseImage->Col = col;
  }
  // The two tests are joined before the ?: is applied, so "None" and "0" both give a blank, while
  // "5" is shown as "5". The comparison is on text, not on a number.
  if (UseSus) UseSus->Value = UseItem.Sus() == "None" || UseItem.Sus() == "0" ? " " : UseItem.Sus();
}

// Shows the first four item records of the run; Item5 and Item6 have no widgets in this panel.
void StatGameController::DrawItem4() {
  const ::StatGame& run = Run();
  DrowItemAll(run.Item1, Label(Item4_1Power), Label(Item4_1Sus), Label(Item4_1Text),
              Picture(Item4_1Image));
  DrowItemAll(run.Item2, Label(Item4_2Power), Label(Item4_2Sus), Label(Item4_2Text),
              Picture(Item4_2Image));
  DrowItemAll(run.Item3, Label(Item4_3Power), Label(Item4_3Sus), Label(Item4_3Text),
              Picture(Item4_3Image));
  DrowItemAll(run.Item4, Label(Item4_4Power), Label(Item4_4Sus), Label(Item4_4Text),
              Picture(Item4_4Image));
}

// Reads the same Item1 to Item4 records as DrawItem4 but writes to its own widgets, so a change to
// a record needs a redraw of whichever panel is showing it.
void StatGameController::DrawItem6() {
  const ::StatGame& run = Run();
  DrowItemAll(run.Item1, Label(Item6_1Power), Label(Item6_1Sus), Label(Item6_1Text),
              Picture(Item6_1Image));
  DrowItemAll(run.Item2, Label(Item6_2Power), Label(Item6_2Sus), Label(Item6_2Text),
              Picture(Item6_2Image));
  DrowItemAll(run.Item3, Label(Item6_3Power), Label(Item6_3Sus), Label(Item6_3Text),
              Picture(Item6_3Image));
  DrowItemAll(run.Item4, Label(Item6_4Power), Label(Item6_4Sus), Label(Item6_4Text),
              Picture(Item6_4Image));
  DrowItemAll(run.Item5, Label(Item6_5Power), Label(Item6_5Sus), Label(Item6_5Text),
              Picture(Item6_5Image));
  DrowItemAll(run.Item6, Label(Item6_6Power), Label(Item6_6Sus), Label(Item6_6Text),
              Picture(Item6_6Image));
}

// This panel has no name labels, hence the nullptr for the name in each call.
void StatGameController::DrawItemSelectItem4() {
  const ::StatGame& run = Run();
  DrowItemAll(run.Item1, Label(SelectItemItem1Power), Label(SelectItemItem1Sus), nullptr,
              Picture(SelectItemItem1Image));
  DrowItemAll(run.Item2, Label(SelectItemItem2Power), Label(SelectItemItem2Sus), nullptr,
              Picture(SelectItemItem2Image));
  DrowItemAll(run.Item3, Label(SelectItemItem3Power), Label(SelectItemItem3Sus), nullptr,
              Picture(SelectItemItem3Image));
  DrowItemAll(run.Item4, Label(SelectItemItem4Power), Label(SelectItemItem4Sus), nullptr,
              Picture(SelectItemItem4Image));
}

// The record comes from the caller, not from the run's item slots, so it can be an item that is in
// none of them.
void StatGameController::DrawDisposeItem(const ItemRecord& DisposeItem) {
  DrowItemAll(DisposeItem, Label(DisPosePower), Label(DisPoseSus), Label(DisPoseText),
              Picture(DisPoseImage));
}

void StatGameController::DrawGetItem(const ItemRecord& GetItem) {
  DrowItemAll(GetItem, Label(GetPower), Label(GetSus), Label(GetText), Picture(GetImage));
}

// waku picks one of two market slots, 0 for the widgets ending in 1 and 1 for those ending in 2.
// The other slot keeps its item and cost, so filling both takes two calls.
void StatGameController::DrawMarketItem(const ItemRecord& MarketItem, int cost, int waku) {
  // Checked before any widget is touched: a waku of 2 or -1 is logged and leaves the display as it
  // was.
  if (waku != 0 && waku != 1) {
    Svc().log.Write("闇市の商品の枠番号が変です waku=" + std::to_string(waku));
    return;
  }
  const Color yellow = Colors().GYellow;
  if (Text* t = Label(waku == 0 ? MarketCost1 : MarketCost2)) t->Value = std::to_string(cost);
  // Both cost labels are coloured whichever slot is drawn. DrowItemAll knows nothing of costs, so
  // their colour has to be set here.
  if (Text* t = Label(MarketCost1)) t->Col = yellow;
  if (Text* t = Label(MarketCost2)) t->Col = yellow;
  if (waku == 0)
    DrowItemAll(MarketItem, Label(MarketPower1), Label(MarketSus1), Label(MarketName1),
                Picture(MarketPict1));
  else
    DrowItemAll(MarketItem, Label(MarketPower2), Label(MarketSus2), Label(MarketName2),
                Picture(MarketPict2));
}
