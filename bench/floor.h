#pragma once
// The floor for the frame benchmark: plain SDL drawing the busy content the
// fastest way it can. Pictures are enlarged and nine-slice panels and texts
// made once at their final size, so every draw is a 1:1 copy.
#include <filesystem>
#include <memory>

#include "bench/busy_scene.h"

class Fonts;

class FloorFrame {
 public:
  // `fonts` gives the same strikes the engine picks for each label size.
  FloorFrame(const BusyContent& content, const std::filesystem::path& assets, const Fonts& fonts);
  ~FloorFrame();
  bool Ok() const;
  // One frame into a 720 x 1280 target: the bodies fall, the particles move.
  void Draw(int frame);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
