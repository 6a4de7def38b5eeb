#pragma once
// The browser build's frame loop: the browser calls one frame per display
// refresh (its animation frames); input, the screen size and the store's copy
// to IndexedDB are handled as in the window. While the tab is hidden the loop
// and the sound stop. Only the browser build has this (__EMSCRIPTEN__).
#ifdef __EMSCRIPTEN__
class Game;
class Renderer;

// Hands the game to the browser's frame loop and does not come back: the
// objects given must outlive main() (they are never destroyed).
[[noreturn]] void RunBrowserLoop(Game& game, Renderer& renderer);
#endif
