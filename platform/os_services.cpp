// What the operating system offers the app beside the window: its own folder
// for files and the system browser.
#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/renderer.h"

std::filesystem::path PrefPath(const std::string& org, const std::string& app) {
  // An empty XDG_DATA_HOME means unset (the desktop's rule); taken as it is, it
  // would put the game's folder at the root of the file system.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && !*xdg) unsetenv("XDG_DATA_HOME");
  char* p = SDL_GetPrefPath(org.c_str(), app.c_str());
  if (!p) return {};
  std::filesystem::path out(p);
  SDL_free(p);
  return out;
}

void OpenUrlInSystemBrowser(const std::string& url) { SDL_OpenURL(url.c_str()); }
