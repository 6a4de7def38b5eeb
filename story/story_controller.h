#pragma once
// The story player: scenes told as picture-book dialogue (the opening, the
// endings, the hints after a run), played line by line on the story panel from
// the rows of the story and end-hint tables; and the single lines the people met
// on a Sunday say, typed into the outing pop-up.
//   story_controller.cpp         scenes: start, lines, skips, end of a scene
//   story_controller_action.cpp  the outing lines of a Sunday
//   endings.cpp                  what the end controls do, the random hint
#include <string>
#include <string_view>

#include "data/csv_grid.h"
#include "platform/component.h"
#include "platform/obj_ref.h"
#include "platform/sequence.h"

class ComponentRegistry;
class Text;

class StoryController : public ComponentT<StoryController> {
 public:
  static constexpr const char* kTypeName = "StoryController";

  ObjRef StatPlayer, StatGame;
  ObjRef Script;  // the controllers' object (named "Script"): the run and the sounds
  ObjRef StoryAll, ButtonTrueSkip;
  ObjRef Person1, Person2, Place;
  ObjRef Massage;
  ObjRef FukidashiL, FukidashiR;
  int ReadCount = 0, ReadCountMax = 0;
  ObjRef StartButton, NextButton, SkipButton;
  std::string NowSerif;
  std::string ActionSerif, ActionVoice;
  ObjRef ActionMassage;
  ObjRef EndButton0, EndButton1, EndButton2;
  ObjRef Suuzi;
  CsvGrid StoryData;
  CsvGrid UseStory;
  int LowSceneName = 0, LowPerson1 = 0, LowPerson2 = 0, LowFukidashi = 0, LowPlace = 0,
      LowSerif = 0;
  int NowMode = 0;
  int EndFine = 0;
  std::string NowStoryKey;
  SeqId Routine;

  void Start() override;

  // ---- Scenes (story_controller.cpp) ----
  void StartStory(const std::string& StoryKey);
  void ReadLine();
  void SkipReadLine();
  void TrueSkip();
  void StoryEnd();
  void ModeSetting(int Mode);
  void StopCoroutine();
  void Point(Text* TargetText);

  // ---- Outing lines of a Sunday (story_controller_action.cpp) ----
  void ActionReadLine(const std::string& Serif, const std::string& Voice);
  void ActionReadLineSkip();
  void SkipActionReadLine();

  // ---- Endings and hints (endings.cpp) ----
  void End0();
  void End1();
  void End2();
  void RandomEndHint();

  // After these characters the speaker takes breath again: the voice blips
  // once more (the story lines and the outing lines alike).
  static bool IsPause(std::string_view ch) {
    return ch == "\xE3\x80\x80" /* "　" */ || ch == "\n" || ch == " " || ch == "。" || ch == "！" ||
           ch == "？";
  }

  void Reflect(Reflector& r) override;

 private:
  // Types one story line into Massage, with the voice at its breaths.
  Co TypeLine(std::string line, std::string voice);
};

// Each file registers its own button actions.
void RegisterStoryControllerActions(ComponentRegistry& reg);
void RegisterStoryActionActions(ComponentRegistry& reg);
void RegisterEndingActions(ComponentRegistry& reg);
