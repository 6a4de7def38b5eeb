#pragma once
// What the run controller offers the folders below it, through the small
// interfaces those folders own: its label colours (the status counters, the
// library), the selection step (the selection controls) and the way in and out
// of a story (the story and the tutorials). GameController derives from it;
// each call goes on to the controller's own operation (run/run_links.cpp).
#include <string>
#include <vector>

#include "data/links.h"
#include "effects/selection_link.h"
#include "story/run_link.h"

class GameController;

class RunLinks : public PaletteLink, public SelectionLink, public StoryRunLink {
 public:
  LabelPalette LabelColors() const override;
  void PickOffered(const std::string& tag) override;
  void UndoPick(const std::string& tag) override;
  int EndingFine(const std::string& storyKey) override;
  void ShowEndCard(const std::string& message, int bad, const std::string& key) override;
  void StartWorkingDay() override;
  void BackToMenu() override;
  void ShowOutingTapCatcher(bool on) override;
  std::vector<ObjRef*> TutorialLockedControls() override;

 private:
  GameController& Controller();
  const GameController& Controller() const;
};
