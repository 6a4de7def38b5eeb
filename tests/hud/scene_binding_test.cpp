// The status display on the real main scene: every field bound to its object,
// with the entry main.json ships.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "hud/stat_game_controller.h"
#include "platform/game.h"
#include "platform/platform_components.h"
#include "platform/scene_loader.h"
#include "platform/widgets.h"
#include "run/register.h"

namespace {

// Loads the real main scene with the game's components registered, finds the status controller
// through the Script tag and compares its object references with the objects at known paths.
// Registration comes before loading because the loader is handed that registry to create
// components from. ASSERT is used wherever a later line dereferences the result, EXPECT for the
// bindings, so that one run reports each wrong field. The last part resizes the karma bar and
// measures it against its frame in world coordinates.
TEST(HudOnTheMainScene, EveryFieldBindsToItsObject) {
  Game game(GameOptions{.assets = BURGER_ASSET_OUT});
  game.Svc().log.SetEcho(false);
  auto& reg = game.Svc().registry;
  RegisterPlatformComponents(reg);
  RegisterGameComponents(reg);
  game.Svc().resources.LoadSpriteManifest();
  SceneLoadResult r = LoadSceneFile(game.GetScene(), reg, game.Svc().resources, "scene/main.json");
  ASSERT_TRUE(r.ok) << r.error;
  Scene& s = game.GetScene();
  GameObject* script = s.FindWithTag("Script");
  ASSERT_NE(script, nullptr);
  StatGameController* hud = script->Get<StatGameController>();
  ASSERT_NE(hud, nullptr);

  // A sample from each group of widgets; the entries refer to the controller's own fields, so the
  // scene must stay alive while they are used.
  struct Bound {
    const char* field;
    const ObjRef& ref;
    const char* path;  // the object it must be bound to
  } bound[] = {
      {"StatGame", hud->StatGame, "StatGame"},
      {"EventSystem", hud->EventSystem, "EventSystem"},
      {"TapBlockG", hud->TapBlockG, "TapBlockG"},
      {"BarSus", hud->BarSus, "Status/BarSusOb/BarSus"},
      {"BarExp", hud->BarExp, "Status/BarExpOb/BarExp"},
      {"TextG", hud->TextG, "Status/TextG"},
      {"Youbi", hud->Youbi, "Status/Youbi"},
      {"Item4_3Power", hud->Item4_3Power, "Button4Items3/Mask/Power"},
      {"Item6_5Sus", hud->Item6_5Sus, "Button6Items5/Item6_5Sus"},
      {"SelectItemItem2Image", hud->SelectItemItem2Image, "HandSlot2/SelectItemItem2Image"},
      {"DisPoseText", hud->DisPoseText, "PopupDisposeItem/DisPoseText"},
      {"GetSus", hud->GetSus, "PopupGetItem/GetSus"},
      {"MarketCost2", hud->MarketCost2, "ActButtonMarket2/MarketCost2"},
  };
  EXPECT_EQ(hud->Script.Get(), script);
  for (const Bound& b : bound) EXPECT_EQ(b.ref.Get(), s.Find(b.path)) << b.field;
  // Beyond pointing at the right object, a reference must yield the widget type the display draws
  // with.
  EXPECT_TRUE(hud->TextSus.As<Text>() && hud->MarketName1.As<Text>() &&
              hud->Item4_1Text.As<Text>());
  EXPECT_TRUE(hud->BarSus.As<Shadow>() && hud->ObjectSus.As<Image>() &&
              hud->Item4_1Image.As<Image>());
  EXPECT_FLOAT_EQ(hud->ColorChangeSpan, 0.5f);

  // A full karma bar fills its frame exactly, from the left end.
  GameObject* bar = hud->BarSus.Get();
  // The width has to be set before WorldRect is read. The edges are centre plus or minus half the
  // width, so a full width of 320 runs from -160 to +160 about the frame's centre.
  bar->Rect.Size.x = StatGameController::kSusBarWidth;
  Bounds fill = bar->WorldRect(), frame = bar->Parent()->WorldRect();
  EXPECT_NEAR(fill.center.x - fill.size.x / 2, frame.center.x - 160, 1e-3);
  EXPECT_NEAR(fill.center.x + fill.size.x / 2, frame.center.x + 160, 1e-3);
  // 20 less than the frame leaves 10 above and below when the bar is centred, as with 70 in 90 in
  // the small test scene.
  EXPECT_NEAR(fill.size.y, frame.size.y - 20, 1e-3) << "inside the frame's border";
}

}  // namespace
