/*
 * Checks which clip a sound name or a button handler plays. Each test calls the controller
 * directly and reads the result from the audio service's history and the log, without running a
 * frame.
 */
#include "sound/sound_controller.h"

#include <gtest/gtest.h>

#include "platform/scene.h"
#include "platform/services.h"

namespace {

// Builds a scene with just the controller's object in it. The object is woken last, once its tag
// and component are in place.
struct SoundFixture : ::testing::Test {
  Services svc;
  Scene scene{svc};
  SoundController* sound = nullptr;
  void SetUp() override {
    svc.log.SetEcho(false);
    auto& o = scene.Create("Controller");
    o.Tag = "Script";
    sound = &o.Add<SoundController>();
    scene.AwakeTree(o);
  }
  // Lists the clip names in the order of the history, so back() is the latest effect.
  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    for (auto& p : svc.audio.History()) out.push_back(p.clip);
    return out;
  }
};

TEST_F(SoundFixture, NamesSelectTheirClips) {
  struct Case {
    const char* name;
    const char* clip;
  } cases[] = {
      {"GGet", "SEGGet"},
      {"DoorOpen", "SEDoorOpen"},
      {"Kill", "SEKill"},
      {"TapButtonDai", "SETapButtonDai"},
      {"SEVoiceNone", "SENoVoice"},
      {"SEKachi", "SEKachi"},
      {"SEMahouHoly", "SEMahouHoly"},
      {"BansSteam", "SEBansSteam"},
  };
  for (auto& c : cases) {
    sound->PlaySE(c.name);
    // Calling back() on an empty vector is undefined, so the test stops here if nothing played.
    ASSERT_FALSE(Played().empty());
    EXPECT_EQ(Played().back(), c.clip) << c.name;
  }
  EXPECT_FALSE(svc.log.Contains("指定された番号のSEはありません"));
}

TEST_F(SoundFixture, UnknownOrEmptyNamePlaysTheTapClipAndLogsOnce) {
  sound->PlaySE("");
  EXPECT_EQ(Played().back(), "SETapButton");
  // One log line for each bad call: the count is 1 here and 2 after the next.
  EXPECT_EQ(svc.log.Count("指定された番号のSEはありません"), 1u);
  sound->PlaySE("gget");  // names are case-sensitive
  EXPECT_EQ(Played().back(), "SETapButton");
  EXPECT_EQ(svc.log.Count("指定された番号のSEはありません"), 2u);
}

TEST_F(SoundFixture, EffectsInTheSameFrameAllSound) {
  sound->PlaySE("Heart");
  sound->PlaySE("GGetOne");
  ASSERT_EQ(Played().size(), 2u);
  // No frame runs between the two calls, so the second effect must neither replace nor delay the
  // first.
  EXPECT_EQ(svc.audio.History()[0].frame, svc.audio.History()[1].frame);
  EXPECT_EQ(Played()[0], "SEHeart");
  EXPECT_EQ(Played()[1], "SEGGetOne");
}

TEST_F(SoundFixture, ButtonHandlersPlayTheirEffect) {
  sound->ButtonMenuSE();
  EXPECT_EQ(Played().back(), "SETapButtonDai");
  sound->ButtonSelectWakuSE();
  EXPECT_EQ(Played().back(), "SEWaku");
  sound->ButtonHand();
  EXPECT_EQ(Played().back(), "SEKachi");
  sound->ButtonReset();
  EXPECT_EQ(Played().back(), "SEMahouHoly");
}

}  // namespace
