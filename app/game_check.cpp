/*
 * Puts the assets through the game's own loaders and writes a line for each problem found. Sound
 * clips are read as raw bytes, then the font list is loaded, then the scene in a headless Game.
 * The loaded tree is walked once for missing pictures and characters and once to measure table
 * values against the labels that show them. The problem callback both prints and counts, and the
 * count decides the result, so a new check must report through it. A scene that fails to load ends
 * the check at once; without loaded fonts no width is measured.
 */
#include "app/game_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/content_check.h"
#include "data/csv_grid.h"
#include "platform/code_assets.h"
#include "platform/fonts.h"
#include "platform/game.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/widgets.h"

namespace fs = std::filesystem;

namespace {

// Reads n bytes, lowest first, as WAVE files store numbers: the hex bytes 44 AC 00 00 give 0xAC44,
// which is 44100. n may be at most 4, and the caller must have made sure that at + n lies within
// b. The cast to unsigned char keeps a byte of 0x80 or more from spreading its sign into the
// higher bits.
uint32_t Le(const std::string& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which SoundClipFault then reports as a clip of zero bytes.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every picture and label of the loaded scene, templates included, as the
// game will draw them, and the pictures and characters the code names itself:
// each picture must exist, each character must be in the font.
void CheckSceneTree(Game& game, const std::function<void(const std::string&)>& problem) {
  const Resources& res = game.Svc().resources;
  const Fonts& fonts = game.Svc().fonts;
  // One set and one list serve both the scene's labels and the texts the code declares. The
  // collected lines go to problem only at the end, which is what makes them count.
  std::set<char32_t> reported;
  std::vector<std::string> glyphProblems;
  // A std::function rather than auto, so that the lambda can call itself for the children.
  std::function<void(const GameObject&, const char*)> walk = [&](const GameObject& o,
                                                                 const char* kind) {
    const std::string where = std::string("scene ") + kind + " \"" + o.Path() + "\"";
    if (const Image* image = o.Get<Image>();
        image && !image->Sprite.empty() && !res.HasSprite(image->Sprite))
      problem(where + ": picture \"" + image->Sprite + "\" is missing");
    if (const Text* text = o.Get<Text>(); text && fonts.Loaded())
      ReportMissingGlyphs(fonts, where, text->Value, false, reported, glyphProblems);
    for (const auto& child : o.Children()) walk(*child, kind);
  };
  Scene& scene = game.GetScene();
  for (const auto& top : scene.Root().Children()) walk(*top, "object");
  for (const auto& top : scene.TemplateRoot().Children()) walk(*top, "template");
  // What the code names itself, each declared beside its use.
  for (const CodePictures::Declared& d : CodePictures::All())
    if (!res.HasSprite(d.picture)) problem(d.where + ": picture \"" + d.picture + "\" is missing");
  if (fonts.Loaded())
    for (const CodeCharacters::Declared& d : CodeCharacters::All())
      ReportMissingGlyphs(fonts, d.where, d.text, false, reported, glyphProblems);
  for (const std::string& line : glyphProblems) problem(line);
}

}  // namespace

// Walks the chunks behind the 12-byte header, each a 4-byte id, a 4-byte size and a body. The
// format must come before the sound data, and other chunks are stepped over. The first data chunk
// settles the answer, so nothing after it is looked at.
std::string SoundClipFault(const std::string& b) {
  if (b.empty()) return "empty (zero bytes)";
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
    return "not a WAVE file (no RIFF/WAVE header)";
  bool format = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    const uint64_t size = Le(b, at + 4, 4);
    const size_t body = at + 8;
    // The loop condition keeps body within b.size(), so the subtraction cannot wrap below zero.
    // From here on the whole body is known to lie in the file, which the reads of the format chunk
    // rely on.
    if (size > b.size() - body) return "chunk \"" + id + "\" runs past the end of the file";
    if (id == "fmt ") {
      // Sixteen bytes cover every field read below: the last one, bits, takes bytes 14 and 15.
      if (size < 16) return "format chunk too short";
      const uint32_t tag = Le(b, body, 2), channels = Le(b, body + 2, 2), rate = Le(b, body + 4, 4),
                     bits = Le(b, body + 14, 2);
      if (tag != 1 && tag != 3 && tag != 0xfffe)
        return "sample format " + std::to_string(tag) + " is not PCM";
      if (channels < 1 || channels > 8) return std::to_string(channels) + " channels";
      if (rate < 1000 || rate > 192000) return "sample rate " + std::to_string(rate);
      if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return std::to_string(bits) + " bits a sample";
      format = true;
    } else if (id == "data") {
      if (!format) return "sound data before its format";
      if (size == 0) return "no sound data";
      return "";
    }
    // A chunk of odd size is followed by a pad byte that its size leaves out: size 5 moves on by
    // 6. That can put at one past the end, which the loop condition copes with.
    at = body + static_cast<size_t>(size) + (size & 1);
  }
  return format ? "no sound data" : "no format chunk";
}

int CheckGameTakesAssets(const fs::path& assets, std::ostream& out,
                         void (*registerComponents)(ComponentRegistry&)) {
  int problems = 0;
  auto problem = [&](const std::string& line) {
    out << line << "\n";
    ++problems;
  };

  // Sound clips: every file of the sound folder is one the game may play.
  std::error_code ec;
  // Directory order is not fixed, so the paths are sorted to keep the output the same from run to
  // run. Because of ec, a folder that cannot be opened gives no entries instead of throwing.
  std::vector<fs::path> clips;
  for (auto& e : fs::directory_iterator(assets / "sound", ec))
    if (e.path().extension() == ".wav") clips.push_back(e.path());
  std::sort(clips.begin(), clips.end());
  for (const fs::path& clip : clips)
    if (std::string why = SoundClipFault(ReadFile(clip)); !why.empty())
      problem("sound/" + clip.filename().string() + ":1: sound clip refused: " + why);

  // Fonts: whatever the font loader says of the list (a path it refuses, a
  // missing file, a size out of range, a file it cannot open) is a problem.
  {
    // A log of its own, since every line in it becomes a problem. It is read only after the glyph
    // loop, because opening a font can add lines.
    Log log;
    log.SetEcho(false);
    Resources res(assets, &log);
    Fonts fonts;
    fonts.Load(res, &log);
    for (int px = 1; px <= 64; ++px)
      (void)fonts.HasGlyph(U'あ', px);  // opens every font of the list
    for (const std::string& line : log.Lines()) problem(line);
  }

  // The scene as the game loads it, with an in-memory store.
  GameOptions options;
  options.assets = assets;
  options.headless = true;
  options.registerComponents = registerComponents;
  Game game(options);
  game.Svc().log.SetEcho(false);
  std::string error;
  if (!game.Load(&error)) {
    problem(error);
    return 1;
  }

  CheckSceneTree(game, problem);

  // What the labels show from the tables (their "shows" property): no value of
  // those columns may be wider than the label.
  const Fonts& fonts = game.Svc().fonts;
  if (!fonts.Loaded()) return problems == 0 ? 0 : 1;
  // Parsed tables by path, so that a table shown by several labels is read once.
  std::map<std::string, CsvParse> tables;
  std::function<void(const GameObject&)> measure = [&](const GameObject& o) {
    if (const Text* label = o.Get<Text>())
      for (const std::string& shows : label->Shows) {
        const std::string where = "scene object \"" + o.Path() + "\": shows \"" + shows + "\"";
        // Splits at the first dot: "customers.name" means column "name" of tables/customers.csv.
        // The table part must pass IsSafeRelative before it goes into a path.
        const size_t dot = shows.find('.');
        if (dot == std::string::npos || !Resources::IsSafeRelative(shows.substr(0, dot))) {
          problem(where + ": not <table>.<column>");
          continue;
        }
        const std::string table = "tables/" + shows.substr(0, dot) + ".csv";
        const std::string column = shows.substr(dot + 1);
        auto [it, fresh] = tables.try_emplace(table);
        if (fresh) it->second = ParseCsvText(ReadFile(assets / table));
        const CsvParse& csv = it->second;
        const CsvGrid& t = csv.grid;
        // Row 0 holds the column names, so the values measured below start at row 1.
        int col = -1;
        for (int c = 0; c < t.Cols(); ++c)
          if (t.At(0, c) == column) col = c;
        if (col < 0) {
          problem(where + ": " + table + " has no column \"" + column + "\"");
          continue;
        }
        // The size can be negative, hence fabs. The half unit of slack below lets 200.4 pass in a
        // label 200 wide, while 200.6 is reported.
        const float width = std::fabs(o.Rect.Size.x);
        for (int r = 1; r < t.Rows(); ++r) {
          const std::string& value = t.At(r, col);
          const Vec2 m = fonts.Measure(value, label->Size, label->LineSpacing);
          if (m.x > width + 0.5f) {
            const int line =
                r < static_cast<int>(csv.sourceLine.size()) ? csv.sourceLine[r] : r + 1;
            problem(table + ":" + std::to_string(line) + ": " + column + " \"" + value + "\" is " +
                    std::to_string(static_cast<int>(m.x)) + " units wide, wider than the label " +
                    o.Path() + " (" + std::to_string(static_cast<int>(width)) + ")");
          }
        }
      }
    for (const auto& child : o.Children()) measure(*child);
  };
  measure(game.GetScene().Root());
  measure(game.GetScene().TemplateRoot());
  return problems == 0 ? 0 : 1;
}
