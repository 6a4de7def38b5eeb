// The selection controls forward their own object's tag to the selection step
// of the run controller on the object they name (Script).
#include "effects/select_button.h"

#include <gtest/gtest.h>

#include "design/stat_item.h"
#include "platform/game.h"
#include "platform/platform_components.h"
#include "platform/widgets.h"
#include "run/game_controller.h"

namespace {

struct SelectionGame {
  Game game{GameOptions{}};
  GameController* run = nullptr;
  GameObject* script = nullptr;
  GameObject* slot = nullptr;  // the first selection slot's picture
  SelectionGame() {
    game.Svc().log.SetEcho(false);
    RegisterPlatformComponents(game.Svc().registry);
    Scene& s = game.GetScene();
    script = &s.Create("Controller");
    run = &script->Add<GameController>();
    slot = &s.Create("SelectItemImage1");
    slot->Add<Image>();
    slot->Add<StatItem>();
    run->selection.SelectItemImage1 = ObjRef(slot);
    // The other pieces the selection touches (a scene binds them all).
    auto piece = [&](const char* name) {
      GameObject& o = s.Create(name);
      o.Add<Text>();
      s.AwakeTree(o);
      return ObjRef(&o);
    };
    run->screens.TapBlock = piece("TapBlock");
    run->selection.SelectItemImage1Base = piece("SelectItemImage1Base");
    run->selection.SelectItemName1 = piece("SelectItemName1");
    run->selection.SelectItemPower1 = piece("SelectItemPower1");
    run->selection.SelectItemSus1 = piece("SelectItemSus1");
    run->selection.SelectButtonOK = piece("SelectButtonOK");
    s.AwakeTree(*script);
    s.AwakeTree(*slot);
  }
  // An object with a selection control of its own.
  GameObject& Control(const char* name, const char* tag) {
    GameObject& o = game.GetScene().Create(name);
    o.Tag = tag;
    o.Add<Image>();
    auto& control = o.Add<SelectButton>();
    control.Self = ObjRef(&o);
    control.Script = ObjRef(script);
    game.GetScene().AwakeTree(o);
    return o;
  }
};

TEST(SelectButton, SendTagPicksItsOwnObjectAndUnSelectUndoesThePick) {
  SelectionGame g;
  // The box the pick draws round the offer; its control sends back "Box1".
  g.run->selection.SelectBoxPrefab = ObjRef(&g.Control("SelectBoxPrefab", ""));
  GameObject& offered = g.Control("Offered", "Item2");
  auto& item = offered.Add<StatItem>();
  item.Name = "ニク";
  item.Image = "NikuSyou";
  item.Power = 12;
  offered.Get<SelectButton>()->SendTag();
  // The run controller took the pick by the control's tag.
  EXPECT_EQ(g.slot->Tag, "Item2");
  EXPECT_EQ(g.slot->Get<StatItem>()->Name, "ニク");
  EXPECT_EQ(g.slot->Get<Image>()->Sprite, "Item/NikuSyou");

  GameObject* box = g.game.GetScene().FindWithTag("Box1");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Parent(), &offered);
  box->Get<SelectButton>()->UnSelect();
  EXPECT_EQ(g.game.GetScene().FindWithTag("Box1"), nullptr) << "the box of the first pick is gone";
  EXPECT_EQ(g.slot->Tag, "Untagged");
  EXPECT_EQ(g.slot->Get<StatItem>()->Name, "");
}

TEST(SelectButton, WithoutARunControllerItOnlyLogs) {
  Game game{GameOptions{}};
  game.Svc().log.SetEcho(false);
  GameObject& o = game.GetScene().Create("Lonely");
  o.Tag = "Item0";
  auto& b = o.Add<SelectButton>();
  b.Self = ObjRef(&o);
  game.GetScene().AwakeTree(o);
  b.SendTag();
  b.UnSelect();
  EXPECT_EQ(game.Svc().log.Count("SelectButton: no selection step on the object named Script"), 2u);
}

}  // namespace
