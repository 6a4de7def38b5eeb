#pragma once
// The selection step as the selection controls see it (GameController, on the
// object named "Script"): a press picks the offered customer or ingredient of
// the place a tag names, or undoes the pick a selection box's tag names.
#include <string>

class SelectionLink {
 public:
  virtual ~SelectionLink() = default;
  virtual void PickOffered(const std::string& tag) = 0;
  virtual void UndoPick(const std::string& tag) = 0;
};
