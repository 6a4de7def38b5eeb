// The settings screen: the credits panel and its links, the player's settings
// across a restart, the resets behind their questions, and the debug panel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "credits/debug_controller.h"
#include "credits/license.h"
#include "credits/settings.h"
#include "data/stat_game.h"
#include "records/stat_player.h"
#include "run/run_fixture.h"

namespace {

class SettingScreen : public RunFixture {
 protected:
  // The object and its Text must both exist, as neither is checked.
  std::string TextOf(const std::string& name) { return Find(name)->Get<Text>()->Value; }
  // Looked up anew on each call, so it stays right after a second Start has replaced the game.
  StatPlayer& P() { return *Comp<StatPlayer>(); }
  // Counts whole lines that match exactly, over everything in the current game's log.
  int Count(const std::string& line) {
    const auto& lines = game->Svc().log.Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  void OpenSettings() { Tap("ButtonSetting"); }
};

TEST_F(SettingScreen, OpeningTheCreditsTwiceLogsAndroidTwiceAndShowsEveryLink) {
  OpenSettings();
  Tap("SettingLicense");
  Tap("LicenseClose");
  EXPECT_FALSE(Visible("LicenseAll"));
  Tap("SettingLicense");
  EXPECT_TRUE(Visible("LicenseAll"));
  // The line is logged each time the panel opens, not once a game.
  EXPECT_EQ(Count("android"), 2);
  // The full licence texts open over the credits and close back to them.
  Tap("LicenseFull");
  EXPECT_TRUE(Visible("LicenseText"));
  Tap("LicenseTextClose");
  EXPECT_FALSE(Visible("LicenseText"));
  EXPECT_TRUE(Visible("LicenseAll"));
  for (const char* link : {"LinkJF20", "LinkJF68", "LinkPixel", "LinkZembly", "LinkKoka",
                           "LinkLetterSpacing", "LinkCSV"})
    EXPECT_TRUE(Visible(link)) << link;
}

TEST_F(SettingScreen, EveryLinkOpensItsWorksPageAndTheTwoFontEntriesShareOne) {
  OpenSettings();
  Tap("SettingLicense");
  struct Link {
    const char* button;
    const char* operation;
  };
  // The order matters: the loop below collects the addresses of the first seven rows on their own.
  const Link links[] = {
      {"LinkJF20", "OpenJF20"},         {"LinkJF68", "OpenJF68"},
      {"LinkPixel", "OpenPixel"},       {"LinkZembly", "OpenZembly"},
      {"LinkKoka", "OpenKoka"},         {"LinkLetterSpacing", "OpenLetterSpacing"},
      {"LinkCSV", "OpenCSV"},           {"LinkAyu", "OpenAyu"},
      {"LinkSdlImage", "OpenSdlImage"}, {"LinkBox2D", "OpenBox2D"},
      {"LinkSqlite", "OpenSqlite"},     {"LinkFreeType", "OpenFreeType"},
      {"LinkZlib", "OpenZlib"}};
  // A reference to the app's own list, so it grows as the links are tapped.
  const auto& opened = game->Svc().app.OpenedURLs();
  std::set<std::string> seven;
  for (const Link& l : links) {
    const size_t before = opened.size();
    Tap(l.button);
    ASSERT_EQ(opened.size(), before + 1) << l.button;
    const char* url = License::UrlOf(l.operation);
    ASSERT_NE(url, nullptr) << l.operation;
    EXPECT_EQ(opened.back(), url) << l.button;
    // LinkJF20 and LinkJF68 share an address. By the time the second is tapped, the first has
    // already logged it, which makes two lines; the other addresses appear once.
    EXPECT_EQ(Count(std::string("open ") + url), l.button == std::string("LinkJF68") ? 2 : 1)
        << "a headless run logs the address it would open";
    // The distance from the start of the array is the row's index.
    if (&l - links < 7) seven.insert(url);
  }
  // Wrapped in a string so that the text is compared and not the two pointers.
  EXPECT_EQ(std::string(License::UrlOf("OpenJF20")), License::UrlOf("OpenJF68"));
  EXPECT_EQ(seven.size(), 6u) << "the seven links open six pages";
  // Every work of the panel has a page of its own but the shared font one.
  std::set<std::string> all;
  for (const License::Work& w : License::Works()) all.insert(w.url);
  // Of all the works, two share a page, so there is one address fewer than there are works.
  EXPECT_EQ(all.size(), License::Works().size() - 1);
}

TEST_F(SettingScreen, SettingsComeBackAfterARestart) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("burger-settings-test-" + std::to_string(::getpid()) + ".sqlite");
  // A leftover file would bring old settings into what has to be a first start.
  std::filesystem::remove(file);
  Start(7, 720, 1280, file);
  EXPECT_EQ(game->Svc().audio.Gain(), 1.f) << "a first start plays at full volume";
  OpenSettings();
  for (int i = 0; i < 3; ++i) Tap("SettingVolumeDown");
  Tap("SettingMute");
  Tap("SettingFullScreen");
  // Each tap lowers the volume by one of ten steps, so three taps from full leave 7, or 0.7 as a
  // gain.
  EXPECT_EQ(TextOf("SettingVolumeText"), "7");
  EXPECT_EQ(TextOf("SettingMuteText"), "なし");
  EXPECT_EQ(TextOf("SettingFullScreenText"), "オン");
  EXPECT_EQ(game->Svc().audio.Gain(), 0.f);
  EXPECT_TRUE(game->Svc().app.Fullscreen());

  // The same file is passed again, so the settings can only come from what the first game stored.
  Start(7, 720, 1280, file);  // a later launch
  EXPECT_EQ(game->Svc().audio.Gain(), 0.f) << "muted stays muted";
  // Muting brings the gain to 0 but keeps the chosen volume apart from it, ready for when the
  // sound returns.
  EXPECT_FLOAT_EQ(game->Svc().audio.EffectsVolume(), 0.7f);
  EXPECT_TRUE(game->Svc().app.Fullscreen());
  OpenSettings();
  EXPECT_EQ(TextOf("SettingVolumeText"), "7");
  EXPECT_EQ(TextOf("SettingMuteText"), "なし");
  // Turning the volume up is asking to hear it.
  Tap("SettingVolumeUp");
  // One step up from 0.7 gives 0.8, and the mute is lifted by the same tap.
  EXPECT_FLOAT_EQ(game->Svc().audio.Gain(), 0.8f);
  Tap("SettingFullScreen");
  EXPECT_FALSE(game->Svc().app.Fullscreen());
  // The settings keep to keys of their own: no record of play changed.
  EXPECT_EQ(P().ExistSave, 0);
  EXPECT_EQ(P().TotalCountPlay, 0);
  // The game is let go before its store file is deleted.
  game.reset();
  std::filesystem::remove(file);
}

TEST_F(SettingScreen, EachResetAsksFirstSayingWhatWillBeLost) {
  struct Case {
    const char* button;
    const char* mentions;  // what the question names
    bool mentionsSave;
  };
  // Erasing the scores leaves the saved run alone, so its question is the one that must not
  // mention the save.
  const Case cases[] = {{"SettingResetTutorial", "チュートリアル", true},
                        {"SettingResetOpening", "オープニング", true},
                        {"SettingResetScore", "ハイスコア", false},
                        {"SettingResetAll", "ずかん", true}};
  for (const Case& c : cases) {
    // Every row starts with something to lose in each record, so that a reset which ignored the
    // refusal would show.
    P().ExistSave = 1;
    P().FlagStoryOP = P().FlagTutorialFirstFeed = 1;
    P().Slots[0] = {3, 10, 1, 20, 10, 5000, 6000, 1, 3};
    P().CustomerList[5] = 1;
    OpenSettings();
    Tap(c.button);
    ASSERT_TRUE(Visible("PopupReset")) << c.button;
    const std::string q = TextOf("PopupResetText");
    EXPECT_NE(q.find(c.mentions), std::string::npos) << q;
    // Checks both directions: the word for the save must be there when expected and missing when
    // not.
    EXPECT_EQ(q.find("セーブ") != std::string::npos, c.mentionsSave) << q;
    // Declining leaves everything as it was.
    Tap("PopupResetCancel");
    EXPECT_FALSE(Visible("PopupReset"));
    EXPECT_EQ(P().ExistSave, 1);
    EXPECT_EQ(P().FlagStoryOP, 1);
    EXPECT_EQ(P().Slots[0][1], 10);
    EXPECT_EQ(P().CustomerList[5], 1);
    // Back to the title, where the next round can tap the settings button again.
    Tap("SettingBack");
  }
  // With no run saved, the question does not speak of one.
  P().ExistSave = 0;
  OpenSettings();
  Tap("SettingResetTutorial");
  EXPECT_EQ(TextOf("PopupResetText").find("セーブ"), std::string::npos);
  Tap("PopupResetCancel");
}

TEST_F(SettingScreen, ConfirmedResetsEraseOnlyWhatTheySaid) {
  // Fills the records again before each reset, since the one before has erased a part of them.
  auto arm = [&] {
    P().ExistSave = 1;
    P().FlagStoryOP = P().FlagTutorialFirstFeed = 1;
    P().Slots[0] = {3, 10, 1, 20, 10, 5000, 6000, 4, 3};
    P().TotalCountPlay = 4;
    P().CustomerList[5] = 1;
    P().WriteCustomerList();
  };
  OpenSettings();
  arm();
  Tap("SettingResetTutorial");
  Tap("PopupResetOK");
  EXPECT_FALSE(Visible("PopupReset"));
  EXPECT_EQ(P().FlagTutorialFirstFeed, 0);
  EXPECT_EQ(P().FlagStoryOP, 1);
  // A tutorial reset also drops the saved run, but keeps the opening flag and the scores.
  EXPECT_EQ(P().ExistSave, 0);
  EXPECT_EQ(P().Slots[0][1], 10);
  EXPECT_FALSE(TextOf("SettingNotice").empty());

  arm();
  Tap("SettingResetOpening");
  Tap("PopupResetOK");
  EXPECT_EQ(P().FlagStoryOP, 0);
  // The opposite of the reset before: the opening flag is cleared and the tutorial flag stays.
  EXPECT_EQ(P().FlagTutorialFirstFeed, 1);

  arm();
  Tap("SettingResetScore");
  Tap("PopupResetOK");
  EXPECT_EQ(P().Slots[0][1], 0);
  EXPECT_EQ(P().ExistSave, 1) << "erasing the scores keeps the saved run";
  EXPECT_EQ(P().CustomerList[5], 1);
  // The next finished run is play number 1, and the emptied lines cannot be opened.
  P().TotalCountPlay += 1;
  P().MaxDays = 30;
  P().MaxG = 10;
  EXPECT_EQ(P().CheckHighScore(), 1);
  // The armed records held play number 4 both here and in the play count. A 1 shows that the score
  // reset also set the count back to 0 before the finished run added one.
  EXPECT_EQ(P().Slots[0][7], 1);
  Tap("SettingBack");
  // Clears the result just entered, so that all five score lines are empty when their buttons are
  // checked.
  P().ScoreReset();
  Tap("ButtonHighScore");
  for (int s = 1; s <= 5; ++s)
    EXPECT_FALSE(Find("ScoreButton" + std::to_string(s))->Get<Button>()->Interactable) << s;
  Tap("HighScoreBack");

  OpenSettings();
  arm();
  Tap("SettingResetAll");
  Tap("PopupResetOK");
  // The widest reset clears the library, the opening flag and the saved run together.
  EXPECT_EQ(P().CustomerList[5], 0);
  EXPECT_EQ(P().FlagStoryOP, 0);
  EXPECT_EQ(P().ExistSave, 0);
  EXPECT_EQ(P().Slots[0][1], 10) << "the library reset keeps the high scores";
}

class DebugPanel : public RunFixture {
 protected:
  void StartDebug(bool debug) {
    // Set before Start, which builds the game with it.
    debugPanel = debug;
    Start();
    // A player who has seen the opening: the run starts at once.
    Comp<StatPlayer>()->FlagStoryOP = 1;
  }
};

TEST_F(DebugPanel, PlayersNeverSeeIt) {
  StartDebug(false);
  EXPECT_FALSE(Visible("DebugOpen"));
  EXPECT_FALSE(Visible("DebugAnyButton"));
  // Calls the handler directly, past the hidden button: the panel must stay shut even then.
  Comp<DebugController>()->DebugButtonOpen();
  EXPECT_FALSE(Visible("DebugAnyButton"));
}

TEST_F(DebugPanel, ItsShortcutsGoThroughTheRunsOwnCounters) {
  StartDebug(true);
  ASSERT_TRUE(Visible("DebugOpen"));
  Tap("ButtonStart");
  ASSERT_TRUE(Until("Button4Items1", 30));
  Seconds(3);
  StatGame& run = *Comp<StatGame>();
  // Taken after the run has settled, as the values to compare with once the shortcuts are used.
  const int money = run.StatG, days = run.StatDays;
  ASSERT_EQ(days, 1);
  Tap("DebugOpen");
  EXPECT_TRUE(Visible("DebugAnyButton"));
  EXPECT_FALSE(Visible("DebugOpen"));
  Tap("DebugGup");
  Seconds(6);
  EXPECT_EQ(run.StatG, money + DebugController::kMoney);
  // The figure on screen has to match the run's own value after the wait, not just be close to it.
  EXPECT_EQ(Find("TextG")->Get<Text>()->Value, std::to_string(run.StatG));
  Tap("DebugSus");
  Seconds(3);
  EXPECT_FLOAT_EQ(run.StatSus, 10.f);
  Tap("DebugStart");
  EXPECT_EQ(run.StatDays, 6) << "the day before the first Sunday";
  EXPECT_EQ(Find("TextDays")->Get<Text>()->Value, "6");
  Tap("DebugDay29");
  EXPECT_EQ(run.StatDays, 29);
  Tap("DebugLibrary");
  auto& list = Comp<StatPlayer>()->CustomerList;
  // Counting starts at index 5, the first entry the tests above use for a customer, and one row of
  // the table has no entry of its own.
  EXPECT_EQ(std::count(list.begin() + 5, list.end(), 1), run.CustomerAllData.Rows() - 1);
  Tap("DebugClose");
  EXPECT_FALSE(Visible("DebugAnyButton"));
  // The panel and the button that opens it take turns: closing one brings back the other.
  EXPECT_TRUE(Visible("DebugOpen"));
}

}  // namespace
