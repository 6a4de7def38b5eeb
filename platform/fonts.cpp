/*
 * Reads the font list, picks a strike and integer scale for a text size, and measures text with
 * the result. Load only records the usable entries; Open creates the SDL_ttf font when Measure,
 * HasGlyph or Handle first needs it. A Strike carries an index into the loaded entries, so it
 * belongs to the list it was picked from and should not be kept across another Load.
 */
#include "platform/fonts.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>

#include "platform/log.h"
#include "platform/resources.h"

namespace {

constexpr const char* kFontList = "fonts/fonts.json";

// Splits at "\n" (a trailing "\r" is dropped, so CRLF texts measure the same).
template <class Fn>
void ForEachLine(std::string_view text, Fn&& fn) {
  // Empty text still gives one empty line, and a final break adds one: "a\n" calls fn with "a" and
  // then "".
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    fn(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

}  // namespace

struct Fonts::Impl {
  struct Entry {
    int px = 8;
    std::string file;
    std::filesystem::path path;
    TTF_Font* font = nullptr;  // opened on first use: only the strikes a screen draws
    bool failed = false;
  };
  std::vector<Entry> fonts;
  Log* log = nullptr;
  bool ttfStarted = false;
  std::string lineBuf;  // TTF wants NUL-terminated lines; reused to spare allocations

  ~Impl() {
    // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit.
    Close();
    if (ttfStarted) TTF_Quit();  // reference counted by SDL_ttf
  }

  void Close() {
    for (auto& f : fonts)
      if (f.font) TTF_CloseFont(f.font);
    fonts.clear();
  }

  // Returns null for an index out of range or a font that fails to open. The failure is
  // remembered, so it is logged once and Pick passes the font over from then on.
  TTF_Font* Open(int i) {
    if (i < 0 || i >= static_cast<int>(fonts.size())) return nullptr;
    Entry& e = fonts[i];
    if (e.font || e.failed) return e.font;
    e.font = TTF_OpenFont(e.path.string().c_str(), e.px);
    if (!e.font) {
      e.failed = true;
      if (log)
        log->Write(std::string(kFontList) + ": " + e.file + " cannot be opened: " + TTF_GetError());
    }
    return e.font;
  }
};

Fonts::Fonts() : impl_(std::make_unique<Impl>()) {}
Fonts::~Fonts() = default;

bool Fonts::Load(const Resources& resources, Log* log) {
  auto say = [&](const std::string& line) {
    if (log) log->Write(line);
  };
  // The old fonts go first, so a load that fails further down leaves none behind.
  impl_->Close();
  impl_->log = log;
  if (!impl_->ttfStarted) {
    if (TTF_Init() != 0) {
      say(std::string("fonts: SDL_ttf could not start: ") + TTF_GetError());
      return false;
    }
    impl_->ttfStarted = true;
  }

  auto text = resources.Text(kFontList);
  if (!text) {
    say(std::string(kFontList) + ": missing (no fonts, texts will not show)");
    return false;
  }
  nlohmann::json list;
  try {
    // The two flags let parse errors throw, which the catch below needs, and allow comments in the
    // list.
    list = nlohmann::json::parse(*text, nullptr, true, true);
  } catch (const nlohmann::json::exception& e) {
    say(std::string(kFontList) + ": not valid JSON: " + e.what());
    return false;
  }
  if (!list.is_array()) {
    say(std::string(kFontList) + ": expected a list of {\"file\", \"px\"}");
    return false;
  }
  // A bad entry is logged and skipped without failing the load, so an index into fonts can be
  // lower than the entry's place in the list.
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    std::string where = std::string(kFontList) + " entry " + std::to_string(i);
    if (!e.is_object() || !e.contains("file") || !e["file"].is_string() || !e.contains("px") ||
        !e["px"].is_number_integer()) {
      say(where + ": needs \"file\" (text) and \"px\" (whole number)");
      continue;
    }
    std::string file = e["file"].get<std::string>();
    int64_t px = e["px"].get<int64_t>();
    if (px <= 0 || px > 256) {
      say(where + " (" + file + "): px " + std::to_string(px) + " is out of range");
      continue;
    }
    auto path = resources.PathOf("fonts/" + file);
    if (!path) {
      say(where + ": refused path " + file);
      continue;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) {
      say(where + ": " + file + " is missing");
      continue;
    }
    // Only the file's presence has been checked; whether SDL_ttf can read it shows at the first
    // Open.
    impl_->fonts.push_back({static_cast<int>(px), file, *path});
  }
  if (impl_->fonts.empty()) {
    say(std::string(kFontList) + ": no font could be loaded");
    return false;
  }
  return true;
}

bool Fonts::Loaded() const { return !impl_->fonts.empty(); }

Fonts::Strike Fonts::Pick(int size) const {
  const auto& fonts = impl_->fonts;
  if (fonts.empty()) return {};
  Strike best{fonts[0].px, 1, 0};
  // A font that would not open is passed over.
  // Exact: the largest strike that divides the size.
  bool exact = false;
  for (size_t i = 0; i < fonts.size(); ++i) {
    int px = fonts[i].px;
    if (fonts[i].failed) continue;
    // With strikes 8 and 12, size 24 fits both exactly, and 12 at scale 2 wins over 8 at scale 3.
    if (size >= px && size % px == 0 && (!exact || px > best.px)) {
      best = {px, size / px, static_cast<int>(i)};
      exact = true;
    }
  }
  if (exact) return best;
  // Else the largest drawn size below it (ties: the larger strike, finer detail).
  int bestSize = 0;
  for (size_t i = 0; i < fonts.size(); ++i) {
    int px = fonts[i].px;
    if (fonts[i].failed || size < px) continue;
    // With strikes 8 and 12, size 30 gives 8 x 3 = 24 and 12 x 2 = 24; the tie goes to 12.
    int scale = size / px;
    int drawn = px * scale;
    if (drawn > bestSize || (drawn == bestSize && px > best.px)) {
      bestSize = drawn;
      best = {px, scale, static_cast<int>(i)};
    }
  }
  if (bestSize > 0) return best;
  // Smaller than every strike: the smallest one at its own size.
  bool found = false;
  // The found flag makes the first usable font replace the preset fonts[0], which may itself have
  // failed. If all have failed the preset stays, and Open returns null for it.
  for (size_t i = 0; i < fonts.size(); ++i)
    if (!fonts[i].failed && (!found || fonts[i].px < best.px)) {
      best = {fonts[i].px, 1, static_cast<int>(i)};
      found = true;
    }
  return best;
}

Vec2 Fonts::Measure(const std::string& utf8, int size, float lineSpacing) const {
  if (utf8.empty() || impl_->fonts.empty()) return {0, 0};
  Strike s = Pick(size);
  TTF_Font* font = impl_->Open(s.font);
  if (!font) return {0, 0};
  int widest = 0, lines = 0;
  ForEachLine(utf8, [&](std::string_view line) {
    ++lines;
    // An empty line adds height but no width.
    if (line.empty()) return;
    impl_->lineBuf.assign(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, impl_->lineBuf.c_str(), &w, &h) == 0) widest = std::max(widest, w);
  });
  float skip = static_cast<float>(TTF_FontLineSkip(font));
  // The first line takes the full skip and each further one skip times lineSpacing: three lines
  // with skip 10 and spacing 1.5 give 10 * (1 + 2 * 1.5) = 40, before scaling.
  float height = skip * (1 + static_cast<float>(lines - 1) * lineSpacing);
  const float scale = static_cast<float>(s.scale);
  return {static_cast<float>(widest) * scale, height * scale};
}

bool Fonts::HasGlyph(char32_t c, int size) const {
  auto& fonts = impl_->fonts;
  if (fonts.empty()) return false;
  if (size > 0) {
    TTF_Font* f = impl_->Open(Pick(size).font);
    return f && TTF_GlyphIsProvided32(f, c) != 0;
  }
  // Without a size this opens fonts until one lacks the glyph; a font that cannot be opened counts
  // as lacking it.
  for (size_t i = 0; i < fonts.size(); ++i) {
    TTF_Font* f = impl_->Open(static_cast<int>(i));
    if (!f || !TTF_GlyphIsProvided32(f, c)) return false;
  }
  return true;
}

// The font stays owned by Impl: the pointer ends with the next Load or with this object, and
// callers must not close it.
void* Fonts::Handle(const Strike& s) const { return impl_->Open(s.font); }
