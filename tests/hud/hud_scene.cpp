// The status screen of the hud tests as scene JSON, built in this one file so
// that the tests that use it compile fast.
#include "hud/hud_scene.h"

#include <nlohmann/json.hpp>
#include <string>

namespace hudtest {
namespace {

// Builds a scene object by object as nlohmann JSON values and returns the whole tree as one string
// for the test fixture to load. The hand slot loop does two jobs at once: it makes the widgets and
// writes their paths into the hud component's entry. push_back copies what it is given here, so a
// subtree or entry has to be complete before it is added to its parent.
nlohmann::json Label(const std::string& name) {
  return {{"name", name}, {"text", {{"value", "x"}, {"size", 32}}}};
}
// Item/None here and "x" in Label are what an undrawn widget still shows; the market test uses
// both to see that the other good was left alone.
nlohmann::json Picture(const std::string& name) {
  return {{"name", name}, {"image", {{"sprite", "Item/None"}}}};
}

}  // namespace

std::string HudSceneText() {
  using nlohmann::json;
  json objects = json::array();
  objects.push_back({{"name", "EventSystem"}, {"eventSystem", json::object()}});
  // Blockers start hidden, so a count that raises one triggers OnEnable and adds one to shown.
  for (const char* b : {"TapBlockSus", "TapBlockG", "TapBlockExp"})
    objects.push_back({{"name", b},
                       {"active", false},
                       {"rect", {{"size", {2000, 3000}}}},
                       {"image", {{"color", "#00000000"}, {"catchTaps", true}}},
                       {"components", json::array({json{{"type", "ShowCounter"}}})}});
  objects.push_back(
      {{"name", "StatGame"}, {"components", json::array({json{{"type", "StatGame"}}})}});
  objects.push_back({{"name", "StatPlayer"}, {"tag", "StatPlayer"}});

  json status = {{"name", "Status"}, {"children", json::array()}};
  // sc refers into status, so these pushes land in its children; all of them must come before
  // status is copied into objects.
  auto& sc = status["children"];
  for (const char* t : {"TextG", "TextLv", "TextDays", "TextSus"}) sc.push_back(Label(t));
  sc.push_back({{"name", "ObjectSus"}, {"image", {{"sprite", "UI/icon_sus"}}}});
  // With the pivot at the left edge and pos -160, half of the full 320, only the right end moves
  // as the width grows: 30 wide covers -160 to -130.
  sc.push_back(
      {{"name", "BarSusOb"},
       {"rect", {{"size", {340, 90}}}},
       {"image", {{"sprite", "UI/bar_frame"}}},
       {"children",
        json::array({json{
            {"name", "BarSus"},
            {"rect", {{"pos", {-160, 0}}, {"size", {0, 70}}, {"pivot", {0, 0.5}}}},
            {"image", {{"sprite", "UI/bar_fill"}, {"color", "#ff2d3a"}}},
            {"shadow",
             {{"enabled", false}, {"color", "#ff2d3a00"}, {"offset", {0, 0}}, {"spread", 5}}}}})}});
  // Same layout for a bar at most 720 wide, hence -360.
  sc.push_back(
      {{"name", "BarExpOb"},
       {"image", {{"color", "#222034"}}},
       {"children",
        json::array({json{{"name", "BarExp"},
                          {"rect", {{"pos", {-360, 0}}, {"size", {0, 25}}, {"pivot", {0, 0.5}}}},
                          {"image", {{"sprite", "UI/bar_fill"}, {"color", "#808080"}}}}})}});
  sc.push_back({{"name", "ModifyYaG"}, {"active", false}, {"image", {{"sprite", "UI/mark_g"}}}});
  sc.push_back(
      {{"name", "ModifyYaSus"}, {"active", false}, {"image", {{"sprite", "UI/mark_sus"}}}});
  sc.push_back({{"name", "Youbi"}, {"image", {{"sprite", "Stat/you_mon"}}}});
  objects.push_back(status);

  json hud = {{"type", "StatGameController"}, {"Script", "Controller"}};
  json panels = {{"name", "Panels"}, {"children", json::array()}};
  auto& pc = panels["children"];
  for (int k = 1; k <= 4; ++k) {
    std::string b = "Button4Items" + std::to_string(k);
    json mask = {{"name", "Mask"},
                 {"children", json::array({Picture("ItemImage"), Label("Text"), Label("Power"),
                                           Label("Sus")})}};
    pc.push_back({{"name", b}, {"children", json::array({mask})}});
    std::string f = "Item4_" + std::to_string(k);
    // Four masks hold widgets with the same short names, so each hand field gets its full path: k
    // = 3 sets Item4_3Power to Button4Items3/Mask/Power.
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
    for (const char* part : {"MarketName", "MarketPower", "MarketSus", "MarketCost"})
      pc.push_back(Label(part + n));
  }
  // The labels come to 56: 4 in Status, 12 hand, 18 six-slot, 8 select, 6 for DisPose and Get, 8
  // market. EveryLabelGetsPointFilteringWhenItStarts expects that total, so a new Label changes
  // it.
  objects.push_back(panels);

  objects.push_back({{"name", "Controller"},
                     {"tag", "Script"},
                     {"components", json::array({hud, json{{"type", "LvDesignController"},
                                                           {"Script", "Controller"}}})}});
  return json{{"objects", objects}}.dump();
}

}  // namespace hudtest
