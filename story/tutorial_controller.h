#pragma once
// First-time tutorials: each is shown once per player, the first time its
// situation arises. A tutorial dims the screen except the part it talks about,
// waits a moment, then types its lines one by one in a message window; the
// player taps the window to finish a line or go on, and closes it on the last.
// Its flag is set in memory when it starts and stored only when it closes, so a
// tutorial left open by quitting shows again next time. Closing makes the run
// controller's controls usable again.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/obj_ref.h"
#include "platform/sequence.h"

class ComponentRegistry;
class Text;

class TutorialController : public ComponentT<TutorialController> {
 public:
  static constexpr const char* kTypeName = "TutorialController";
  static constexpr float kTypeInterval = 0.02f;  // seconds a character

  ObjRef StatPlayer, StatGame;
  ObjRef Script;  // the controllers' object (named "Script"): the run
  ObjRef ButtonPolice, ButtonChurch, ButtonHome, ButtonMarket;  // the Sunday places
  ObjRef TutorialAll;
  ObjRef NextButton, SkipButton, EndButton;
  std::string NowSerif;
  ObjRef BlockAll, BlockExceptSave, BlockExceptSus, BlockExceptSusLevel, BlockExceptDays4Item,
      BlockExcept4Item, BlockExceptSus4Item;
  int ReadCount = 0, ReadCountMax = 0;
  float WaitTime = 0;
  ObjRef Window;
  ObjRef Massage;
  ObjRef Red1, Red2, Red3, Red4;
  // Where the window stands for each tutorial, clear of what its lines talk
  // about: a child named after the key (optional; the window stays put without).
  ObjRef WindowSpots;
  std::string NowKey;
  std::vector<std::string> TutorialFirstFeed, TutorialSecondFeed, TutorialThirdFeed,
      TutorialFirstSaveSus, TutorialFirstLvup, TutorialFirstRare, TutorialFirstHolyday,
      TutorialFirstSelect, TutorialFirstDispose;
  std::vector<std::string> UseStory;
  SeqId Routine;

  void Start() override;

  void StartTutorial(const std::string& TutorialKey);
  void ReadLine();
  void SkipReadLine();
  void TutorialBeforeEnd();
  void TutorialEnd();
  void Point(Text* TargetText);

  void Reflect(Reflector& r) override;

 private:
  Co OpeningCoroutine();
  Co TypingCoroutine(std::string line);
  void StopRoutine();
  void ShowMarks(const std::string& key, int line);
};

void RegisterStoryComponents(ComponentRegistry& reg);
