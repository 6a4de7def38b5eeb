/*
 * Checks the screen and the log right after the game loads, and that the quit button raises the
 * quit request.
 */
#include "platform/layout_check.h"
#include "run/run_fixture.h"

using SceneLoad = RunFixture;

TEST_F(SceneLoad, TheGameStartsOnTheMainMenu) {
  EXPECT_TRUE(Visible("Menu"));
  EXPECT_FALSE(Visible("Game"));
  for (const char* b :
       {"ButtonStart", "ButtonHighScore", "ButtonLibrary", "ButtonSetting", "ButtonQuit"})
    EXPECT_TRUE(Visible(b)) << b;
  auto& log = game->Svc().log;
  EXPECT_TRUE(log.Contains("Screen Width : 720"));
  // The two spaces before "height" belong to the logged text.
  EXPECT_TRUE(log.Contains("Screen  height: 1280"));
  EXPECT_TRUE(log.Contains("ちょうど") || log.Contains("縦長"));
}

TEST_F(SceneLoad, QuitLeavesTheProgram) {
  Tap("ButtonQuit");
  EXPECT_TRUE(game->Svc().app.QuitRequested());
}
