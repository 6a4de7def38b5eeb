// Every screen of the game laid out at three phone shapes: nothing leaves the
// canvas and every label's text fits its rect; and the working-day screens, in
// the states a player meets them with the longest texts they show, keep every
// text inside its frame, clear of the other texts and pictures there.
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/layout_check.h"
#include "run/run_play.h"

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

const auto kShapes = ::testing::Values(Shape{"9x16", 1080, 1920}, Shape{"9x19_5", 1080, 2340},
                                       Shape{"3x4", 1536, 2048});
const auto kShapeName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(PhoneShapes, Layout, kShapes, kShapeName);

// ---- Texts inside their frames, on screens as they are played ----

struct Box {
  float l, r, b, t;
  bool Overlaps(const Box& o, float tol = 0.5f) const {
    return l < o.r - tol && o.l < r - tol && b < o.t - tol && o.b < t - tol;
  }
  bool Inside(const Box& o, float tol = 0.5f) const {
    return l >= o.l - tol && r <= o.r + tol && b >= o.b - tol && t <= o.t + tol;
  }
  std::string Str() const {
    auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return "[" + n(l) + ".." + n(r) + " x " + n(b) + ".." + n(t) + "]";
  }
};
Box BoxOf(const Bounds& w) {
  return {w.center.x - w.size.x / 2, w.center.x + w.size.x / 2, w.center.y - w.size.y / 2,
          w.center.y + w.size.y / 2};
}

class Frames : public RunPlay, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    Start(7, GetParam().w, GetParam().h);
    SeenTutorials();
    // The nine-slice borders of the frames, in art pixels (left, top, right, bottom).
    std::ifstream in(std::string(BURGER_ASSET_OUT) + "/sprites.json");
    ASSERT_TRUE(in) << "sprites.json";
    nlohmann::json j = nlohmann::json::parse(in, nullptr, true, true);
    for (auto& [name, v] : j.items())
      if (v.contains("slice")) slices[name] = v["slice"].get<std::vector<float>>();
  }

  std::map<std::string, std::vector<float>> slices;

  void SetText(const std::string& name, const std::string& value) {
    Find(name)->Get<Text>()->Value = value;
  }

  bool Shown(const GameObject& o) { return o.ActiveInHierarchy(); }
  const Image* FrameImage(const GameObject& o) {
    const Image* im = o.Get<Image>();
    return im && im->Visible && slices.count(im->Sprite) ? im : nullptr;
  }
  // The area a text may use inside a frame: inside its border, and inside the
  // outline of a button (its bevel is part of the face).
  Box Inner(const GameObject& frame) {
    const std::string& sprite = frame.Get<Image>()->Sprite;
    std::vector<float> s = slices[sprite];
    if (sprite.rfind("UI/button", 0) == 0) s = {1, 1, 1, 1};
    Box b = BoxOf(frame.WorldRect());
    const float px = 5 * frame.WorldScale().x;
    return {b.l + s[0] * px, b.r - s[2] * px, b.b + s[3] * px, b.t - s[1] * px};
  }
  // Where the text is drawn: its measured size, aligned in its rect.
  Box TextBox(const GameObject& o, const Text& t) {
    const Bounds w = o.WorldRect();
    const Vec3 sc = o.WorldScale();
    const Vec2 m = game->Svc().fonts.Measure(t.Value, t.Size, t.LineSpacing);
    const float mw = m.x * std::fabs(sc.x), mh = m.y * std::fabs(sc.y);
    const Box r = BoxOf(w);
    float l = t.Align == HAlign::Left    ? r.l
              : t.Align == HAlign::Right ? r.r - mw
                                         : w.center.x - mw / 2;
    float top = t.VAlignment == VAlign::Top      ? r.t
                : t.VAlignment == VAlign::Bottom ? r.b + mh
                                                 : w.center.y + mh / 2;
    return {l, l + mw, top - mh, top};
  }
  const GameObject* FrameOf(const GameObject& o) {
    for (const GameObject* p = o.Parent(); p; p = p->Parent())
      if (FrameImage(*p)) return p;
    return nullptr;
  }
  static bool Blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

  // Every shown text with something in it: inside its rect and its frame, and
  // clear of the other texts and item or customer pictures in that frame and of
  // frames drawn over it (a pop-up first dims the whole screen, which is fine).
  std::string Check(const std::string& state) {
    struct Drawn {
      const GameObject* o;
      Box box;
      const GameObject* frame;
      bool text, picture, sliced, dim, opaque;
    };
    std::vector<Drawn> drawn;
    const Vec2 canvas = game->CanvasSize();
    S().Visit([&](GameObject& o) {
      if (!Shown(o)) return;
      Drawn d{&o, BoxOf(o.WorldRect()), FrameOf(o), false, false, false, false, false};
      if (const Text* t = o.Get<Text>(); t && t->Enabled() && t->Col.a > 0 && !Blank(t->Value)) {
        d.text = true;
        d.box = TextBox(o, *t);
      }
      if (const Image* im = o.Get<Image>(); im && im->Enabled() && im->Visible && im->Col.a > 0) {
        d.picture = im->Sprite.rfind("Item/", 0) == 0 || im->Sprite.rfind("CustomerColor/", 0) == 0;
        if (im->Sprite == "Item/None") d.picture = false;
        d.sliced = FrameImage(o) != nullptr;
        d.dim = im->Sprite.empty() && o.WorldRect().size.x >= canvas.x &&
                o.WorldRect().size.y >= canvas.y;
        d.opaque = im->Col.a >= 1 && (im->Sprite.empty() || d.sliced);
      }
      if (d.text || d.picture || d.sliced || d.dim || d.opaque) drawn.push_back(d);
    });
    std::string out;
    auto name = [&](const GameObject* o) { return o ? o->Name : std::string("(screen)"); };
    for (size_t i = 0; i < drawn.size(); ++i) {
      const Drawn& a = drawn[i];
      if (!a.text) continue;
      const std::string what =
          state + ": " + a.o->Name + " \"" + a.o->Get<Text>()->Value + "\" " + a.box.Str();
      if (!a.box.Inside(BoxOf(a.o->WorldRect())))
        out += what + " leaves its rect " + BoxOf(a.o->WorldRect()).Str() + "\n";
      if (a.frame && !a.box.Inside(Inner(*a.frame)))
        out += what + " leaves the inside of " + a.frame->Name + " " + Inner(*a.frame).Str() + "\n";
      // Once a pop-up's dim or a panel drawn later hides the text whole, what
      // lies over it does not matter.
      bool hidden = false;
      for (size_t j = 0; j < drawn.size(); ++j) {
        const Drawn& b = drawn[j];
        if (j == i || b.o == a.o || a.o->IsDescendantOf(*b.o)) continue;
        if (!a.box.Overlaps(b.box)) continue;
        if (b.text && j > i && b.frame == a.frame)
          out += what + " overlaps " + b.o->Name + " " + b.box.Str() + "\n";
        if (b.picture && a.frame && b.frame == a.frame)
          out += what + " overlaps the picture " + b.o->Name + " " + b.box.Str() + "\n";
        if (j < i || hidden) continue;
        if (b.sliced && !a.box.Inside(Inner(*b.o)))
          out += what + " is partly covered by " + b.o->Name + " " + b.box.Str() + " in " +
                 name(b.frame) + "\n";
        if (b.dim || (b.opaque && a.box.Inside(b.box))) hidden = true;
      }
    }
    return out;
  }

  // The longest ingredient a player can hold, with big numbers.
  static ItemRecord Long(int k) {
    return {k % 2 ? "ひみつのキノコ" : "しょうこのハム", "Kinoko", "120", "#cc8844", "12.5"};
  }
  NewCustomer LongCustomer(int saveSus = 0) {
    return {.saveSus = saveSus,
            .name = "ガキだいしょう",
            .meat = {"ばんちょうにく", "NikuDai", "99", "", "9"},
            .drop = Long(1)};
  }
};

TEST_P(Frames, TheWorkingDayKeepsEveryTextInsideItsFrame) {
  std::string problems;
  StartRun();
  for (int k = 1; k <= 4; ++k) SetHand(k, Long(k));
  problems += Check("hand");

  ClearField();
  for (int i = 0; i < 3; ++i) Place(LongCustomer());
  SetHand(1, Burger(100));
  Serve(1);
  ASSERT_TRUE(WaitFor([&] { return !Visible("TapBlockExp") && !Visible("TapBlockG"); }, 5));
  problems += Check("result");
  CloseResult();
  ASSERT_TRUE(Visible("ButtonSelectItem"));
  problems += Check("selection, nothing picked");
  // An empty pick slot is an empty tray, not a black block.
  for (const char* slot : {"SelectItemImage1", "SelectItemImage2"}) {
    const Image* im = Find(slot)->Get<Image>();
    EXPECT_FALSE(im->Visible && im->Sprite.empty()) << slot << " draws a plain block";
  }
  TapTag("Item0");
  TapTag("Top1");
  problems += Check("selection, two picked");
  TapName("HandButton");
  problems += Check("hand panel");
  TapName("HandClose");
  TapName("SelectButtonOK");
  // While the pick slots shrink into the six-slot panel, their labels stay in
  // them or have faded out.
  ASSERT_TRUE(WaitFor(
      [&] {
        const std::string now = Check("hand-over");
        for (size_t at = now.find("leaves the inside of SelectItem"); at != std::string::npos;
             at = now.find("leaves the inside of SelectItem", at + 1)) {
          ADD_FAILURE() << now.substr(now.rfind('\n', at) + 1,
                                      now.find('\n', at) - now.rfind('\n', at));
          return true;
        }
        return Label("MessageText") == "どれ を すてますか？";
      },
      6));
  St().Item5 = Long(1);
  Hud().DrawItem6();
  problems += Check("six slots");
  TapName("Button6Items5");
  ASSERT_TRUE(Visible("PopupDisposeItem"));
  problems += Check("disposal");
  TapName("PopupDisposeItemOK");

  // Nobody satisfied: the pick-up, with the longest name it can bring.
  ASSERT_TRUE(WaitFor([&] { return Visible("Button4Items") && game->InputEnabled(); }, 10));
  ClearField();
  Place({.hp = 100000});
  SetHand(2, Burger(1));
  Serve(2);
  CloseResult();
  ASSERT_TRUE(Visible("PopupGetItem"));
  Comp<StatGameController>()->DrawGetItem(Long(1));
  SetText("PopupGetText",
          "だれも まんぞく しなかったので、\nそのへんでひみつのキノコ\n を ひろいました");
  problems += Check("pick-up");
  EXPECT_EQ(problems, "") << GetParam().name;
}

TEST_P(Frames, ThePopUpsOfTheDayKeepTheirTextsInside) {
  std::string problems;
  StartRun();
  G().KillSaveSus("ガキだいしょう", "ばんちょうにく", 10, 10);
  problems += Check("karma save");
  Seconds(1);
  Find("PopupSaveSus")->SetActive(false);

  // A level-up names the level reached.
  ClearField();
  St().StatExp = 99;
  Place({.hp = 100, .dropG = Lv().NeedExp});
  SetHand(1, Burger(100));
  Serve(1);
  ASSERT_TRUE(WaitFor([&] { return !Visible("TapBlockExp"); }, 5));
  CloseResult();
  ASSERT_TRUE(Visible("PopupLvUp"));
  EXPECT_EQ(St().StatLv, 2);
  EXPECT_NE(Label("PopupLvUpLevel").find("2"), std::string::npos) << Label("PopupLvUpLevel");
  problems += Check("level-up");
  EXPECT_EQ(problems, "") << GetParam().name;
}

// The resume question stands alone: nothing of the last run's (or no run's)
// counters shows through behind it.
TEST_P(Frames, TheResumeQuestionHidesTheStatusBehindIt) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("layout-resume-" + std::string(GetParam().name) + ".sqlite");
  std::filesystem::remove(file);
  Start(7, GetParam().w, GetParam().h, file);
  SeenTutorials();
  StartRun();
  ASSERT_TRUE(WaitFor([&] { return Interactable("ButtonSave") && Visible("ButtonSave"); }, 10));
  TapName("ButtonSave");
  ASSERT_TRUE(Visible("PopupSave"));
  EXPECT_EQ(Check("save question"), "");
  TapName("PopupSaveOK");
  Start(7, GetParam().w, GetParam().h, file);
  TapName("ButtonStart");
  ASSERT_TRUE(WaitFor([&] { return Visible("PopupLoad"); }, 3));
  EXPECT_EQ(Check("resume"), "");
  // Every status counter is under an opaque backdrop drawn after it.
  bool backdrop = false;
  S().Visit([&](GameObject& o) {
    if (o.IsDescendantOf(*Find("PopupLoad")) || &o == Find("PopupLoad")) {
      const Image* im = o.Get<Image>();
      const Bounds w = o.WorldRect();
      const Vec2 canvas = game->CanvasSize();
      if (im && im->Col.a >= 1 && w.size.x >= canvas.x && w.size.y >= canvas.y) backdrop = true;
    }
  });
  EXPECT_TRUE(Visible("PopupLoad"));
  EXPECT_TRUE(backdrop) << "the status bar shows through the resume question";
  std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, Frames, kShapes, kShapeName);

}  // namespace
