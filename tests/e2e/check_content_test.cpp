// --check-content as the maintainer meets it: it passes the build's assets and
// refuses, naming the file and the place, what the game itself would refuse
// or show badly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "e2e/e2e_support.h"
#include "e2e/game_process.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes and line ends as they are on disk. A file that cannot be opened
// reads as an empty string, which Replace then reports as text not found.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Write(const fs::path& p, const std::string& s) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << s;
}

// Changes the first match and no other. If the text is no longer in the asset, the assertion names
// it; it leaves this function but not the test, so the case goes on with the file unchanged.
void Replace(const fs::path& p, const std::string& from, const std::string& to) {
  std::string s = Read(p);
  size_t at = s.find(from);
  ASSERT_NE(at, std::string::npos) << from << " not in " << p;
  Write(p, s.replace(at, from.size(), to));
}

// Wraps from the inside out: "Deep" is the innermost object and the highest number the outermost.
// Nested(80) therefore begins at Deep79, the name the expected message starts with.
std::string Nested(int depth) {
  std::string json = "{\"name\": \"Deep\"}";
  for (int i = 0; i < depth; ++i)
    json = "{\"name\": \"Deep" + std::to_string(i) + "\", \"children\": [" + json + "]}";
  return "{\"objects\": [" + json + "]}";
}

TEST(CheckContentEndToEnd, RefusesWhatTheGameRefusesNamingTheFile) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    const char* expected;  // in the output
  } cases[] = {
      {"an unknown scene key",
       [](const fs::path& a) {
         // The proper "include" key stays in place, so the misspelt one is the sole change to the
         // scene.
         Replace(a / "scene/main.json", "\"include\"", "\"inclde\": [], \"include\"");
       },
       "scene/main.json: unknown key \"inclde\""},
      {"an include leaving the assets",
       [](const fs::path& a) {
         Replace(a / "scene/main.json", "\"menu.json\"", "\"../../outside.json\", \"menu.json\"");
       },
       "leaves the assets folder"},
      {"an include cycle",
       [](const fs::path& a) {
         // The main scene already includes the overlay, so including main.json from there closes
         // the circle.
         Replace(a / "scene/overlay.json", "\"objects\"",
                 "\"include\": [\"main.json\"], \"objects\"");
       },
       "include cycle: scene/main.json -> scene/overlay.json -> scene/main.json"},
      {"a scene nested too deep",
       [](const fs::path& a) {
         Write(a / "scene/deep.json", Nested(80));
         // Writing the file is not enough: the deep scene has to be included from main.json to be
         // reached.
         Replace(a / "scene/main.json", "\"menu.json\"", "\"deep.json\", \"menu.json\"");
       },
       "scene/deep.json: object \"Deep79/"},
      // The scene's own pictures and labels, as loaded (prefabs and includes resolved).
      {"a picture the scene names that does not exist",
       [](const fs::path& a) { Replace(a / "scene/menu.json", "\"UI/title\"", "\"UI/titel\""); },
       "scene object \"Menu/MenuTitle\": picture \"UI/titel\" is missing"},
      {"a label character not in the font",
       [](const fs::path& a) { Replace(a / "scene/menu.json", "\"はじめる\"", "\"はじ☃める\""); },
       "scene object \"Menu/ButtonStart/Label\": character \"☃\" (U+2603) is not in the game's "
       "font"},
      // A picture only the code names (the scene and the tables do not).
      {"a weekday picture gone", [](const fs::path& a) { fs::remove(a / "Stat/you_sun.png"); },
       "picture \"Stat/you_sun\" is missing"},
      {"an end card gone", [](const fs::path& a) { fs::remove(a / "Endcard/win.png"); },
       "picture \"Endcard/win\" is missing"},
      {"a label that shows a column the table lacks",
       [](const fs::path& a) {
         Replace(a / "scene/menu.json", "\"CustomerCSV.Name\"", "\"CustomerCSV.Nmae\"");
       },
       "scene object \"Library/InfoWindow/LibName\": shows \"CustomerCSV.Nmae\": "
       "tables/CustomerCSV.csv has no column \"Nmae\""},
      {"a zero-byte clip", [](const fs::path& a) { Write(a / "sound/SEBurger.wav", ""); },
       "sound/SEBurger.wav:1: sound clip refused: empty"},
      {"a junk clip",
       [](const fs::path& a) { Write(a / "sound/SEBans.wav", "RIFF\x10\0\0\0WAVEjunkjunk"); },
       "sound/SEBans.wav:1: sound clip refused"},
      {"a font path leaving the fonts",
       [](const fs::path& a) {
         Replace(a / "fonts/fonts.json", "\"misaki_gothic.ttf\"", "\"../../misaki_gothic.ttf\"");
       },
       "fonts/fonts.json entry 0: refused path"},
      {"a name too long for its panel",
       [](const fs::path& a) {
         Replace(a / "tables/CustomerCSV.csv", ",ハム,Hamu,",
                 ",ハムハムハムハムハムハムハムハムハムハムハムハム,Hamu,");
       },
       "tables/CustomerCSV.csv:2: DropName \"ハムハムハムハムハムハムハムハムハムハムハムハム\" "
       "is"},
  };
  // The untouched assets must pass first; otherwise an exit code of 1 below would prove nothing
  // about the spoiled file.
  EXPECT_EQ(RunGame({"--check-content", "--assets", AssetsDir().string()}).exitCode, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case spoils its own full copy, so the faults do not pile up and the build's assets stay
    // as they were.
    fs::path dir = FreshDir("check-content");
    fs::path assets = dir / "assets";
    fs::copy(AssetsDir(), assets, fs::copy_options::recursive);
    c.spoil(assets);
    GameRun r = RunGame({"--check-content", "--assets", assets.string()});
    std::string out;
    for (const std::string& l : r.lines) out += l + "\n";
    EXPECT_EQ(r.exitCode, 1) << out << r.errors;
    // The exit code is the same for every refusal, so the text is what ties it to the fault
    // planted by this case.
    EXPECT_NE(out.find(c.expected), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace e2e
