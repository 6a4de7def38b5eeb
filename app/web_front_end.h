#pragma once
// The browser's front end: the game in the page's frame loop, and the page's
// view of the running game for its test driver. Only in the browser build.
#ifdef __EMSCRIPTEN__
class Game;
class Renderer;

// Runs the game in the page until it quits; never returns, so the game and
// the renderer must outlive main(). The store given is kept in the browser's
// storage (see platform/web_storage.h).
[[noreturn]] void RunInBrowser(Game& game, Renderer& renderer);
#endif
