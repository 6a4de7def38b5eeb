// The story player on the real scene: the placeholder rule and line breaks, the
// typing with its voice, skipping a line or a whole scene, the end controls,
// and scenes that have no rows or unknown columns.
#include <algorithm>
#include <string>
#include <vector>

#include "run/run_play.h"
#include "story/story_controller.h"

namespace {

// Sets up a story table, starts a scene by its key and then reads the balloon text, the number
// label, the buttons and the recorded sounds. Most tests put their own rows into StoryData with
// UseTable or OneLine, which must happen before StartStory looks for the key; two tests play the
// game's own tables. StatG is also set before StartStory, because the label is filled in that
// call. After that, Seconds lets the typing run, while TapName cuts it short or moves on.
class StoryPlayer : public RunPlay {
 protected:
  StoryController& Story() { return *Comp<StoryController>(); }
  Text& Said() { return *Find("StoryMassage")->Get<Text>(); }
  Text& Number() { return *Find("Suuzi")->Get<Text>(); }

  // A story table of our own in place of the game's.
  void UseTable(const std::vector<std::vector<std::string>>& rows) {
    // Row 0 is the header and fixes the column count, so rows must not be empty and each row needs
    // at least as many cells as the header.
    CsvGrid g(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (int r = 0; r < g.Rows(); ++r)
      for (int c = 0; c < g.Cols(); ++c) g.Set(r, c, rows[r][c]);
    St().StoryData = g;
  }
  void OneLine(const std::string& key, const std::string& serif, const std::string& balloon = "L",
               const std::string& person1 = "Miyako") {
    // Person2 is fixed as "Morrel", so a line with balloon "R" speaks as him whatever person1 is.
    UseTable({{"SceneName", "Person1", "Person2", "Fukidashi", "Place", "Serif"},
              {key, person1, "Morrel", balloon, "Yatai", serif}});
  }
  // Counts one clip from index `from` onwards. The caller takes Sounds().size() before starting
  // the scene, so voices of earlier cases in the same test are left out.
  int Voices(const std::string& clip, size_t from) {
    int n = 0;
    for (size_t i = from; i < Sounds().size(); ++i) n += Sounds()[i].clip == clip;
    return n;
  }
};

struct PlaceholderCase {
  const char* serif;
  const char* shown;   // the line after markup, "＠" included
  const char* number;  // on the label; "" for none
  // Compared only when number is not empty; the case without a placeholder carries 0, 0 as filler.
  float x, y;
};

TEST_F(StoryPlayer, PlaceholdersLeaveRoomForTheNumberLabel) {
  St().StatG = 1234;
  // NowStatG takes the 1234 set above; the other numbers come from the run as the fixture starts
  // it. In the first case the word gives way to "＠", and "1234" goes to the label at (12, 6).
  const PlaceholderCase cases[] = {
      {"てもち NowStatG　Ｇ", "てもち ＠　Ｇ", "1234", 12, 6},
      // Only the first placeholder word of the order is replaced.
      {"NowStatG と Wairo", "＠ と Wairo", "1234", 12, 6},
      {"Wairo Ｇ", "＠      　　　　　 Ｇ", "5000000", 12, 6},
      {"きげんはMaxDays1にち", "きげんは＠　　 にち", "30", 140, 72},
      {"MaxDays2 と MaxDays2", "＠　　  と ＠　　 ", "30", 12, 72},
      {"モレルさん MaxDays3にち", "モレルさん ＠　　　にち", "30", 194, 72},
      {"／MaxDays4にち", "\n＠　　　にち", "30", 12, 6},
      {"あ／い", "あ\nい", "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.serif);
    OneLine("Ending1", c.serif);
    Story().StartStory("Ending1");
    EXPECT_EQ(Story().NowSerif, c.shown);
    EXPECT_EQ(Number().Value, c.number);
    if (*c.number) {
      EXPECT_EQ(Find("Suuzi")->Rect.LocalPosition.x, c.x);
      EXPECT_EQ(Find("Suuzi")->Rect.LocalPosition.y, c.y);
    }
    Seconds(1);
    // Typed out: the "＠" is not typed, and the label shows where it stood.
    std::string typed = c.shown;
    // "＠" is three bytes in UTF-8, so erasing three removes the whole character. The loop is
    // needed because a line can hold two of them, as the "MaxDays2 と MaxDays2" case does.
    for (size_t at; (at = typed.find("＠")) != std::string::npos;) typed.erase(at, 3);
    EXPECT_EQ(Said().Value, typed);
    // A first character other than the terminator means a number is expected, so the label must
    // stay hidden for "あ／い".
    EXPECT_EQ(Visible("Suuzi"), *c.number != 0);
  }
}

TEST_F(StoryPlayer, TheNumberShowsWhenTypingReachesItsPlace) {
  St().StatG = 1234;
  OneLine("Ending1", "あいうえおNowStatG");
  Story().StartStory("Ending1");
  EXPECT_FALSE(Visible("Suuzi"));
  // Five characters stand before the placeholder. With at most one typed a frame, 0.03 s is about
  // two frames at 60 a second, too few to reach it; the further 0.1 s adds about six.
  Seconds(0.03);
  EXPECT_FALSE(Visible("Suuzi"));
  Seconds(0.1);
  EXPECT_TRUE(Visible("Suuzi"));
  EXPECT_EQ(Number().Value, "1234");
}

TEST_F(StoryPlayer, TheEndingsMoneyIsOnItsLabel) {
  St().StatG = 6000000;
  OneLine("Ending3", "EndUseG　　　Ｇ");
  Story().StartStory("Ending3");
  // No frame has run since StartStory, so EndFine and the label's text must both be ready before
  // the typing begins.
  EXPECT_EQ(Story().EndFine, 4000000);
  EXPECT_EQ(Number().Value, "4000000");
}

TEST_F(StoryPlayer, TheLineIsTypedCharacterByCharacter) {
  OneLine("Ending1", "あいうえおかきくけこ");  // ten characters, one a frame at most
  Story().StartStory("Ending1");
  Seconds(0.05);
  EXPECT_FALSE(Said().Value.empty());
  // Sizes are in bytes. The ten kana take 30, so anything below that means at least one character
  // is still to come.
  EXPECT_LT(Said().Value.size(), std::string("あいうえおかきくけこ").size());
  EXPECT_TRUE(Visible("StorySkipButton"));
  EXPECT_FALSE(Visible("StoryNextButton"));
  Seconds(0.3);
  EXPECT_EQ(Said().Value, "あいうえおかきくけこ");
  EXPECT_FALSE(Visible("StorySkipButton"));
}

struct VoiceCase {
  const char* balloon;
  const char* person1;
  const char* voice;
};

TEST_F(StoryPlayer, TheSpeakerGivesTheVoiceAtTheStartAndAfterEachBreath) {
  const VoiceCase cases[] = {
      {"L", "Police", "SEVoiceMan"},
      {"L", "Morrel2", "SEVoiceMan"},
      {"L", "HintGirl", "SEVoiceWoman"},
      {"L", "HintMan", "SEVoiceOld"},
      // The right balloon speaks for the right person (Morrel).
      {"R", "Death", "SEVoiceMan"},
      {"L", "Blank", "SENoVoice"},
      {"N", "Police", "SENoVoice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.balloon) + " " + c.person1);
    // One voice at the start and one after each of "。", "！", "？" and the full-width space make the
    // five expected below.
    OneLine("Ending1", "あい。う！え？お　か", c.balloon, c.person1);
    const size_t from = Sounds().size();
    Story().StartStory("Ending1");
    Seconds(1);
    EXPECT_EQ(Voices(c.voice, from), 5);
    EXPECT_EQ(Visible("FukidashiL"), std::string(c.balloon) == "L");
    EXPECT_EQ(Visible("FukidashiR"), std::string(c.balloon) == "R");
  }
  // The last case's scene is still loaded after the loop, so these are the pictures of its row:
  // Police, Morrel and Yatai.
  EXPECT_EQ(Find("Person1")->Get<Image>()->Sprite, "Face/Police");
  EXPECT_EQ(Find("Person2")->Get<Image>()->Sprite, "Face/Morrel");
  EXPECT_EQ(Find("Place")->Get<Image>()->Sprite, "Place/Yatai");
}

TEST_F(StoryPlayer, SkippingALineFinishesItAndTheLastOneEndsTheScene) {
  St().StatG = 77;
  // The "Other" row sits between the two "Ending2" rows, so the scene has to be gathered by key
  // and not read as one unbroken block.
  UseTable({{"SceneName", "Person1", "Person2", "Fukidashi", "Place", "Serif"},
            {"Ending2", "Miyako", "Morrel", "L", "Yatai", "ひとつめ の ながい ながい せりふ"},
            {"Other", "Miyako", "Morrel", "L", "Yatai", "べつ の シーン"},
            {"Ending2", "Miyako", "Morrel", "R", "Yatai", "ふたつめ NowStatG　Ｇ"}});
  Story().StartStory("Ending2");
  EXPECT_EQ(Story().ReadCountMax, 2);
  TapName("StorySkipButton");
  EXPECT_EQ(Said().Value, "ひとつめ の ながい ながい せりふ");
  EXPECT_TRUE(Visible("StoryNextButton"));
  EXPECT_FALSE(Visible("EndButton1"));
  TapName("StoryNextButton");
  EXPECT_TRUE(Visible("StorySkipButton"));
  TapName("StorySkipButton");
  // The rows of another key in between are never read.
  EXPECT_EQ(Said().Value, "ふたつめ 　Ｇ");
  // The skip jumps past the place where typing would have revealed the label, so it has to show
  // the label itself.
  EXPECT_TRUE(Visible("Suuzi"));
  EXPECT_TRUE(Visible("EndButton1"));
  EXPECT_FALSE(Visible("StoryNextButton"));
  EXPECT_FALSE(Visible("StorySkipButton"));
  EXPECT_FALSE(Visible("ButtonTrueSkip"));
  // Nothing typed later overwrites the finished line.
  Seconds(1);
  EXPECT_EQ(Said().Value, "ふたつめ 　Ｇ");
}

struct SkipCase {
  const char* key;
  bool wholeSceneSkip;
  int mode;
};

TEST_F(StoryPlayer, TheWholeSceneSkipIsOfferedOnlyOnFullScenesOfOpeningsAndEndings) {
  // Each scene starts on top of the one before, and full scenes alternate with short ones, so
  // ButtonTrueSkip has to be hidden again as well as shown.
  const SkipCase cases[] = {{"Opening", true, 0}, {"SkipOpening", false, 0},
                            {"Ending3", true, 1}, {"SkipEndingKarma1", false, 1},
                            {"Hint5", false, 2},  {"Hint21", false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Story().StartStory(c.key);
    EXPECT_GT(Story().ReadCountMax, 0) << "the game's tables hold the scene";
    EXPECT_EQ(Visible("ButtonTrueSkip"), c.wholeSceneSkip);
    EXPECT_EQ(Story().NowMode, c.mode);
    EXPECT_TRUE(Visible("StoryAll"));
  }
}

TEST_F(StoryPlayer, TheWholeSceneSkipPlaysTheShortSceneAndItsEndControl) {
  Story().StartStory("Opening");
  Seconds(0.05);  // in the middle of the first line
  TapName("ButtonTrueSkip");
  EXPECT_EQ(Story().NowStoryKey, "SkipOpening");
  EXPECT_FALSE(Visible("ButtonTrueSkip"));
  // The full scene's typing stops: only the short scene's line is typed.
  Seconds(2);
  std::string full = Story().NowSerif;
  for (size_t at; (at = full.find("＠")) != std::string::npos;) full.erase(at, 3);
  EXPECT_EQ(Said().Value, full);
  // A line can take two taps, one to finish it and one to go on. The guard stops after ten, so a
  // scene that never ends fails the check below instead of hanging the test.
  for (int guard = 0; guard < 10 && !Visible("EndButton0"); ++guard) {
    if (Visible("StorySkipButton"))
      TapName("StorySkipButton");
    else
      TapName("StoryNextButton");
  }
  EXPECT_TRUE(Visible("EndButton0"));
  EXPECT_FALSE(Visible("EndButton1"));
  EXPECT_FALSE(Visible("EndButton2"));
}

TEST_F(StoryPlayer, AKeyWithoutRowsEndsAtOnceAndStrangeKeysAndColumnsAreReported) {
  // Drains what was logged before, so the later TakeNew returns just the messages caused by the
  // steps below.
  game->Svc().log.TakeNew();
  UseTable({{"SceneName", "Person1", "Person2", "Fukidashi", "Place", "Serif", "Memo"},
            {"Ending4", "Miyako", "Morrel", "L", "Yatai", "ある", "めも"}});
  Story().StartStory("Ending1");
  EXPECT_EQ(Story().ReadCountMax, 0);
  EXPECT_TRUE(Visible("EndButton1"));
  EXPECT_FALSE(Visible("StoryNextButton"));
  EXPECT_EQ(Said().Value, "");
  // This key has no rows and fits no known kind of scene, so it falls back to mode 1 and still
  // ends on EndButton1.
  Story().StartStory("Mystery");
  EXPECT_EQ(Story().NowMode, 1);
  EXPECT_TRUE(Visible("EndButton1"));
  const auto lines = game->Svc().log.TakeNew();
  auto has = [&](const char* m) { return std::find(lines.begin(), lines.end(), m) != lines.end(); };
  EXPECT_TRUE(has("Keyに該当するストーリーがありません"));
  EXPECT_TRUE(has("ストーリーに分類不能な列がある"));
  EXPECT_TRUE(has("指定されたストーリーKeyはありません。モード１にします"));
  EXPECT_TRUE(has("ストーリー終了 Mode1"));
}

}  // namespace
