// The end of a run: the ending the money and karma choose, the end card with
// the money the ending takes, the rank-in or the hint scene, and the menu; and
// the opening a new player sees once.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "run/run_play.h"
#include "story/story_controller.h"

namespace {

class Endings : public RunPlay {
 protected:
  StoryController& Story() { return *Comp<StoryController>(); }

  // Reads the scene to its end control the way a player does.
  void ReadToTheEnd() {
    for (int guard = 0; guard < 40; ++guard) {
      if (Visible("EndButton0") || Visible("EndButton1") || Visible("EndButton2")) return;
      if (Visible("StorySkipButton"))
        TapName("StorySkipButton");
      else if (Visible("StoryNextButton"))
        TapName("StoryNextButton");
      else
        game->RunFrames(1);
    }
    FAIL() << "the scene " << Story().NowStoryKey << " never ended";
  }
  // The end card, once the money has counted down.
  void ToTheEndCard() {
    ReadToTheEnd();
    TapName("EndButton1");
    ASSERT_TRUE(Visible("PopupGameOver"));
    ASSERT_TRUE(WaitFor([&] { return game->InputEnabled(); }, 30));
  }
  // A run that has reached its end: money and karma as given, on `day`.
  void EndRun(int money, float karma, int day) {
    StartRun();
    St().StatG = money;
    St().StatSus = karma;
    St().StatDays = day;
    if (karma >= 100)
      G().GameOver();
    else
      G().DaysEnd();
  }
  bool Played(const std::string& clip, size_t from) {
    for (size_t i = from; i < Sounds().size(); ++i)
      if (Sounds()[i].clip == clip) return true;
    return false;
  }
};

struct EndingCase {
  int money;
  float karma;
  const char* key;
  int left;  // money after the end card
  const char* message;
  const char* picture;
  int card;
  const char* sound;
};

TEST_F(Endings, MoneyAndKarmaChooseTheEndingAndItsCardTakesItsMoney) {
  const EndingCase cases[] = {
      {2999999, 0, "Ending1", 0, "ゲームオーバー！", "dorei", 2, "SEBadEnd"},
      {3000000, 0, "Ending2", 0, "スコア０クリア！", "tabi", 3, "SEGoodEnd"},
      {4999999, 0, "Ending2", 0, "スコア０クリア！", "tabi", 3, "SEGoodEnd"},
      {5000000, 0, "Ending3", 0, "ゲームクリア！", "shop", 5, "SEGoodEnd"},
      {6000000, 0, "Ending3", 2000000, "ゲームクリア！", "shop", 5, "SEGoodEnd"},
      {9999999, 0, "Ending3", 9999998, "ゲームクリア！", "shop", 5, "SEGoodEnd"},
      {10000000, 0, "Ending4", 10000000, "パーフェクトクリア！", "win", 6, "SEGoodEnd"},
      {4999999, 100, "EndingKarma1", 0, "ゲームオーバー！", "arrest", 1, "SEBadEnd"},
      {5000000, 100, "EndingKarma2", 0, "ゲームクリア…？", "tabi", 4, "SEGoodEnd"},
      {7000000, 100, "EndingKarma2", 2000000, "ゲームクリア…？", "tabi", 4, "SEGoodEnd"},
  };
  for (bool skip : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.key) + (skip ? " skipped" : "") + " with " +
                   std::to_string(c.money));
      G().GoMenu();
      EndRun(c.money, c.karma, c.karma >= 100 ? 12 : 30);
      EXPECT_EQ(Story().NowStoryKey, c.key);
      EXPECT_TRUE(Visible("ButtonTrueSkip"));
      // Skipping the whole scene gives the same card.
      if (skip) {
        TapName("ButtonTrueSkip");
        EXPECT_EQ(Story().NowStoryKey, std::string("Skip") + c.key);
      }
      const size_t from = Sounds().size();
      ToTheEndCard();
      EXPECT_FALSE(Visible("StoryAll"));
      EXPECT_EQ(St().StatG, c.left);
      EXPECT_EQ(Find("PopupGameOverText")->Get<Text>()->Value, c.message);
      EXPECT_EQ(Find("PopupGameOverEndcard")->Get<Image>()->Sprite,
                std::string("Endcard/") + c.picture);
      EXPECT_EQ(P().EndCard, c.card);
      EXPECT_TRUE(Played(c.sound, from));
      EXPECT_EQ(G().runState.BadEndFlag, std::string(c.sound) == "SEBadEnd" ? 1 : 0);
    }
  }
}

TEST_F(Endings, AGoodEndingThatRanksAnnouncesItAndLeadsToTheTableWithItsLineGlowing) {
  EndRun(10000000, 0, 30);
  ToTheEndCard();
  const size_t from = Sounds().size();
  TapName("PopupGameOverOK");
  EXPECT_TRUE(Visible("PopupRankIn"));
  EXPECT_FALSE(Visible("PopupGameOver"));
  EXPECT_TRUE(Played("SEGoodEnd", from));
  EXPECT_EQ(P().TotalCountPlay, 1);
  // The table's line: days (a day-limit run records 30) and money.
  ASSERT_EQ(P().RankInNumber, 1);
  EXPECT_EQ(P().Slots[0][1], 30);
  EXPECT_EQ(P().Slots[0][5], 10000000);
  TapName("PopupRankInOK");
  EXPECT_TRUE(Visible("HighScore"));
  EXPECT_FALSE(Visible("Menu"));
  EXPECT_FALSE(Visible("Game"));
  EXPECT_FALSE(Visible("PopupRankIn"));
  Seconds(0.3);
  EXPECT_TRUE(Find("Score1")->Get<Shadow>()->Enabled()) << "the new line glows";
  EXPECT_FALSE(Find("Score2")->Get<Shadow>()->Enabled());
  TapName("HighScoreBack");
  EXPECT_TRUE(Visible("Menu"));
}

TEST_F(Endings, ABadEndingThatRanksIsStoredQuietlyAndAHintFollows) {
  // Day 12, karma full, little money: the arrest. The table is empty, so it ranks.
  EndRun(1000, 100, 12);
  ToTheEndCard();
  EXPECT_EQ(St().StatG, 0);
  TapName("PopupGameOverOK");
  EXPECT_FALSE(Visible("PopupRankIn"));
  ASSERT_EQ(P().RankInNumber, 1);
  EXPECT_EQ(P().Slots[0][1], 12);  // the day karma ended it
  EXPECT_EQ(P().Slots[0][8], 1);   // the arrest's card
  // Stored: a later launch on the same store would read it back.
  EXPECT_EQ(game->Svc().store.GetInt(P().TotalCountPlayKey), 1);
  // A hint scene, one of the nineteen drawn, without the whole-scene skip.
  const std::string key = Story().NowStoryKey;
  ASSERT_EQ(key.rfind("Hint", 0), 0u) << key;
  const int n = std::stoi(key.substr(4));
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 19);
  EXPECT_TRUE(Visible("StoryAll"));
  EXPECT_FALSE(Visible("ButtonTrueSkip"));
  ReadToTheEnd();
  EXPECT_TRUE(Visible("EndButton2"));
  TapName("EndButton2");
  EXPECT_TRUE(Visible("Menu"));
  EXPECT_FALSE(Visible("StoryAll"));
}

TEST_F(Endings, ARunOutsideTheTableGetsAHint) {
  StatPlayer& p = P();
  for (auto& slot : p.Slots) slot.fill(0);
  for (int k = 0; k < 5; ++k) p.Slots[k][5] = 90000000;  // MaxG of five strong runs
  EndRun(6000000, 0, 30);
  ToTheEndCard();
  TapName("PopupGameOverOK");
  EXPECT_FALSE(Visible("PopupRankIn"));
  EXPECT_EQ(Story().NowMode, 2);
  EXPECT_EQ(P().TotalCountPlay, 1);
}

using Opening = RunFixture;

TEST_F(Opening, ANewPlayerSeesItOnceAndItsEndControlStartsTheRun) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("story-opening-test-" + std::to_string(::getpid()) + ".sqlite");
  std::filesystem::remove(file);
  Start(7, 720, 1280, file);
  Tap("ButtonStart");
  auto* story = Comp<StoryController>();
  EXPECT_EQ(story->NowStoryKey, "Opening");
  EXPECT_TRUE(Visible("StoryAll"));
  EXPECT_TRUE(Visible("ButtonTrueSkip"));
  EXPECT_FALSE(Visible("Status"));
  // Stored before it plays: leaving now still counts as seen.
  EXPECT_EQ(game->Svc().store.GetInt(Comp<StatPlayer>()->FSOPKey), 1);
  Tap("ButtonTrueSkip");
  for (int guard = 0; guard < 10 && !Visible("EndButton0"); ++guard)
    Tap(Visible("StorySkipButton") ? "StorySkipButton" : "StoryNextButton");
  ASSERT_TRUE(Visible("EndButton0"));
  Tap("EndButton0");
  EXPECT_FALSE(Visible("StoryAll"));
  EXPECT_EQ(Comp<StatGame>()->StatDays, 1);

  // The next launch on the same store goes straight to the run.
  Start(7, 720, 1280, file);
  Tap("ButtonStart");
  EXPECT_FALSE(Visible("StoryAll"));
  EXPECT_EQ(Comp<StatGame>()->StatDays, 1);
  game.reset();
  std::filesystem::remove(file);
}

}  // namespace
