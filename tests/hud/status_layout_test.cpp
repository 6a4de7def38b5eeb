// The status bar of game.json at the three phone shapes, showing the widest
// values it can hold: nothing leaves the canvas, every counter fits its label,
// and the karma bar's cells fall on its 10-unit grid inside the frame.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "hud/stat_game_controller.h"
#include "platform/game.h"
#include "platform/layout_check.h"
#include "platform/platform_components.h"
#include "platform/scene_loader.h"
#include "platform/widgets.h"

namespace {

// The "Status" subtree of the game screen, on its own under the root.
std::string StatusScene() {
  std::ifstream in(std::string(BURGER_ASSET_OUT) + "/scene/game.json");
  std::stringstream ss;
  ss << in.rdbuf();
  nlohmann::json game = nlohmann::json::parse(ss.str(), nullptr, true, true);
  for (auto& screen : game["objects"])
    for (auto& o : screen["children"])
      if (o.value("name", "") == "Status") return nlohmann::json{{"objects", {o}}}.dump();
  return "{}";
}

TEST(StatusBar, FitsEveryPhoneShapeWithItsWidestValues) {
  Game game(GameOptions{.assets = BURGER_ASSET_OUT});
  game.Svc().log.SetEcho(false);
  RegisterPlatformComponents(game.Svc().registry);
  ASSERT_TRUE(game.Svc().fonts.Load(game.Svc().resources, &game.Svc().log));
  SceneLoadResult r = LoadSceneText(game.GetScene(), game.Svc().registry, nullptr, StatusScene(),
                                    "scene/game.json");
  ASSERT_TRUE(r.ok) << r.error;
  Scene& s = game.GetScene();
  struct Widest {
    const char* label;
    const char* value;
  } widest[] = {{"TextG", "99999999"}, {"TextSus", "100"}, {"TextLv", "15"}, {"TextDays", "30"}};
  for (const Widest& w : widest) {
    GameObject* o = s.Find(w.label);
    ASSERT_TRUE(o && o->Get<Text>()) << w.label;
    o->Get<Text>()->Value = w.value;
  }
  s.Find("BarSus")->Rect.Size.x = StatGameController::kSusBarWidth;
  s.Find("BarExp")->Rect.Size.x = StatGameController::kExpBarWidth;
  for (Vec2 canvas : {Vec2{720, 1280}, Vec2{720, 1560}, Vec2{960, 1280}}) {
    for (const LayoutProblem& p : CheckLayout(game, canvas))
      ADD_FAILURE() << canvas.x << "x" << canvas.y << ": " << p.path << ": " << p.what;
  }

  // 31 cell marks, one at the right end of every cell but the last.
  const Bounds bar = s.Find("BarSus")->WorldRect();
  const float left = bar.center.x - bar.size.x / 2;
  for (int k = 1; k <= 31; ++k) {
    GameObject* mark = s.Find("BarSusCell" + std::to_string(k));
    ASSERT_NE(mark, nullptr) << k;
    Bounds m = mark->WorldRect();
    EXPECT_NEAR(m.center.x + m.size.x / 2, left + 10 * static_cast<float>(k), 1e-3) << k;
    EXPECT_NEAR(m.size.y, bar.size.y, 1e-3) << k;
  }
  EXPECT_EQ(s.Find("BarSusCell32"), nullptr);
}

}  // namespace
