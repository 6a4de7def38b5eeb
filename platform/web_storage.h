#pragma once
// The browser build keeps the store in the browser's persistent storage: the
// page mounts the store's folder from IndexedDB before the game starts, and
// every change the store commits is copied back there after the frame that
// made it. A copy that fails is logged and told to the player on the page, as
// a failed save is. Only the browser build has this (__EMSCRIPTEN__).
#ifdef __EMSCRIPTEN__
#include <filesystem>

class Log;

// Watches `storeFile` (and its journal); `log` gets the failed copies.
void WebStorageWatch(const std::filesystem::path& storeFile, Log* log);
// After each frame: starts a copy to IndexedDB when the store changed since
// the last one (one copy at a time; a change during a copy is copied next).
void WebStorageAfterFrame();
// Starts a copy now whether or not anything changed (the page is going away).
void WebStorageFlush();
#endif
