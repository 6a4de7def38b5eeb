/*
 * Runs one tutorial at a time from a table of lessons. StartTutorial copies the lesson's lines,
 * raises its blocker and starts OpeningCoroutine, which waits, opens the window and calls
 * ReadLine; each ReadLine starts TypingCoroutine for one line. ReadCount is the next line to read,
 * and after the last one TutorialBeforeEnd leaves only EndButton, whose closing step is
 * TutorialEnd. Routine names the sequence in progress and is stopped before another begins, so two
 * never type into Massage together. Start has to run first, as it fills the line lists.
 */
#include "story/tutorial_controller.h"

#include <initializer_list>

#include "data/links.h"
#include "platform/component_registry.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/utf8.h"
#include "platform/widgets.h"
#include "records/stat_player.h"
#include "sound/sound_controller.h"
#include "story/run_link.h"
#include "story/story_controller.h"

namespace {

using T = TutorialController;

// The nine tutorials: lines, the player-record flag, the blocker and the wait
// before the window opens.
struct Lesson {
  // Also the name of the window's spot under WindowSpots, and what ShowMarks compares.
  const char* key;
  // A pointer to a member, so the constant table can name a list that Start fills later;
  // StartTutorial applies it to its own object.
  std::vector<std::string> T::*lines;
  // Points into the player's record; StartTutorial sets the field to 1.
  int StatPlayer::*flag;
  // Has to be one of kBlockers as well, or it would not be taken down when another tutorial
  // starts.
  ObjRef T::*blocker;
  float wait;
};

// A new tutorial needs a row here, its lines in Start and a flag in the player's record.
const Lesson kLessons[] = {
    {"FirstFeed", &T::TutorialFirstFeed, &StatPlayer::FlagTutorialFirstFeed,
     &T::BlockExceptSus4Item, 2.f},
    {"SecondFeed", &T::TutorialSecondFeed, &StatPlayer::FlagTutorialSecondFeed,
     &T::BlockExceptDays4Item, 2.f},
    {"ThirdFeed", &T::TutorialThirdFeed, &StatPlayer::FlagTutorialThirdFeed, &T::BlockExceptSave,
     2.f},
    {"FirstSaveSus", &T::TutorialFirstSaveSus, &StatPlayer::FlagTutorialFirstSaveSus, &T::BlockAll,
     2.f},
    {"FirstLvup", &T::TutorialFirstLvup, &StatPlayer::FlagTutorialFirstLvup,
     &T::BlockExceptSusLevel, 1.f},
    {"FirstRare", &T::TutorialFirstRare, &StatPlayer::FlagTutorialFirstRare, &T::BlockAll, 2.f},
    {"FirstHolyday", &T::TutorialFirstHolyday, &StatPlayer::FlagTutorialFirstHolyday, &T::BlockAll,
     1.f},
    {"FirstSelect", &T::TutorialFirstSelect, &StatPlayer::FlagTutorialFirstSelect, &T::BlockAll,
     2.f},
    {"FirstDispose", &T::TutorialFirstDispose, &StatPlayer::FlagTutorialFirstDispose, &T::BlockAll,
     1.f},
};

// The result points into the constant table, so it stays valid; null means an unknown key.
const Lesson* LessonOf(const std::string& key) {
  for (const Lesson& l : kLessons)
    if (key == l.key) return &l;
  return nullptr;
}

// Every blocker, shown or not.
constexpr ObjRef T::*kBlockers[] = {&T::BlockAll,
                                    &T::BlockExceptSave,
                                    &T::BlockExceptSus,
                                    &T::BlockExceptSusLevel,
                                    &T::BlockExceptDays4Item,
                                    &T::BlockExcept4Item,
                                    &T::BlockExceptSus4Item};

void SetActive(const ObjRef& r, bool on) {
  if (r) r->SetActive(on);
}
void SetText(const ObjRef& r, const std::string& value) {
  if (auto* t = r.As<Text>()) t->Value = value;
}
// Only ever switches a button on; nothing here locks one.
void MakeUsable(const ObjRef& r) {
  if (auto* b = r.As<Button>()) b->Interactable = true;
}

}  // namespace

// Each string is one windowful, typed by one ReadLine; "\n" breaks it into rows. The assignments
// replace whatever the lists held before.
void TutorialController::Start() {
  Point(Massage.As<Text>());
  TutorialFirstFeed = {"４つの しょくざいから\n１つ えらんで \nバーガーを つくるよ",
                       "しろい すうじが パワー\nあかい すうじが カルマ",
                       "カルマメーター が まんたん に なると\nゲームオーバーだよ"};
  TutorialSecondFeed = {
      "１にち けいかしたよ。",
      "おきゃくさまの いろ と\nしょくざいの いろ が ちかいと\nこうか ばつぐん だよ"};
  TutorialThirdFeed = {"ちゅうだん する ときは\nちゅうだん ボタン を おしてね",
                       "ほかの やりかたで\nちゅうだん すると\nデータは きえるよ"};
  TutorialFirstSaveSus = {"たんてい や けいかん を えらぶと\nカルマ が １０へるよ"};
  TutorialFirstLvup = {"レベルアップ すると \nカルマ が １０へるよ",
                       "おきゃくさま の しゅるい も\nへんか するよ"};
  TutorialFirstRare = {"ひかる おきゃくさま は てごわい\nそのぶん みいり も おおきい"};
  TutorialFirstHolyday = {"にちようび は おやすみ\nすきなところ に でかけよう"};
  TutorialFirstSelect = {
      "まんぞくした おきゃくさま が\nレアリティじゅん で ４にんまで\nしょくざい を くれるよ",
      "ほしい しょくざい を\n２つ タップして えらぼう", "もういちど タップ で キャンセル",
      "おきゃくさま ほんにん も えらべるよ"};
  TutorialFirstDispose = {"もてる しょくざい は ４つまで。\n１つ すてるよ",
                          "すてる しょくざい を\nタップしてね"};
}

void TutorialController::Point(Text* TargetText) {
  if (TargetText) TargetText->PointFilter = true;
}

void TutorialController::StartTutorial(const std::string& TutorialKey) {
  // A tutorial started over another (never in play) replaces it cleanly.
  StopRoutine();
  // Kept because ReadLine needs the key for the marks of each line.
  NowKey = TutorialKey;
  SetActive(TutorialAll, true);
  // With the window and its buttons hidden, the lesson cannot be tapped forward during the opening
  // wait.
  for (ObjRef* r : {&Window, &Red1, &Red2, &Red3, &Red4, &NextButton, &EndButton, &SkipButton})
    SetActive(*r, false);
  for (ObjRef T::*b : kBlockers) SetActive(this->*b, false);
  SetText(Massage, "");

  const Lesson* lesson = LessonOf(TutorialKey);
  // The panel was shown above, so it is taken down again; no flag changes and no sequence starts.
  if (!lesson) {
    Svc().log.Write("指定されたチュートリアルKeyはありません");
    SetActive(TutorialAll, false);
    return;
  }
  UseStory = this->*lesson->lines;
  // Seen from now on, but stored only when the player closes it.
  if (auto* p = StatPlayer.As<::StatPlayer>()) p->*lesson->flag = 1;
  // Raised before the wait, not with the window: for "FirstLvup", BlockExceptSusLevel is up for 1
  // second before the window opens.
  SetActive(this->*lesson->blocker, true);
  WaitTime = lesson->wait;
  if (WindowSpots && Window)
    if (GameObject* spot = WindowSpots->Find(TutorialKey))
      Window->Rect.LocalPosition = spot->Rect.LocalPosition;

  ReadCount = 0;
  // "FirstFeed" has three lines, so its third ReadLine brings ReadCount to 3 and makes that line
  // the last.
  ReadCountMax = static_cast<int>(UseStory.size());
  Routine = StartSequence(OpeningCoroutine(), "TutorialOpening");
}

Co TutorialController::OpeningCoroutine() {
  co_await Wait(WaitTime);
  if (auto* s = Object().Get<SoundController>()) s->PlaySE("TapButtonDai");
  SetActive(Window, true);
  // No wait lies between this and ReadLine, so NowSerif already holds the new tutorial's line when
  // SkipButton can be tapped.
  SetActive(SkipButton, true);
  // From here the typing is the running sequence, not this one.
  Routine = {};
  // ReadLine stops whatever Routine names. Had it not been emptied just before, this sequence
  // would be stopped from inside itself.
  ReadLine();
  co_await NextFrame();
}

void TutorialController::ReadLine() {
  if (ReadCount < 0 || ReadCount >= static_cast<int>(UseStory.size())) {
    // Past the last line (a stray tap): only closing is left.
    TutorialBeforeEnd();
    return;
  }
  NowSerif = UseStory[static_cast<size_t>(ReadCount)];
  // Has to come before ReadCount is raised, since the marks go by the index of the line now shown.
  ShowMarks(NowKey, ReadCount);
  SetActive(NextButton, false);
  SetActive(SkipButton, true);
  // Counted before the typing starts, so that it sees the last line as last
  // even when a line has nothing to type.
  ReadCount += 1;
  if (!Routine.IsNull()) Svc().seq.Stop(Routine);
  Routine = StartSequence(TypingCoroutine(NowSerif), "TutorialTyping");
}

// Works on its own copy of the line, since NowSerif may change while it waits.
Co TutorialController::TypingCoroutine(std::string line) {
  // No sound while typing: the tutorial speaks quietly.
  std::string shown;
  for (size_t i = 0; i < line.size();) {
    // Whole characters are added, so the text is not cut inside one. At kTypeInterval, 30
    // characters take about 0.6 seconds.
    const size_t n = Utf8CharLength(line, i);
    shown.append(line, i, n);
    i += n;
    SetText(Massage, shown);
    co_await Wait(kTypeInterval);
  }
  SetActive(NextButton, true);
  SetActive(SkipButton, false);
  // Comes after NextButton is shown, because TutorialBeforeEnd hides it again.
  if (ReadCount >= ReadCountMax) TutorialBeforeEnd();
  co_await NextFrame();
}

// Stopping the sequence cuts off its closing steps, so this shows the full line and sets the
// buttons itself.
void TutorialController::SkipReadLine() {
  StopRoutine();
  SetText(Massage, NowSerif);
  if (ReadCount >= ReadCountMax) {
    TutorialBeforeEnd();
  } else {
    SetActive(NextButton, true);
    SetActive(SkipButton, false);
  }
}

// Only sets what is visible, so a second call, as after a stray tap past the end, changes nothing.
void TutorialController::TutorialBeforeEnd() {
  SetActive(NextButton, false);
  SetActive(SkipButton, false);
  SetActive(EndButton, true);
}

// The one place that stores the flag StartTutorial set in memory.
void TutorialController::TutorialEnd() {
  StopRoutine();
  if (auto* p = StatPlayer.As<::StatPlayer>()) p->SaveFlag();
  SetActive(TutorialAll, false);
  // The pointers in the returned list are followed without a check, so none may be null.
  if (auto* run = LinkOn<StoryRunLink>(Script.Get()))
    for (ObjRef* r : run->TutorialLockedControls()) MakeUsable(*r);
  // The Sunday place controls: the outing screen owns them.
  for (ObjRef* r : {&ButtonPolice, &ButtonChurch, &ButtonHome, &ButtonMarket}) MakeUsable(*r);
}

void TutorialController::StopRoutine() {
  if (!Routine.IsNull()) Svc().seq.Stop(Routine);
  Routine = {};
}

void TutorialController::ShowMarks(const std::string& key, int line) {
  for (ObjRef* r : {&Red1, &Red2, &Red3, &Red4}) SetActive(*r, false);
  if (key == "FirstFeed" && line == 1) {
    SetActive(Red1, true);
    SetActive(Red2, true);
  } else if (key == "FirstFeed" && line == 2) {
    SetActive(Red3, true);
  } else if ((key == "FirstSaveSus" || key == "FirstLvup") && line == 0) {
    SetActive(Red4, true);
  }
}

void TutorialController::Reflect(Reflector& r) {
  REFLECT(r, StatPlayer);
  REFLECT(r, StatGame);
  REFLECT(r, Script);
  REFLECT(r, ButtonPolice);
  REFLECT(r, ButtonChurch);
  REFLECT(r, ButtonHome);
  REFLECT(r, ButtonMarket);
  REFLECT(r, TutorialAll);
  REFLECT(r, NextButton);
  REFLECT(r, SkipButton);
  REFLECT(r, EndButton);
  REFLECT(r, NowSerif);
  REFLECT(r, BlockAll);
  REFLECT(r, BlockExceptSave);
  REFLECT(r, BlockExceptSus);
  REFLECT(r, BlockExceptSusLevel);
  REFLECT(r, BlockExceptDays4Item);
  REFLECT(r, BlockExcept4Item);
  REFLECT(r, BlockExceptSus4Item);
  REFLECT(r, ReadCount);
  REFLECT(r, ReadCountMax);
  REFLECT(r, WaitTime);
  REFLECT(r, Window);
  REFLECT(r, Massage);
  REFLECT(r, Red1);
  REFLECT(r, Red2);
  REFLECT(r, Red3);
  REFLECT(r, Red4);
  // Optional because StartTutorial tests it and leaves the window where it is without it.
  REFLECT_OPTIONAL(r, WindowSpots);
  REFLECT(r, NowKey);
  REFLECT(r, TutorialFirstFeed);
  REFLECT(r, TutorialSecondFeed);
  REFLECT(r, TutorialThirdFeed);
  REFLECT(r, TutorialFirstSaveSus);
  REFLECT(r, TutorialFirstLvup);
  REFLECT(r, TutorialFirstRare);
  REFLECT(r, TutorialFirstHolyday);
  REFLECT(r, TutorialFirstSelect);
  REFLECT(r, TutorialFirstDispose);
  REFLECT(r, UseStory);
}

// One call registers both story components: the first line brings in the story player with the
// actions of its three files.
void RegisterStoryComponents(ComponentRegistry& reg) {
  RegisterStoryControllerActions(reg);
  reg.Add<T>();
  reg.Action<T>("StartTutorial", &T::StartTutorial);
  reg.Action<T>("ReadLine", &T::ReadLine);
  reg.Action<T>("SkipReadLine", &T::SkipReadLine);
  reg.Action<T>("TutorialBeforeEnd", &T::TutorialBeforeEnd);
  reg.Action<T>("TutorialEnd", &T::TutorialEnd);
}
