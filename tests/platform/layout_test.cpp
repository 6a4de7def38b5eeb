// The layout checker: what leaves the canvas and which labels overflow.
#include <gtest/gtest.h>

#include "platform/layout_check.h"
#include "platform/widgets.h"
#include "scene_fixture.h"

namespace testscene {
namespace {

class Layout : public SceneTest {
 protected:
  Layout() {
#ifdef BURGER_ASSET_OUT
    game.Svc().resources.SetRoot(BURGER_ASSET_OUT);
#endif
    fontsLoaded = game.Svc().fonts.Load(game.Svc().resources, &game.Svc().log);
  }
  std::vector<std::string> Paths(Vec2 canvas, const LayoutCheckOptions& o = {}) {
    std::vector<std::string> out;
    for (const LayoutProblem& p : CheckLayout(game, canvas, o)) out.push_back(p.path);
    return out;
  }
  bool fontsLoaded = false;
};

TEST_F(Layout, FindsRectsOutsideTheCanvas) {
  MustLoad(R"J({ "objects": [
      { "name": "Back", "rect": { "size": [900, 1600] }, "image": {} },
      { "name": "Bar", "rect": { "pos": [0, 600], "size": [720, 80] }, "image": {} },
      { "name": "Popup", "active": false, "rect": { "pos": [0, 500] }, "children": [
          { "name": "OK", "rect": { "pos": [0, 150], "size": [200, 80] }, "button": {} } ] },
      { "name": "Wide", "rect": { "pos": [100, 0], "size": [720, 80] }, "image": {} },
      { "name": "Holder", "rect": { "pos": [0, 2000] } },
      { "name": "Parked", "rect": { "pos": [1000, 0], "size": [100, 100] }, "image": {} } ] })J");
  // 9:16: a backdrop bigger than the canvas is fine, the rest fits except the
  // off-centre full-width bar, the parked panel, and the hidden pop-up's button
  // (650 + 40 > 640).
  EXPECT_EQ(Paths({720, 1280}), (std::vector<std::string>{"Popup/OK", "Wide", "Parked"}));
  // 9:19.5 gives the pop-up room.
  EXPECT_EQ(Paths({720, 1560}), (std::vector<std::string>{"Wide", "Parked"}));
  LayoutCheckOptions skipParked;
  skipParked.skip = [](const GameObject& o) { return o.Name == "Parked"; };
  EXPECT_EQ(Paths({720, 1560}, skipParked), (std::vector<std::string>{"Wide"}));
  // 3:4 fitted to the height: the wide bar has room, the pop-up does not.
  EXPECT_EQ(Paths({960, 1280}), (std::vector<std::string>{"Popup/OK", "Parked"}));
}

TEST_F(Layout, FindsLabelsWhoseTextDoesNotFit) {
  ASSERT_TRUE(fontsLoaded) << "the generated fonts are needed";
  MustLoad(R"J({ "objects": [
      { "name": "Fits", "text": { "value": "つづきから", "size": 40 } },
      { "name": "TooNarrow", "text": { "value": "つづきから", "size": 40 } },
      { "name": "TooLow", "text": { "value": "一行目\n二行目", "size": 40 } },
      { "name": "Empty", "rect": { "size": [1, 1] }, "text": { "value": "" } } ] })J");
  const Fonts& fonts = game.Svc().fonts;
  Vec2 one = fonts.Measure("つづきから", 40);
  Vec2 two = fonts.Measure("一行目\n二行目", 40);
  ASSERT_GT(one.x, 0);
  ASSERT_GT(two.y, one.y);
  Obj("Fits").Rect.Size = {one.x + 2, one.y + 2};
  Obj("TooNarrow").Rect.Size = {one.x - 5, one.y + 2};
  Obj("TooLow").Rect.Size = {two.x + 2, one.y + 2};
  EXPECT_EQ(Paths({720, 1280}), (std::vector<std::string>{"TooNarrow", "TooLow"}));
}

}  // namespace
}  // namespace testscene
