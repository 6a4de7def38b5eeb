#include "credits/license.h"

#include <cstring>

#include "platform/component_registry.h"
#include "platform/game_object.h"
#include "platform/services.h"

namespace {
// The page of each credited work. The two entries of the text font family
// share one page; the others are one work each.
constexpr License::Work kWorks[] = {
    // The dot font family of the game's text (two entries: the small and the large sizes).
    {"OpenJF20", "http://openlab.ring.gr.jp/efont/shinonome/"},
    {"OpenJF68", "http://openlab.ring.gr.jp/efont/shinonome/"},
    // The pixel font.
    {"OpenPixel", "https://littlelimit.net/misaki.htm"},
    // The library that draws every picture, text and shadow (and the window).
    {"OpenZembly", "https://www.libsdl.org/"},
    // The library that sounds the effects (the effects themselves are the game's own).
    {"OpenKoka", "https://github.com/libsdl-org/SDL_mixer"},
    // The library that sets the letters of every text.
    {"OpenLetterSpacing", "https://github.com/libsdl-org/SDL_ttf"},
    // The reader of the scene files and the stored lists.
    {"OpenCSV", "https://github.com/nlohmann/json"},
    // The rest of what the game is made with.
    {"OpenAyu", "https://osdn.net/projects/x-tt/releases/"},
    {"OpenSdlImage", "https://github.com/libsdl-org/SDL_image"},
    {"OpenBox2D", "https://box2d.org/"},
    {"OpenSqlite", "https://www.sqlite.org/"},
    {"OpenFreeType", "https://freetype.org/"},
    {"OpenZlib", "https://zlib.net/"},
};

void Show(const ObjRef& r, bool on) {
  if (r) r->SetActive(on);
}
}  // namespace

std::span<const License::Work> License::Works() { return kWorks; }

const char* License::UrlOf(const std::string& operation) {
  for (const Work& w : kWorks)
    if (operation == w.operation) return w.url;
  return nullptr;
}

void License::Gosetting() {
  Show(Menu, false);
  Show(Game, false);
  Show(HighScore, false);
  Show(Setting, true);
  Show(LicenseAll, false);
}

void License::OpenLicense() {
  LinkDraw();
  Show(LicenseText, false);
  Show(LicenseAll, true);
}

void License::CloseLicense() { Show(LicenseAll, false); }

void License::OpenLicenseText() { Show(LicenseText, true); }

void License::CloseLicenseText() { Show(LicenseText, false); }

void License::LinkDraw() {
  ObjRef* links[] = {&LinkJF20, &LinkJF68,          &LinkPixel, &LinkZembly,
                     &LinkKoka, &LinkLetterSpacing, &LinkCSV};
  for (ObjRef* l : links) Show(*l, false);
  // Every platform this game runs on shows all seven.
  Svc().log.Write("android");
  for (ObjRef* l : links) Show(*l, true);
}

void License::Open(const char* operation) {
  const char* url = UrlOf(operation);
  if (!url) {
    Svc().log.Write(std::string("License: no page for ") + operation);
    return;
  }
  Services& svc = Svc();
  // Headless runs have no browser: the address goes to the log instead.
  if (svc.headless) svc.log.Write(std::string("open ") + url);
  svc.app.OpenURL(url);
}

void License::OpenJF20() { Open("OpenJF20"); }
void License::OpenJF68() { Open("OpenJF68"); }
void License::OpenPixel() { Open("OpenPixel"); }
void License::OpenZembly() { Open("OpenZembly"); }
void License::OpenKoka() { Open("OpenKoka"); }
void License::OpenLetterSpacing() { Open("OpenLetterSpacing"); }
void License::OpenCSV() { Open("OpenCSV"); }
void License::OpenWork(const std::string& operation) { Open(operation.c_str()); }

void License::Reflect(Reflector& r) {
  REFLECT(r, Menu);
  REFLECT(r, Game);
  REFLECT(r, HighScore);
  REFLECT(r, Library);
  REFLECT(r, Setting);
  REFLECT(r, LicenseAll);
  REFLECT_OPTIONAL(r, LicenseText);
  REFLECT(r, LinkJF20);
  REFLECT(r, LinkJF68);
  REFLECT(r, LinkPixel);
  REFLECT(r, LinkZembly);
  REFLECT(r, LinkKoka);
  REFLECT(r, LinkLetterSpacing);
  REFLECT(r, LinkCSV);
}
