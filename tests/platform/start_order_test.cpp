// A control tapped in the very first frame acts on components that have done
// their start-up: Start runs before taps are delivered.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace testscene {
namespace {

class StartGate : public ComponentT<StartGate> {
 public:
  static constexpr const char* kTypeName = "StartGate";
  bool started = false;
  std::vector<std::string> seen;
  void Start() override { started = true; }
  void Press() { seen.push_back(started ? "after start" : "before start"); }
};

TEST(StartOrder, ATapInTheFirstFrameFindsItsTargetStarted) {
  Game game(TestOptions());
  game.Svc().log.SetEcho(false);
  RegisterPlatformComponents(game.Svc().registry);
  game.Svc().registry.Action<StartGate>("Press", &StartGate::Press);
  SceneLoadResult r =
      LoadSceneText(game.GetScene(), game.Svc().registry, nullptr, R"J({ "objects": [
      { "name": "Gate", "components": [ { "type": "StartGate" } ] },
      { "name": "Knob", "rect": { "size": [100, 100] }, "button": { "onClick": "StartGate.Press" } } ] })J",
                    "scene/test.json");
  ASSERT_TRUE(r.ok) << r.error;
  auto* gate = game.GetScene().Find("Gate")->Get<StartGate>();
  game.Tap({0, 0});
  game.RunFrames(1);
  EXPECT_EQ(gate->seen, std::vector<std::string>{"after start"});
}

}  // namespace
}  // namespace testscene
