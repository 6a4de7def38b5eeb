// Where the store lives: an empty XDG_DATA_HOME counts as unset, so the game's
// folder goes under the home folder and never at the root of the file system.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/renderer.h"

TEST(PrefPath, AnEmptyXdgDataHomeMeansTheHomeFolder) {
  namespace fs = std::filesystem;
  fs::path home = fs::temp_directory_path() / ("burger-home-" + std::to_string(::getpid()));
  fs::create_directories(home);
  const char* oldHome = std::getenv("HOME");
  std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", "", 1);
  fs::path p = PrefPath("StudioTest", "prefpath-test");
  EXPECT_EQ(p.string().rfind((home / ".local/share/StudioTest/prefpath-test").string(), 0), 0u)
      << p;
  EXPECT_TRUE(fs::is_directory(home / ".local/share/StudioTest/prefpath-test"));
  unsetenv("XDG_DATA_HOME");
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
  fs::remove_all(home);
}
