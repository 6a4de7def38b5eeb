/*
 * Builds the command line of a headless game and turns what the game prints back into values a
 * test can compare. HeadlessArgs and AssetsDir consult the same environment variable, so a test
 * that reads a table looks in the folder the game was told to use. Output passes through JsonLines
 * first; FieldWith and Record then pick pieces out of one parsed state.
 */
#include "e2e/e2e_support.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace e2e {

fs::path AssetsDir() {
  if (const char* a = std::getenv("BURGER_E2E_ASSETS"); a && *a) return a;
  return BURGER_ASSET_OUT;
}

std::vector<std::string> HeadlessArgs(const fs::path& dir, int seed) {
  std::vector<std::string> args{"--headless",
                                "--store",
                                (dir / "store.sqlite").string(),
                                "--seed",
                                std::to_string(seed),
                                "--screenshot-dir",
                                dir.string()};
  // A variable that is set but empty counts as unset, as in AssetsDir.
  if (const char* a = std::getenv("BURGER_E2E_ASSETS"); a && *a) {
    args.push_back("--assets");
    args.push_back(a);
  }
  return args;
}

fs::path ScriptFile(const std::string& name) { return fs::path(BURGER_E2E_SCRIPTS) / name; }

std::vector<nlohmann::json> JsonLines(const std::vector<std::string>& lines) {
  std::vector<nlohmann::json> out;
  for (const std::string& l : lines) {
    if (l.empty() || l[0] != '{') continue;
    // With false as the last argument a malformed line gives a discarded value instead of an
    // exception, so it is skipped.
    nlohmann::json j = nlohmann::json::parse(l, nullptr, false);
    if (!j.is_discarded()) out.push_back(std::move(j));
  }
  return out;
}

ItemRecord Record(const nlohmann::json& j) {
  ItemRecord r = ItemRecord::None();
  if (!j.is_array()) return r;
  // A shorter array leaves the remaining strings as None() has them; an element that is not a
  // string throws.
  for (size_t i = 0; i < 5 && i < j.size(); ++i) r[i] = j[i].get<std::string>();
  return r;
}

std::vector<nlohmann::json> FieldWith(const nlohmann::json& state, const std::string& prefix) {
  std::vector<nlohmann::json> out;
  for (const auto& o : state.value("field", nlohmann::json::array()))
    if (o.value("tag", "").rfind(prefix, 0) == 0) out.push_back(o);
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

}  // namespace e2e
