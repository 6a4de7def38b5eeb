// The command line as a user meets it: a script that cannot be read is a
// wrong command line, never a run that did nothing and says it succeeded.
#include <gtest/gtest.h>

#include "e2e/game_process.h"

namespace e2e {

TEST(CommandLineEndToEnd, AScriptThatIsAFolderOrMissingIsRefused) {
  std::filesystem::path dir = FreshDir("script-folder");
  for (const std::filesystem::path& script : {dir, dir / "no-such-script.txt"}) {
    GameRun r = RunGame(
        {"--headless", "--store", (dir / "store.sqlite").string(), "--script", script.string()});
    EXPECT_EQ(r.exitCode, 2) << script << "\n" << r.errors;
    EXPECT_NE(r.errors.find("cannot read the script"), std::string::npos) << r.errors;
  }
}

}  // namespace e2e
