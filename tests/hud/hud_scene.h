#pragma once
// A small status screen for the status display's tests: the counters, the bars,
// the blessing marks, the tap blockers, the input switch and every ingredient
// panel, laid out like the game screen (the four hand slots keep their
// Mask/... paths), with the run state and the level rules on their objects.
// Frames are stepped by hand at 1/64 s, an exact binary step, so that a 0.05 s
// wait always lasts four frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/csv_grid.h"
#include "data/data_components.h"
#include "data/stat_game.h"
#include "design/design_components.h"
#include "design/lv_design_controller.h"
#include "hud/hud_components.h"
#include "hud/stat_game_controller.h"
#include "platform/game.h"
#include "platform/platform_components.h"
#include "platform/scene_loader.h"
#include "platform/widgets.h"

namespace hudtest {

// Counts how often its object was shown (the tap blockers).
class ShowCounter : public ComponentT<ShowCounter> {
 public:
  static constexpr const char* kTypeName = "ShowCounter";
  int shown = 0;
  void OnEnable() override { ++shown; }
};

inline constexpr float kDt = 1.f / 64.f;

// The scene's JSON text (built once, in hud_scene.cpp).
std::string HudSceneText();

// A three-level table for the level-up reload.
inline constexpr const char* kLevels =
    "Lv,NeedExp,CustomerNum,RateC,RateUC,RateR,RateSus,LvUpSus,CommonItemPower\n"
    "1,100,5,1,0,0,0,5,10\n"
    "2,200,7,1,0,0,0,6,12\n"
    "3,300,9,1,0,0,0,7,14\n";

class HudTest : public ::testing::Test {
 protected:
  HudTest() : game(GameOptions{}) {
    game.Svc().log.SetEcho(false);
    auto& reg = game.Svc().registry;
    RegisterPlatformComponents(reg);
    RegisterDataComponents(reg);
    RegisterDesignComponents(reg);
    RegisterHudComponents(reg);
    reg.Add<ShowCounter>();
    SceneLoadResult r =
        LoadSceneText(game.GetScene(), reg, nullptr, HudSceneText(), "scene/hud_test.json");
    EXPECT_TRUE(r.ok) << r.error;
    GameObject* c = game.GetScene().Find("Controller");
    hud = c ? c->Get<StatGameController>() : nullptr;
    run = game.GetScene().FindComponent<StatGame>();
    EXPECT_NE(hud, nullptr);
    EXPECT_NE(run, nullptr);
    run->StatLv = 1;
    run->LvDesignData = ParseCsvText(kLevels).grid;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) game.Frame(kDt);
  }
  GameObject& Obj(const std::string& name) {
    GameObject* o = game.GetScene().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? *o : game.GetScene().Inert();
  }
  Text& TextOf(const std::string& name) { return *Obj(name).Get<Text>(); }
  Image& ImageOf(const std::string& name) { return *Obj(name).Get<Image>(); }
  bool Shown(const std::string& name) { return Obj(name).ActiveSelf(); }
  int ShowCount(const std::string& name) { return Obj(name).Get<ShowCounter>()->shown; }
  float Width(const std::string& name) { return Obj(name).Rect.Size.x; }
  bool LogHas(const std::string& line) { return game.Svc().log.Contains(line); }

  // Steps frames until `done` holds (at most `limit`), recording `probe` after
  // the call that started the work and after every frame in which it changed.
  template <class T, class Probe, class Done>
  int Record(std::vector<T>& seen, Probe probe, Done done, int limit = 2000) {
    if (seen.empty() || probe() != seen.back()) seen.push_back(probe());
    int frames = 0;
    while (!done() && frames < limit) {
      Frames(1);
      ++frames;
      T v = probe();
      if (v != seen.back()) seen.push_back(v);
    }
    return frames;
  }

  Game game;
  StatGameController* hud = nullptr;
  StatGame* run = nullptr;
};

// The run controller's fixed colours (the hud reads them from it; the test
// scene has none, so it falls back to the same values).
inline constexpr Color kSusGreen = {1, 0.1764706f, 0.22745098f, 1};
inline constexpr Color kExpBlue = {0.09411765f, 1, 0.5882353f, 1};
inline constexpr Color kGYellow = {1, 0.8862745f, 0.5058824f, 1};

}  // namespace hudtest
