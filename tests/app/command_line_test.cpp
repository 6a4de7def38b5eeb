// The command line: every option, its value checks, and the messages for bad input.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

// Holds the options alone, without a program name in front. Taking the vector by value lets each
// test write its arguments as a braced list.
CommandLineResult Parse(std::vector<std::string> args) { return ParseCommandLine(args); }

TEST(CommandLineTest, ReadsEveryOption) {
  // The lone dash after --script is accepted as its value, while the cases further down refuse
  // --headless as the value of --store.
  auto r =
      Parse({"--headless", "--seed", "42", "--store", "/tmp/s.sqlite", "--assets", "a", "--script",
             "-", "--screenshot-dir", "shots", "--size", "1080x2340", "--frames", "5"});
  ASSERT_TRUE(r.ok) << r.error;
  const CommandLine& c = r.cl;
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(c.seed, 42u);
  EXPECT_EQ(c.store, std::filesystem::path("/tmp/s.sqlite"));
  EXPECT_EQ(c.assets, std::filesystem::path("a"));
  EXPECT_EQ(c.script, "-");
  EXPECT_EQ(c.screenshotDir, std::filesystem::path("shots"));
  // The size is split at the x with the width first, so 1080x2340 gives 1080 and 2340.
  EXPECT_EQ(c.width, 1080);
  EXPECT_EQ(c.height, 2340);
  EXPECT_EQ(c.frames, 5);
  EXPECT_FALSE(c.autoplay);
}

TEST(CommandLineTest, DefaultsWhenNothingIsGiven) {
  auto r = Parse({});
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.cl.headless);
  EXPECT_FALSE(r.cl.seed);
  // An absent store stays empty instead of getting a default path, so the caller can tell the two
  // apart.
  EXPECT_FALSE(r.cl.store);
  EXPECT_EQ(r.cl.width, 720);
  EXPECT_EQ(r.cl.height, 1280);
  // The debug log reaches the terminal only when asked.
  EXPECT_FALSE(r.cl.verbose);
  EXPECT_TRUE(Parse({"--verbose", "--headless"}).cl.verbose);
  // The list of options checked against the usage text in the last test leaves --verbose out, so
  // it is checked here.
  EXPECT_NE(Usage().find("--verbose"), std::string::npos);
}

TEST(CommandLineTest, AutoplayTakesAnOptionalNumberOfRuns) {
  EXPECT_EQ(Parse({"--autoplay"}).cl.autoplay, 1);
  EXPECT_EQ(Parse({"--autoplay", "3", "--headless"}).cl.autoplay, 3);
  // A word that starts another option is not taken as the count: autoplay falls back to 1 and
  // --headless is still read.
  auto r = Parse({"--autoplay", "--headless"});
  EXPECT_EQ(r.cl.autoplay, 1);
  EXPECT_TRUE(r.cl.headless);
  // A word that is not an option is taken as the count, so it has to be a whole number of at least
  // 1 or the line is refused.
  EXPECT_FALSE(Parse({"--autoplay", "many"}).ok);
  EXPECT_FALSE(Parse({"--autoplay", "0"}).ok);
}

TEST(CommandLineTest, StrategyAndRecord) {
  EXPECT_EQ(Parse({"--autoplay"}).cl.strategy, "careful");
  for (const char* s : {"careful", "greedy", "random"})
    EXPECT_EQ(Parse({"--autoplay", "--strategy", s}).cl.strategy, s);
  auto r = Parse({"--record", "run.txt"});  // the window's taps
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.cl.record, std::filesystem::path("run.txt"));
  // Recording without a window is accepted when the bot supplies the taps; --headless with
  // --record alone is among the refused cases below.
  EXPECT_TRUE(Parse({"--headless", "--autoplay", "--record", "run.txt"}).ok);
}

TEST(CommandLineTest, BadInputIsRefusedNamingTheArgument) {
  // The second field is a piece of the expected message, not the whole of it, so the wording
  // around it may change.
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--seed"}, "--seed"},
      {{"--seed", "-3"}, "--seed"},
      {{"--seed", "12x"}, "--seed"},
      {{"--store"}, "--store"},
      {{"--store", "--headless"}, "--store"},
      {{"--size", "720"}, "--size"},
      {{"--size", "0x100"}, "--size"},
      {{"--size", "720x1280x3"}, "--size"},
      {{"--frames", "-1"}, "--frames"},
      {{"--script"}, "--script"},
      {{"--bogus"}, "--bogus"},
      {{"--script", "a.txt", "--autoplay"}, "together"},
      {{"--autoplay", "--strategy", "lucky"}, "--strategy"},
      {{"--autoplay", "--strategy"}, "--strategy"},
      {{"--strategy", "greedy"}, "--strategy needs --autoplay"},
      {{"--record"}, "--record"},
      {{"--record", "a.txt", "--script", "b.txt"}, "together"},
      {{"--headless", "--record", "a.txt"}, "--record needs"},
  };
  // The first argument labels a failure, so a row needs at least one argument.
  for (auto& c : cases) {
    auto r = Parse(c.args);
    EXPECT_FALSE(r.ok) << c.args[0];
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
  }
}

TEST(CommandLineTest, HelpAndVersion) {
  EXPECT_TRUE(Parse({"--help"}).cl.help);
  EXPECT_TRUE(Parse({"--version"}).cl.version);
  EXPECT_TRUE(Parse({"--check-content"}).cl.checkContent);
  EXPECT_TRUE(Parse({"--debug"}).cl.debug);
  EXPECT_FALSE(Parse({"--headless"}).cl.debug);
  // This list is kept by hand: a new option is checked against the usage text only once it is
  // added here.
  for (const char* option :
       {"--headless", "--seed", "--store", "--assets", "--script", "--autoplay", "--screenshot-dir",
        "--check-content", "--size", "--frames", "--debug", "--strategy", "--record"})
    EXPECT_NE(Usage().find(option), std::string::npos) << option;
}

}  // namespace
