// The debug log: its file beside the store, kept to a size, the echo to
// standard error only when asked, and what the libraries print caught.
#include "platform/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as written, so line ends and Japanese text compare exactly. A file
// that cannot be opened gives an empty string and no error.
std::string Slurp(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs going on side by side out of each other's
    // folders.
    dir = fs::temp_directory_path() /
          ("burger-log-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(LogFile, LinesGoToTheFileAndStayInMemoryButNotOnStderr) {
  Log log;
  ASSERT_TRUE(log.OpenFile(dir / "store.log"));
  ::testing::internal::CaptureStderr();
  log.Write("Screen Width : 720");
  log.Write("ちょうど");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  std::string text = Slurp(dir / "store.log");
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // file begins with the header.
  EXPECT_EQ(text.rfind("---- started ", 0), 0u) << text;
  EXPECT_NE(text.find("\nScreen Width : 720\nちょうど\n"), std::string::npos) << text;
  // The "started" header is missing here: it goes into the file and is not one of the log's own
  // lines.
  EXPECT_EQ(log.TakeNew(), (std::vector<std::string>{"Screen Width : 720", "ちょうど"}));

  // A second run appends after the first.
  Log again;
  // The first Log still has the file open, so the second must append beside it and not cut the
  // file short.
  ASSERT_TRUE(again.OpenFile(dir / "store.log"));
  again.Write("second run");
  text = Slurp(dir / "store.log");
  EXPECT_NE(text.find("ちょうど\n---- started "), std::string::npos) << text;
  EXPECT_NE(text.find("second run\n"), std::string::npos);
}

TEST_F(LogFile, EchoesToStderrOnlyWhenAsked) {
  Log log;
  log.SetEcho(true);
  ::testing::internal::CaptureStderr();
  log.Write("shown");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "shown\n");
}

TEST_F(LogFile, KeptToItsLimitWithOneOlderFile) {
  const fs::path file = dir / "store.log";
  Log log;
  // The hundred lines come to 1890 bytes against a limit of 200, so the file has to be moved aside
  // several times during the loop.
  ASSERT_TRUE(log.OpenFile(file, 200));
  for (int i = 0; i < 100; ++i) log.Write("line " + std::to_string(i) + " of the day");
  EXPECT_LE(fs::file_size(file), 200u);
  EXPECT_LE(fs::file_size(dir / "store.log.1"), 200u);
  EXPECT_NE(Slurp(file).find("line 99 of the day\n"), std::string::npos);
  EXPECT_EQ(log.Lines().size(), 100u);  // memory keeps everything for the script driver
  // The log lets go of the file before the test writes to it directly.
  log.CloseFile();
  // A file already past the limit when the game starts is moved aside first.
  std::ofstream(file, std::ios::app) << std::string(300, 'x') << "\n";
  Log next;
  ASSERT_TRUE(next.OpenFile(file, 200));
  next.Write("fresh");
  EXPECT_NE(Slurp(dir / "store.log.1").find(std::string(300, 'x')), std::string::npos);
  EXPECT_EQ(Slurp(file).find('x'), std::string::npos);
}

TEST_F(LogFile, AFolderThatCannotBeWrittenKeepsTheLogInMemory) {
  Log log;
  // The parent folder does not exist, and OpenFile reports that by returning false instead of
  // creating it.
  EXPECT_FALSE(log.OpenFile(dir / "no-such-folder" / "store.log"));
  log.Write("still kept");
  EXPECT_TRUE(log.Contains("still kept"));
}

TEST(LogFileName, BesideTheStoreNamedAfterIt) {
  // An extension is replaced, and a name without one simply gets ".log" added.
  EXPECT_EQ(LogFileFor("/data/game/store.sqlite"), fs::path("/data/game/store.log"));
  EXPECT_EQ(LogFileFor("/tmp/run-7"), fs::path("/tmp/run-7.log"));
  EXPECT_EQ(LogFileFor("/tmp/odd.log"), fs::path("/tmp/odd.log.log"));  // never the store itself
}

TEST(CatchStderr, ReturnsTheLinesPrintedAndRestoresStderr) {
  // One line goes through the C stream and the rest straight to descriptor 2, so catching has to
  // work on the descriptor itself. The count of 17 is 7 bytes for "second" with its line end plus
  // 10 for "no newline", which is returned although no line end follows.
  auto lines = CatchStderr([] {
    std::fputs("ALSA lib pcm.c: Unknown PCM default\n", stderr);
    ::write(2, "second\nno newline", 17);
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"ALSA lib pcm.c: Unknown PCM default", "second",
                                             "no newline"}));
  ::testing::internal::CaptureStderr();
  std::fputs("after\n", stderr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "after\n");
}

}  // namespace
