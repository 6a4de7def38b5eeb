#pragma once
// First-time tutorials: each is shown once per player, the first time its
// situation arises; a tutorial's flag is set when it starts and stored when it
// closes, and closing it makes the run controller's controls usable again.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/obj_ref.h"

class ComponentRegistry;
class StatPlayer;

class TutorialController : public ComponentT<TutorialController> {
 public:
  static constexpr const char* kTypeName = "TutorialController";

  ObjRef StatPlayer, StatGame;
  ObjRef TutorialAll;
  std::string NowKey;

  // Shows the tutorial of that key. The tutorial pop-ups themselves are not
  // built yet: a tutorial counts as shown and closed at once, so play never
  // stalls and its flag is stored.
  void StartTutorial(const std::string& TutorialKey);
  // Stores the flags, hides the layer and makes every control it may have
  // blocked usable again.
  void TutorialEnd();

  void Reflect(Reflector& r) override;

 private:
  int* FlagFor(const std::string& key);
};

void RegisterStoryComponents(ComponentRegistry& reg);
