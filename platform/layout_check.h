#pragma once
// Layout check of a loaded scene at a given canvas size: objects whose rect
// leaves the canvas, and labels whose text does not fit their rect. Every
// object in the tree is checked as if it and its ancestors were shown (pop-ups
// are hidden at start); templates are not, they are placed at run time.
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"

class Game;
class GameObject;

struct LayoutProblem {
  std::string path;  // "Menu/ButtonStart"
  std::string what;  // what is wrong, with the numbers
};

struct LayoutCheckOptions {
  // Objects (with their subtrees) to leave out, e.g. panels parked off screen
  // until they slide in.
  std::function<bool(const GameObject&)> skip;
  float tolerance = 0.5f;  // canvas units
};

// Only objects that show something or catch taps (an image, a text or a
// button) are checked against the canvas. A rect may overflow the canvas along
// an axis only when it covers the whole canvas along it (a backdrop).
std::vector<LayoutProblem> CheckLayout(Game& game, Vec2 canvas,
                                       const LayoutCheckOptions& options = {});
