#pragma once
// The browser build's frame loop: the browser calls one frame per display
// refresh (its animation frames), with the time since the last one, clamped
// as in the window so that a stall is no huge step. While the tab is hidden
// the loop and the sound stop, and the store is copied to the browser's
// storage. Only the browser build has this (__EMSCRIPTEN__).
#ifdef __EMSCRIPTEN__
#include <functional>

// Calls `frame(dt)` every display refresh until it returns false (the game
// quit): then the store is copied a last time and the page is told
// (Module.onGameQuit). Does not come back: what `frame` uses must outlive
// main() (it is never destroyed).
[[noreturn]] void RunBrowserLoop(std::function<bool(float dt)> frame);
#endif
