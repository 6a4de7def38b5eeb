// Glows (button, rare customer, new score line) and the ordering of the
// satisfied customers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "data/data_components.h"
#include "design/design_components.h"
#include "design/stat_customer.h"
#include "effects/effects_components.h"
#include "effects/glower.h"
#include "effects/glower2.h"
#include "effects/sorter.h"
#include "platform/game.h"
#include "platform/widgets.h"

namespace {

// Stands in for the run controller's fixed colours.
class FakeRunColours : public ComponentT<FakeRunColours> {
 public:
  static constexpr const char* kTypeName = "FakeRunColours";
  // The score line test builds the same 250, 200, 100 by hand and expects the label to take it, so
  // the two values change together.
  Color GYellow = Color::Rgb255(250, 200, 100);
  void Reflect(Reflector& r) override { REFLECT(r, GYellow); }
};

// Builds a game on the fixture scene with the component sets registered here. Each test makes its
// own, and the sorting cases one apiece, so objects and tags never carry over.
struct EffectsGame {
  std::unique_ptr<Game> game;
  EffectsGame() {
    GameOptions o;
    o.assets = std::string(BURGER_SOURCE_DIR) + "/tests/effects/fixtures/assets";
    o.scene = "scene/effects_test.json";
    o.registerComponents = [](ComponentRegistry& r) {
      RegisterDataComponents(r);
      RegisterDesignComponents(r);
      RegisterEffectsComponents(r);
      r.Add<FakeRunColours>();
    };
    game = std::make_unique<Game>(o);
    game->Svc().log.SetEcho(false);
    std::string error;
    // gtest's fatal ASSERT macros cannot be used in a constructor, so a failed load is recorded
    // with its message and the test body still runs.
    EXPECT_TRUE(game->Load(&error)) << error;
  }
  GameObject* Find(const char* name) { return game->GetScene().Find(name); }
  // The fixture scene has to hold an object named Script with a Sorter on it; nothing here checks
  // for either.
  Sorter& sorter() { return *Find("Script")->Get<Sorter>(); }
  // A satisfied customer with a rarity and the colour rate it was served with.
  GameObject* Customer(const std::string& name, const std::string& rare, float pointColor,
                       int hp = 10) {
    GameObject& o = game->GetScene().Create(name);
    // LoserSort renames this tag to Top0, Top1 and so on for the customers it picks, which is how
    // the test tells picked from left over.
    o.Tag = "Winner";
    auto& s = o.Add<StatCustomer>();
    s.Rarerity = rare;
    s.PointColor = pointColor;
    s.Hp = hp;
    o.Add<Image>();
    // The shadow starts off so that GlowSort switching it on can be seen.
    o.Add<Shadow>().SetEnabled(false);
    s.Customer = ObjRef(&o);
    // Awake comes last, when every component is added and the fields above are filled in.
    game->GetScene().AwakeTree(o);
    return &o;
  }
};

std::vector<std::string> Names(const std::vector<GameObject*>& v) {
  std::vector<std::string> out;
  for (auto* o : v) out.push_back(o->Name);
  return out;
}
using V = std::vector<std::string>;

}  // namespace

TEST(LoserSort, OrderingCases) {
  // Each input is a name, a rarity and a colour rate, listed in the order handed to the sorter;
  // out holds the names expected back.
  struct Case {
    const char* what;
    std::vector<std::tuple<std::string, std::string, float>> in;
    V out;
  };
  // Rarity decides first, then the lower rate: R at 120 comes before R at 130, and C at 100 goes
  // last despite its lower rate. A full tie comes back in reverse input order, and no more than
  // four are returned.
  for (const Case& k : std::vector<Case>{
           {"empty", {}, {}},
           {"rarest first", {{"A", "C", 100}, {"B", "R", 120}, {"C", "R", 130}}, {"B", "C", "A"}},
           {"six C: first four in order",
            {{"A", "C", 1},
             {"B", "C", 2},
             {"C", "C", 3},
             {"D", "C", 4},
             {"E", "C", 5},
             {"F", "C", 6}},
            {"A", "B", "C", "D"}},
           {"same rarity, same rate: reversed",
            {{"A", "UC", 80}, {"B", "UC", 80}, {"C", "UC", 80}},
            {"C", "B", "A"}},
           {"SUS above R",
            {{"A", "R", 1}, {"B", "SUS", 2}, {"C", "UC", 3}, {"D", "C", 4}},
            {"B", "A", "C", "D"}},
       }) {
    EffectsGame g;
    std::vector<GameObject*> in;
    for (auto& [name, rare, pc] : k.in) in.push_back(g.Customer(name, rare, pc));
    auto out = g.sorter().LoserSort(in);
    EXPECT_EQ(Names(out), k.out) << k.what;
    for (size_t i = 0; i < out.size(); ++i)
      EXPECT_EQ(out[i]->Tag, "Top" + std::to_string(i)) << k.what;
    // Customers beyond the fourth keep their tag for the selection to remove.
    for (GameObject* o : in)
      if (std::find(out.begin(), out.end(), o) == out.end()) {
        EXPECT_EQ(o->Tag, "Winner") << k.what;
      }
  }
}

TEST(GlowSort, TheHighestHitPointsPulse) {
  EffectsGame g;
  GameObject* a = g.Customer("A", "C", 0, 30);
  GameObject* b = g.Customer("B", "C", 0, 50);
  GameObject* c = g.Customer("C", "C", 0, 50);
  // B and C tie at 50 over A's 30, so both must pulse: a tie for the top is not cut down to one.
  g.sorter().GlowSort({a, b, c});
  EXPECT_FALSE(a->Get<Shadow>()->Enabled());
  EXPECT_TRUE(b->Get<Shadow>()->Enabled());
  EXPECT_TRUE(c->Get<Shadow>()->Enabled());
}

TEST(ButtonGlow, StopsWhenDisabledKeepingItsAlphaAndStartsOverWhenEnabled) {
  EffectsGame g;
  GameObject* button = g.Find("GlowButton");
  auto& glower = *button->Get<Glower>();
  auto& shadow = *button->Get<Shadow>();
  g.game->RunFrames(1);
  EXPECT_EQ(glower.GlowFlag, 1);
  EXPECT_TRUE(shadow.Enabled());
  g.game->RunSeconds(0.5);
  // The glow climbs 0.2 a second: 0.1 after half a second, 0.2 at one second. At 1.2 seconds it
  // has come back down by 0.04, to 0.16.
  EXPECT_NEAR(shadow.Col.a, 0.1f, 0.01f);
  g.game->RunSeconds(0.7);  // past the top: on its way back down
  EXPECT_NEAR(shadow.Col.a, 0.2f - 0.04f, 0.01f);

  button->Get<Button>()->Interactable = false;
  g.game->RunFrames(1);
  EXPECT_EQ(glower.GlowFlag, 0);
  float kept = shadow.Col.a;
  // A glow still running would move the alpha by about 0.08 in this time, so an equal value shows
  // that it stopped.
  g.game->RunSeconds(0.4);
  EXPECT_FLOAT_EQ(shadow.Col.a, kept);
  EXPECT_TRUE(shadow.Enabled());

  button->Get<Button>()->Interactable = true;
  g.game->RunFrames(2);
  EXPECT_EQ(glower.GlowFlag, 1);
  // The alpha was left near 0.16, so a value this low after two frames means the glow began again
  // from zero instead of carrying on.
  EXPECT_LT(shadow.Col.a, 0.02f);
}

TEST(CustomerPulse, SwingsAroundItsOwnColourAndTheShadowBetweenZeroAndAHalf) {
  EffectsGame g;
  GameObject* pulse = g.Find("Pulse");
  auto& stat = *pulse->Get<StatCustomer>();
  // Copied before Glow, which changes the image colour at once, without a frame being run.
  const Color before = pulse->Get<Image>()->Col;
  stat.Glow();
  EXPECT_EQ(stat.CusCol, before);
  const float depth = stat.ColorChangeSpan * StatCustomer::kGlowDepth;
  Color dark = pulse->Get<Image>()->Col;
  // The swing starts at its dark end, a full depth below the base colour.
  EXPECT_NEAR(dark.r, before.r - depth, 1e-6);
  EXPECT_NEAR(dark.b, before.b - depth, 1e-6);
  EXPECT_TRUE(pulse->Get<Shadow>()->Enabled());
  // Four seconds, several whole swings: every step stays within its own
  // colour's band (a pulse that adds to the step before runs off to black and
  // white within one swing) and the swing reaches both ends of it.
  float lo = 1, hi = 0, darkest = 1, brightest = 0;
  for (int i = 0; i < 240; ++i) {
    g.game->RunFrames(1);
    float a = pulse->Get<Shadow>()->Col.a;
    lo = std::min(lo, a);
    hi = std::max(hi, a);
    const Color c = pulse->Get<Image>()->Col;
    const float off = c.r - before.r;
    // Fatal, so a runaway pulse stops at its first bad frame instead of failing on each one after
    // it; the extra 1e-5 allows for float rounding.
    ASSERT_LE(std::fabs(off), depth + 1e-5f) << "frame " << i;
    // Red, green and blue shift by the same amount, so the pulse changes brightness and not hue.
    EXPECT_NEAR(c.g - before.g, off, 1e-5f);
    EXPECT_NEAR(c.b - before.b, off, 1e-5f);
    EXPECT_EQ(c.a, 1);
    darkest = std::min(darkest, off);
    brightest = std::max(brightest, off);
  }
  // Frames sample the swing and can miss its exact ends, hence the wide tolerance on the four
  // extremes.
  EXPECT_NEAR(lo, 0, 0.03);
  EXPECT_NEAR(hi, 0.5, 0.03);
  EXPECT_NEAR(darkest, -depth, 0.02);
  EXPECT_NEAR(brightest, depth, 0.02);
}

TEST(ScoreLinePulse, StopRestoresTheMoneyColourAndSwitchesTheShadowOff) {
  EffectsGame g;
  GameObject* line = g.Find("ScoreLine");
  auto& glow = *line->Get<Glower2>();
  auto& text = *line->Get<Text>();
  const Color yellow = Color::Rgb255(250, 200, 100);
  g.game->RunFrames(1);
  EXPECT_EQ(text.Col, yellow);  // read from the controller object when it starts
  EXPECT_EQ(glow.MotoColor, yellow);

  glow.GlowRareType();
  EXPECT_TRUE(line->Get<Shadow>()->Enabled());
  // The first step is applied inside the call: red goes from about 0.980 to 0.990 before any frame
  // runs.
  EXPECT_NEAR(text.Col.r, yellow.r + 0.01f, 1e-6);
  // The label drifts around its own colour and no further, however long it pulses.
  float drift = 0;
  for (int i = 0; i < 240; ++i) {
    g.game->RunFrames(1);
    drift = std::max(drift, std::fabs(text.Col.r - yellow.r));
  }
  // Checked from both sides: a larger drift means the steps pile up, a smaller one that the swing
  // never reaches its full span.
  EXPECT_NEAR(drift, glow.ColorChangeSpan, 1e-3);
  g.game->RunSeconds(0.3);
  // Makes sure the label is away from its own colour, or the restore checked after the stop would
  // prove nothing.
  EXPECT_NE(text.Col, yellow);
  glow.GlowRareTypeStop();
  EXPECT_EQ(text.Col, yellow);
  EXPECT_FALSE(line->Get<Shadow>()->Enabled());
  g.game->RunSeconds(0.3);
  EXPECT_EQ(text.Col, yellow);  // the tween is gone

  glow.GlowRareType();
  g.game->RunSeconds(0.3);
  glow.SetEnabled(false);  // disabling the component stops it the same way
  EXPECT_EQ(text.Col, yellow);
  EXPECT_FALSE(line->Get<Shadow>()->Enabled());
}
