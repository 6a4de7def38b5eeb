// A game file that names SDL itself: the include check refuses it.
#include <SDL2/SDL.h>

int Ticks() { return static_cast<int>(SDL_GetTicks()); }
