#pragma once
// A small status screen for the status display's tests: the counters, the bars,
// the blessing marks, the tap blockers, the input switch and every ingredient
// panel, laid out like the game screen (the four hand slots keep their
// Mask/... paths), with the run state and the level rules on their objects.
// Frames are stepped by hand at 1/64 s, an exact binary step, so that a 0.05 s
// wait always lasts four frames.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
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

inline nlohmann::json Label(const std::string& name) {
  return {{"name", name}, {"text", {{"value", "x"}, {"size", 32}}}};
}
inline nlohmann::json Picture(const std::string& name) {
  return {{"name", name}, {"image", {{"sprite", "Item/None"}}}};
}

inline std::string HudSceneText() {
  using nlohmann::json;
  json objects = json::array();
  objects.push_back({{"name", "EventSystem"}, {"eventSystem", json::object()}});
  for (const char* b : {"TapBlockSus", "TapBlockG", "TapBlockExp"})
    objects.push_back({{"name", b},
                       {"active", false},
                       {"rect", {{"size", {2000, 3000}}}},
                       {"image", {{"color", "#00000000"}, {"catchTaps", true}}},
                       {"components", json::array({json{{"type", "ShowCounter"}}})}});
  objects.push_back({{"name", "StatGame"}, {"components", json::array({json{{"type", "StatGame"}}})}});
  objects.push_back({{"name", "StatPlayer"}, {"tag", "StatPlayer"}});

  json status = {{"name", "Status"}, {"children", json::array()}};
  auto& sc = status["children"];
  for (const char* t : {"TextG", "TextLv", "TextDays", "TextSus"}) sc.push_back(Label(t));
  sc.push_back({{"name", "ObjectSus"}, {"image", {{"sprite", "UI/icon_sus"}}}});
  sc.push_back({{"name", "BarSusOb"},
                {"rect", {{"size", {340, 90}}}},
                {"image", {{"sprite", "UI/bar_frame"}}},
                {"children",
                 json::array({json{{"name", "BarSus"},
                                   {"rect", {{"pos", {-160, 0}}, {"size", {0, 70}}, {"pivot", {0, 0.5}}}},
                                   {"image", {{"sprite", "UI/bar_fill"}, {"color", "#ff2d3a"}}},
                                   {"shadow", {{"enabled", false}, {"color", "#ff2d3a00"}, {"offset", {0, 0}},
                                               {"spread", 5}}}}})}});
  sc.push_back({{"name", "BarExpOb"},
                {"image", {{"color", "#222034"}}},
                {"children",
                 json::array({json{{"name", "BarExp"},
                                   {"rect", {{"pos", {-360, 0}}, {"size", {0, 25}}, {"pivot", {0, 0.5}}}},
                                   {"image", {{"sprite", "UI/bar_fill"}, {"color", "#808080"}}}}})}});
  sc.push_back({{"name", "ModifyYaG"}, {"active", false}, {"image", {{"sprite", "UI/mark_g"}}}});
  sc.push_back({{"name", "ModifyYaSus"}, {"active", false}, {"image", {{"sprite", "UI/mark_sus"}}}});
  sc.push_back({{"name", "Youbi"}, {"image", {{"sprite", "Stat/you_mon"}}}});
  objects.push_back(status);

  json hud = {{"type", "StatGameController"}, {"Script", "Controller"}};
  json panels = {{"name", "Panels"}, {"children", json::array()}};
  auto& pc = panels["children"];
  for (int k = 1; k <= 4; ++k) {
    std::string b = "Button4Items" + std::to_string(k);
    json mask = {{"name", "Mask"},
                 {"children", json::array({Picture("ItemImage"), Label("Text"), Label("Power"), Label("Sus")})}};
    pc.push_back({{"name", b}, {"children", json::array({mask})}});
    std::string f = "Item4_" + std::to_string(k);
    hud[f + "Image"] = b + "/Mask/ItemImage";
    hud[f + "Text"] = b + "/Mask/Text";
    hud[f + "Power"] = b + "/Mask/Power";
    hud[f + "Sus"] = b + "/Mask/Sus";
  }
  for (int k = 1; k <= 6; ++k) {
    std::string f = "Item6_" + std::to_string(k);
    pc.push_back(Picture(f + "Image"));
    for (const char* part : {"Text", "Power", "Sus"}) pc.push_back(Label(f + part));
  }
  for (int k = 1; k <= 4; ++k) {
    std::string f = "SelectItemItem" + std::to_string(k);
    pc.push_back(Picture(f + "Image"));
    pc.push_back(Label(f + "Power"));
    pc.push_back(Label(f + "Sus"));
  }
  for (const char* f : {"DisPose", "Get"}) {
    pc.push_back(Picture(std::string(f) + "Image"));
    for (const char* part : {"Text", "Power", "Sus"}) pc.push_back(Label(std::string(f) + part));
  }
  for (int k = 1; k <= 2; ++k) {
    std::string n = std::to_string(k);
    pc.push_back(Picture("MarketPict" + n));
    for (const char* part : {"MarketName", "MarketPower", "MarketSus", "MarketCost"}) pc.push_back(Label(part + n));
  }
  objects.push_back(panels);

  objects.push_back({{"name", "Controller"},
                     {"tag", "Script"},
                     {"components", json::array({hud, json{{"type", "LvDesignController"}}})}});
  return json{{"objects", objects}}.dump();
}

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
    SceneLoadResult r = LoadSceneText(game.GetScene(), reg, nullptr, HudSceneText(), "scene/hud_test.json");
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
