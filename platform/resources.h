#pragma once
// Resources by path under the assets root: text files and pictures. A path that
// would leave the root (absolute, "..", backslashes, NUL, empty segments such as
// "a//b" or "a/") is refused and logged ("resource path refused: ...").
#include <filesystem>
#include <map>
#include <optional>
#include <string>

class Log;

struct SpriteInfo {
  int w = 0, h = 0;             // art pixels
  int slice[4] = {0, 0, 0, 0};  // nine-slice borders: left, top, right, bottom
  int frames = 1;
};

class Resources {
 public:
  Resources() = default;
  Resources(std::filesystem::path root, Log* log) : root_(std::move(root)), log_(log) {}
  void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
  void SetLog(Log* log) { log_ = log; }
  const std::filesystem::path& Root() const { return root_; }

  // The safe file path of a resource (nullopt when refused).
  std::optional<std::filesystem::path> PathOf(const std::string& relative) const;
  // Whole text of a file, e.g. "tables/CustomerCSV.csv"; nullopt when missing or refused.
  std::optional<std::string> Text(const std::string& relative) const;
  // Picture by name ("Item/NikuSyou" -> <root>/Item/NikuSyou.png): does it exist?
  bool HasSprite(const std::string& name) const;
  // Size and slicing of a picture (from sprites.json; nullopt when unknown).
  std::optional<SpriteInfo> Sprite(const std::string& name) const;
  // Reads <root>/sprites.json (written by the art tool); a missing file is fine,
  // a broken one (or entry) logs a line naming the file and is skipped.
  void LoadSpriteManifest();

  static bool IsSafeRelative(const std::string& relative);

 private:
  std::filesystem::path root_;
  Log* log_ = nullptr;
  std::map<std::string, SpriteInfo> sprites_;
};
