// The game's scene binds every object its controllers use when it loads: an
// object renamed in a scene file stops the load, and the message names the
// file, the object that refers to it and the name it looked for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/game.h"
#include "platform/platform_components.h"
#include "platform/scene_loader.h"
#include "run/register.h"

namespace {

namespace fs = std::filesystem;

// The built scene files, copied to a folder of their own to be broken.
class SceneCopy {
 public:
  SceneCopy() {
    static int n = 0;
    root_ = fs::temp_directory_path() /
            ("burger-scene-names-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(root_);
    fs::create_directories(root_);
    fs::copy(fs::path(BURGER_ASSET_OUT) / "scene", root_ / "scene", fs::copy_options::recursive);
  }
  ~SceneCopy() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Replaces the first `from` in the file; false when it is not there.
  bool Replace(const std::string& file, const std::string& from, const std::string& to) const {
    const fs::path path = root_ / "scene" / file;
    std::stringstream ss;
    ss << std::ifstream(path, std::ios::binary).rdbuf();
    std::string text = ss.str();
    const size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary) << text;
    return true;
  }
  SceneLoadResult Load() const {
    Game game(GameOptions{.assets = root_.string()});
    game.Svc().log.SetEcho(false);
    RegisterPlatformComponents(game.Svc().registry);
    RegisterGameComponents(game.Svc().registry);
    return LoadSceneFile(game.GetScene(), game.Svc().registry, game.Svc().resources,
                         "scene/main.json");
  }

 private:
  fs::path root_;
};

TEST(SceneNames, TheShippedSceneLoads) {
  SceneLoadResult r = SceneCopy().Load();
  EXPECT_TRUE(r.ok) << r.error;
}

TEST(SceneNames, ARenamedObjectStopsTheLoadNamingFileUserAndName) {
  struct Case {
    const char* file;    // where the object is renamed
    const char* object;  // its name
    const char* user;    // the component whose reference misses it
    const char* where;   // the file of that component
    const char* sought;  // the name or path it looked for
  } cases[] = {
      // The controllers' object: the first of its many users in the files.
      {"main.json", "Script", "Glower2", "scene/menu.json", "Script"},
      // The player records' object, which the settings name.
      {"main.json", "StatPlayer", "Settings", "scene/menu.json", "StatPlayer"},
      // A figure's base picture, named inside its own customer template.
      {"game.json", "CustomerBase", "StatCustomer", "scene/game.json",
       "CustomerPrefab/CustomerBase"},
      // A high-score label the player records set to point filtering.
      {"menu.json", "InfoKill", "StatPlayer", "scene/main.json", "InfoKill"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    SceneCopy scene;
    const std::string name = std::string("\"name\": \"") + c.object + "\"";
    ASSERT_TRUE(scene.Replace(c.file, name, name.substr(0, name.size() - 1) + "Renamed\""));
    SceneLoadResult r = scene.Load();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.where), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.user), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(std::string("no object named \"") + c.sought + "\""), std::string::npos)
        << r.error;
  }
}

}  // namespace
