/*
 * Turns names into files below one assets root and keeps a table of picture sizes. Text and
 * HasSprite go through PathOf, which has IsSafeRelative check the spelling before the name is
 * joined to root_, so a refused name never reaches the disk. Sprite reads only sprites_, which
 * LoadSpriteManifest fills from the current root; run it after SetRoot, and again whenever the
 * root changes, because no other method refreshes the table.
 */
#include "platform/resources.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log.h"

namespace {
// A refused path may hold anything; the log line shows it readably.
std::string Printable(const std::string& s) {
  std::string out;
  // Read as unsigned, bytes from 0x80 up stay out of the control range even where char is signed,
  // so UTF-8 names come through unchanged.
  for (unsigned char c : s) {
    if (c == '\0')
      out += "\\0";
    else if (c < 0x20)
      out += '?';
    else
      out += static_cast<char>(c);
  }
  return out;
}
}  // namespace

// Judges the spelling alone, so the file need not exist.
bool Resources::IsSafeRelative(const std::string& relative) {
  if (relative.empty()) return false;
  if (relative.find('\0') != std::string::npos) return false;
  if (relative.find('\\') != std::string::npos) return false;
  if (relative.front() == '/') return false;  // absolute
  size_t start = 0;
  while (true) {
    // For "a//b" the slash at 1 sets start to 2, the next slash is also at 2, and the empty
    // segment between them is refused. A segment must equal ".." to be refused, so "a..b" passes.
    size_t slash = relative.find('/', start);
    std::string_view seg(relative.data() + start,
                         (slash == std::string::npos ? relative.size() : slash) - start);
    if (seg.empty() || seg == "..") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Resources::PathOf(const std::string& relative) const {
  if (!IsSafeRelative(relative)) {
    if (log_) log_->Write("resource path refused: " + Printable(relative));
    return std::nullopt;
  }
  return root_ / relative;
}

std::optional<std::string> Resources::Text(const std::string& relative) const {
  auto path = PathOf(relative);
  if (!path) return std::nullopt;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
  // Binary mode keeps line ends as stored on every platform.
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

// Looks at the disk and not at sprites_, so it can be true for a picture whose size Sprite doesn't
// know.
bool Resources::HasSprite(const std::string& name) const {
  auto path = PathOf(name + ".png");
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

std::optional<SpriteInfo> Resources::Sprite(const std::string& name) const {
  auto it = sprites_.find(name);
  if (it == sprites_.end()) return std::nullopt;
  return it->second;
}

void Resources::LoadSpriteManifest() {
  static constexpr const char* kFile = "sprites.json";
  // Cleared first, so a failed reload leaves an empty table and no entries from before.
  sprites_.clear();
  auto text = Text(kFile);
  if (!text) return;  // no pictures made yet: every lookup reads as unknown
  auto complain = [&](const std::string& what) {
    if (log_) log_->Write((root_ / kFile).string() + ": " + what);
  };
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& e) {  // syntax, and numbers out of range
    complain(std::string("not readable as JSON: ") + e.what());
    return;
  }
  if (!doc.is_object()) {
    complain("expected an object of pictures by name");
    return;
  }
  // One bad entry costs only that picture: the rest of the manifest still counts.
  for (auto& [name, e] : doc.items()) {
    // The range is tested as int64_t, up to 1048576, so the get<int>() calls below can't overflow.
    // A value written as 64.0 is a float and is refused.
    auto wholeNumber = [](const nlohmann::json& v, int lo) {
      return v.is_number_integer() && v.get<int64_t>() >= lo && v.get<int64_t>() <= 1 << 20;
    };
    // contains must come before e["w"]: on a non-const object, operator[] would insert a null
    // under a missing key.
    if (!e.is_object() || !e.contains("w") || !e.contains("h") || !wholeNumber(e["w"], 1) ||
        !wholeNumber(e["h"], 1)) {
      complain("picture \"" + name + "\": needs whole numbers \"w\" and \"h\" of at least 1");
      continue;
    }
    SpriteInfo info;
    info.w = e["w"].get<int>();
    info.h = e["h"].get<int>();
    if (e.contains("slice")) {
      const auto& s = e["slice"];
      bool ok = s.is_array() && s.size() == 4;
      for (size_t k = 0; ok && k < 4; ++k) ok = wholeNumber(s[k], 0);
      if (!ok) {
        complain("picture \"" + name + "\": \"slice\" needs four whole numbers >= 0");
        continue;
      }
      for (size_t k = 0; k < 4; ++k) info.slice[k] = s[k].get<int>();
    }
    if (e.contains("frames")) {
      if (!wholeNumber(e["frames"], 1)) {
        complain("picture \"" + name + "\": \"frames\" needs a whole number of at least 1");
        continue;
      }
      info.frames = e["frames"].get<int>();
    }
    // Stored only after every check, so a refused entry leaves nothing half filled.
    sprites_[name] = info;
  }
}
