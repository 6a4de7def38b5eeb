/*
 * Keeps two program-wide lists, one of pictures and one of texts, which the constructors fill as a
 * side effect and All() hands out. A picture set also keeps its own full paths for indexing, while
 * a text is stored only in the shared list.
 */
#include "platform/code_assets.h"

#include <algorithm>

namespace {
// Function statics: declarations run during static initialisation, in any order.
std::vector<CodePictures::Declared>& DeclaredPictures() {
  static std::vector<CodePictures::Declared> all;
  return all;
}
std::vector<CodeCharacters::Declared>& DeclaredCharacters() {
  static std::vector<CodeCharacters::Declared> all;
  return all;
}
}  // namespace

// "/src/hud/a.cpp" and 21 give "hud/a.cpp:21"; a path with fewer than two slashes loses at most a
// leading one.
std::string DeclaredAt(const char* file, int line) {
  std::string path = file ? file : "";
  size_t cut = path.rfind('/');
  // Without the cut > 0 test, cut - 1 would wrap round and search the whole path again.
  if (cut != std::string::npos && cut > 0) cut = path.rfind('/', cut - 1);
  if (cut != std::string::npos) path = path.substr(cut + 1);
  return path + ":" + std::to_string(line);
}

CodePictures::CodePictures(std::string_view prefix, std::initializer_list<std::string_view> names,
                           const char* file, int line) {
  // Repeated names are kept here, so that an index still matches the order of the names given.
  for (std::string_view n : names) pictures_.push_back(std::string(prefix) + std::string(n));
  Declare(file, line);
}

CodePictures::CodePictures(std::string_view prefix, const std::vector<std::string>& names,
                           const char* file, int line) {
  for (const std::string& n : names) pictures_.push_back(std::string(prefix) + n);
  Declare(file, line);
}

void CodePictures::Declare(const char* file, int line) {
  std::vector<Declared>& all = DeclaredPictures();
  // The first declaration of a picture wins; later ones add nothing to the shared list.
  for (const std::string& p : pictures_)
    if (std::none_of(all.begin(), all.end(), [&](const Declared& d) { return d.picture == p; }))
      all.push_back({p, DeclaredAt(file, line)});
}

const std::vector<CodePictures::Declared>& CodePictures::All() { return DeclaredPictures(); }

CodeCharacters::CodeCharacters(std::string_view utf8, const char* file, int line) {
  // Unlike pictures, equal texts are listed again for each declaration.
  DeclaredCharacters().push_back({std::string(utf8), DeclaredAt(file, line)});
}

const std::vector<CodeCharacters::Declared>& CodeCharacters::All() { return DeclaredCharacters(); }
