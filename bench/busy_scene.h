#pragma once
// A busy screen for the frame benchmark, described once as plain data so that
// the engine scene and the plain-SDL floor draw exactly the same things:
// a backdrop, 20 falling two-layer customers, 30 panels, 100 labels and four
// emitters keeping 200 particles alive.
#include <string>
#include <vector>

#include "platform/math.h"

class Game;

struct BusyContent {
  std::string background;
  struct Body {
    std::string color, base;  // tinted colour layer, fixed base layer over it
    Vec2 pos, size;
    Color tint;
  };
  struct Panel {
    std::string sprite;
    Vec2 pos, size;
  };
  struct Label {
    std::string text;
    int size;
    Vec2 pos, size2;
    Color col;
  };
  struct Emitter {
    Vec2 pos;
    std::string sprite;  // "" = squares
    float size;
    Color col;
    int max;
  };
  std::vector<Body> bodies;
  std::vector<Panel> panels;
  std::vector<Label> labels;
  std::vector<Emitter> emitters;
};

BusyContent MakeBusyContent();

// Builds the content as scene objects (with bodies, a floor and emitters) in a
// Game that has its assets root set; loads the fonts and the picture list.
void BuildBusyScene(Game& game, const BusyContent& content);
