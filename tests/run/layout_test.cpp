// Every screen of the game laid out at three phone shapes: nothing leaves the
// canvas and every label's text fits its rect.
#include "platform/layout_check.h"
#include "run/run_fixture.h"

namespace {

struct Shape {
  const char* name;
  int w, h;
};

class Layout : public RunFixture, public ::testing::WithParamInterface<Shape> {
 protected:
  // The screen shape is known from the start, as on a device: the run
  // controller's start-up fits the canvas scaler to it.
  void SetUp() override { Start(7, GetParam().w, GetParam().h); }
};

TEST_P(Layout, NothingLeavesTheCanvasAndEveryLabelFits) {
  const Shape& s = GetParam();
  Vec2 canvas = game->CanvasSize();
  LayoutCheckOptions o;
  // Parked off screen until they slide or drop in: the field's back picture
  // between days, the six-slot panel above the screen, the buns at the sides.
  o.skip = [](const GameObject& g) {
    return g.Name == "CustomerFieldBack" || g.Name == "Button6Items" || g.Name == "Buns1" ||
           g.Name == "Buns2" ||
           // The tutorial's blockers reach past the canvas so that the margins
           // of a taller or wider screen dim too; their holes have a test of their own.
           g.Name.starts_with("Block");
  };
  std::vector<LayoutProblem> problems = CheckLayout(*game, canvas, o);
  std::string all;
  for (auto& p : problems) all += p.path + ": " + p.what + "\n";
  EXPECT_TRUE(problems.empty()) << s.name << " (" << canvas.x << " x " << canvas.y << ")\n" << all;
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, Layout,
                         ::testing::Values(Shape{"9x16", 1080, 1920}, Shape{"9x19_5", 1080, 2340},
                                           Shape{"3x4", 1536, 2048}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
