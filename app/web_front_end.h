#pragma once
// The browser page's view of the running game (see web_front_end.cpp). Only
// in the browser build.
#ifdef __EMSCRIPTEN__
class Game;
class Renderer;

// Gives the page's probes the game and the renderer they look at.
void WebFrontEndAttach(Game& game, Renderer& renderer);
#endif
