#pragma once
// The run as the story and the tutorials see it (GameController, on the object
// named "Script"): the endings' fines and cards, the way out of a story, the
// tap catcher over an outing line and the run's controls a tutorial locks.
#include <string>
#include <vector>

#include "platform/obj_ref.h"

class StoryRunLink {
 public:
  virtual ~StoryRunLink() = default;
  // The money an ending story takes (0 for the others).
  virtual int EndingFine(const std::string& storyKey) = 0;
  // The ending's card: its message, 1 for a bad ending, the picture's key.
  virtual void ShowEndCard(const std::string& message, int bad, const std::string& key) = 0;
  // Out of a story: into the working day, or back to the menu.
  virtual void StartWorkingDay() = 0;
  virtual void BackToMenu() = 0;
  virtual void ShowOutingTapCatcher(bool on) = 0;
  // The run's controls that a tutorial's blockers cover, made usable at its end.
  virtual std::vector<ObjRef*> TutorialLockedControls() = 0;
};
