/*
 * Plays a story scene picked by its key. StartStory copies the scene's rows from a table into
 * UseStory and reads the first line; ReadLine sets up the pictures, balloon, number label and
 * voice for one row and starts TypeLine, which types it over time. ReadCount is the next row to
 * read, so once it equals ReadCountMax the line on show is the last, and StoryEnd offers the end
 * control that NowMode selects. Routine holds the typing sequence so that SkipReadLine and
 * TrueSkip can stop it.
 */
#include "story/story_controller.h"

#include <array>
#include <string_view>

#include "data/links.h"
#include "data/stat_game.h"
#include "platform/code_assets.h"
#include "platform/component_registry.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/utf8.h"
#include "platform/widgets.h"
#include "sound/sound_controller.h"
#include "story/run_link.h"

namespace {

// Marks where in a line the number label appears. TypeLine reacts to it without typing it, and
// SkipReadLine cuts it out.
constexpr const char* kAt = "\xEF\xBC\xA0";  // "＠"

// The placeholder words, in the order they are tried: the first one a line
// holds is the one replaced. Each leaves "＠" and some blank room behind, and
// the number label is laid over that room at its position.
enum class Number { Money, Fine, Days, Bribe };
// x and y are the local position given to Suuzi, set by hand to fall on the blank room.
struct Placeholder {
  const char* word;
  const char* room;
  Number number;
  float x, y;
};
// With 500 money, a line holding "NowStatG" gets "＠" in its place, and Suuzi reads "500" at (12,
// 6).
const std::array<Placeholder, 7> kPlaceholders = {{
    {"NowStatG", "＠", Number::Money, 12, 6},
    {"EndUseG", "＠", Number::Fine, 12, 6},
    {"MaxDays1", "＠　　 ", Number::Days, 140, 72},
    {"MaxDays2", "＠　　 ", Number::Days, 12, 72},
    {"MaxDays3", "＠　　　", Number::Days, 194, 72},
    {"MaxDays4", "＠　　　", Number::Days, 12, 6},
    {"Wairo", "＠      　　　　　", Number::Bribe, 12, 6},
}};
// The blank room the placeholders leave and the digits of their number labels.
const CodeCharacters kPlaceholderCharacters(" 　0123456789");

// Keys of the scenes that open the game (mode 0) and end a run (mode 1).
constexpr std::array<std::string_view, 2> kOpeningKeys = {"Opening", "SkipOpening"};
// The same six keys as kCards in endings.cpp, plus their "Skip" forms. A key added only here would
// end with the blank card; one added only there would reach mode 1 through the logged fallback.
constexpr std::array<std::string_view, 12> kEndingKeys = {
    "EndingKarma1", "EndingKarma2", "Ending1",          "Ending2",
    "Ending3",      "Ending4",      "SkipEnding1",      "SkipEnding2",
    "SkipEnding3",  "SkipEnding4",  "SkipEndingKarma1", "SkipEndingKarma2"};

// Exact spellings "Hint1" to "Hint21" count; "Hint0" or "Hint01" do not.
bool IsHintKey(const std::string& key) {
  for (int n = 1; n <= 21; ++n)
    if (key == "Hint" + std::to_string(n)) return true;
  return false;
}

template <size_t N>
bool OneOf(const std::string& key, const std::array<std::string_view, N>& keys) {
  for (std::string_view k : keys)
    if (key == k) return true;
  return false;
}

// The search goes on behind the inserted text, so a replacement that contains the searched word
// cannot loop forever. An empty search word would match everywhere, hence the early return.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

void Show(const ObjRef& r, bool on) {
  if (r) r->SetActive(on);
}
void SetSprite(const ObjRef& r, const std::string& sprite) {
  if (auto* i = r.As<Image>()) i->Sprite = sprite;
}
void SetText(const ObjRef& r, const std::string& value) {
  if (auto* t = r.As<Text>()) t->Value = value;
}

}  // namespace

void StoryController::Start() {
  Point(Massage.As<Text>());
  Point(ActionMassage.As<Text>());
  Show(FukidashiL, false);
  Show(NextButton, false);
  Show(SkipButton, false);
}

// Sets up the whole scene state before the first ReadLine, which relies on the columns, UseStory
// and both counters.
void StoryController::StartStory(const std::string& StoryKey) {
  auto& log = Svc().log;
  NowStoryKey = StoryKey;
  auto* run = LinkOn<StoryRunLink>(Script.Get());
  // Fetched before any line is read, because a line with "EndUseG" prints it.
  EndFine = run ? run->EndingFine(StoryKey) : 0;
  SetText(Massage, "");

  // The mode says which end control the scene leads to and which table holds it.
  auto* st = StatGame.As<::StatGame>();
  if (OneOf(StoryKey, kOpeningKeys)) {
    NowMode = 0;
  } else if (OneOf(StoryKey, kEndingKeys)) {
    NowMode = 1;
  } else if (IsHintKey(StoryKey)) {
    NowMode = 2;
  } else {
    log.Write("指定されたストーリーKeyはありません。モード１にします");
    NowMode = 1;
  }
  StoryData = st ? (NowMode == 2 ? st->EndHintData : st->StoryData) : CsvGrid();

  // The columns by their headers; a header that is missing leaves the first column.
  LowSceneName = LowPerson1 = LowPerson2 = LowFukidashi = LowPlace = LowSerif = 0;
  // Row 0 holds the headers. Looking them up at each start lets the columns after the first change
  // places; the scene key itself is matched in column 0.
  for (int c = 0; c < StoryData.Cols(); ++c) {
    const std::string& h = StoryData.At(0, c);
    if (h == "SceneName")
      LowSceneName = c;
    else if (h == "Person1")
      LowPerson1 = c;
    else if (h == "Person2")
      LowPerson2 = c;
    else if (h == "Fukidashi")
      LowFukidashi = c;
    else if (h == "Place")
      LowPlace = c;
    else if (h == "Serif")
      LowSerif = c;
    else
      log.Write("ストーリーに分類不能な列がある");
  }

  // The scene: every row whose first cell is the key, in table order.
  int count = 0;
  // Counted first because the grid gets its size when it is built. The rows need not be
  // neighbours: matches in rows 4, 5 and 9 become rows 0, 1 and 2, and ReadCountMax is 3.
  for (int r = 0; r < StoryData.Rows(); ++r)
    if (StoryData.At(r, 0) == StoryKey) ++count;
  UseStory = CsvGrid(count, StoryData.Cols());
  for (int r = 0, to = 0; r < StoryData.Rows(); ++r)
    if (StoryData.At(r, 0) == StoryKey) UseStory.CopyRow(to++, StoryData, r);
  ReadCount = 0;
  ReadCountMax = count;
  if (count == 0) log.Write("Keyに該当するストーリーがありません");

  Show(ButtonTrueSkip, false);
  Show(StoryAll, true);
  // A "Skip" scene is already what TrueSkip leads to; offering the button again would ask for a
  // "SkipSkip" key. Hints have no such form.
  if (StoryKey.find("Skip") == std::string::npos && NowMode != 2) Show(ButtonTrueSkip, true);
  for (ObjRef* r : {&Suuzi, &EndButton0, &EndButton1, &EndButton2, &FukidashiL}) Show(*r, false);
  Show(NextButton, true);
  Show(StartButton, false);
  Show(SkipButton, false);
  // A scene without rows has nothing to tell: it ends at once with its end control.
  if (count == 0) {
    // ReadLine, which picks the balloon, does not run here, so the right one is hidden by hand;
    // the left one already is.
    Show(FukidashiR, false);
    StoryEnd();
    return;
  }
  ReadLine();
}

void StoryController::ReadLine() {
  // Never past the scene's own rows.
  if (ReadCount < 0 || ReadCount >= ReadCountMax) return;
  // The row is fixed here because ReadCount moves on before the typing starts.
  const int row = ReadCount;
  const std::string& place = UseStory.At(row, LowPlace);
  const std::string& person1 = UseStory.At(row, LowPerson1);
  const std::string& person2 = UseStory.At(row, LowPerson2);
  const std::string& balloon = UseStory.At(row, LowFukidashi);
  std::string line = UseStory.At(row, LowSerif);

  // Emptied as well as hidden: SkipReadLine shows the label for any line, and an old number would
  // reappear on a line without one.
  Show(Suuzi, false);
  SetText(Suuzi, "");
  // The member StatGame hides the type of the same name, hence the leading colons.
  auto* st = StatGame.As<::StatGame>();
  const int money = st ? st->StatG : 0, days = st ? st->MaxDays : 0, bribe = st ? st->Wairo : 0;
  for (const Placeholder& p : kPlaceholders) {
    if (line.find(p.word) == std::string::npos) continue;
    ReplaceAll(line, p.word, p.room);
    const int n = p.number == Number::Money  ? money
                  : p.number == Number::Fine ? EndFine
                  : p.number == Number::Days ? days
                                             : bribe;
    SetText(Suuzi, std::to_string(n));
    if (Suuzi) Suuzi->Rect.LocalPosition = {p.x, p.y, 0};
    break;
  }
  // The tables write a line break as "／". It is turned into "\n" before typing, and IsPause counts
  // that as a breath.
  ReplaceAll(line, "／", "\n");

  SetSprite(Person1, "Face/" + person1);
  SetSprite(Person2, "Face/" + person2);
  SetSprite(Place, "Place/" + place);
  // Any other balloon value hides both balloons and leaves the line without a speaker, so the
  // voice stays "SEVoiceNone".
  Show(FukidashiL, balloon == "L");
  Show(FukidashiR, balloon == "R");

  // Still holds "＠", unlike the text that TypeLine shows.
  NowSerif = line;
  Show(NextButton, false);
  Show(SkipButton, true);

  // The last branch makes the whole expression a temporary string; binding it to a const reference
  // keeps it alive to the end of the method.
  const std::string& speaker = balloon == "L" ? person1 : balloon == "R" ? person2 : std::string();
  std::string voice = "SEVoiceNone";
  if (speaker == "Morrel" || speaker == "Morrel2" || speaker == "Police")
    voice = "SEVoiceMan";
  else if (speaker == "Miyako" || speaker == "HintGirl")
    voice = "SEVoiceWoman";
  else if (speaker == "Death" || speaker == "HintMan")
    voice = "SEVoiceOld";

  // Counted before the typing starts, so that a line typed out at once (an
  // empty one) still sees that it was the last.
  ReadCount += 1;
  Routine = StartSequence(TypeLine(line, voice), "TypeLine");
}

// Takes its strings by value because it runs on after ReadLine has returned and its locals are
// gone.
Co StoryController::TypeLine(std::string line, std::string voice) {
  auto* sound = Script.As<SoundController>();
  std::string shown;
  for (size_t i = 0; i < line.size();) {
    // Steps by whole characters, not bytes, so Massage is not given half of a Japanese character.
    const size_t n = Utf8CharLength(line, i);
    const std::string_view ch(line.data() + i, n);
    if (ch == kAt) {
      // The number label takes the blank room that follows.
      Show(Suuzi, true);
    } else {
      if ((i == 0 || StoryController::IsPause(ch)) && sound) sound->PlaySE(voice);
      shown.append(ch);
      SetText(Massage, shown);
    }
    i += n;
    // A character outside the basic plane counts as two units of typing time.
    co_await Wait(n == 4 ? 0.02f : 0.01f);
  }
  // Must come before the check for the last line: StoryEnd hides NextButton again.
  Show(NextButton, true);
  Show(SkipButton, false);
  if (ReadCount >= ReadCountMax) StoryEnd();
  co_await NextFrame();
}

// Stopping the typing also drops the closing steps of TypeLine, so they are repeated here: the
// full text, the number label, then either the next line or the end.
void StoryController::SkipReadLine() {
  StopCoroutine();
  ReplaceAll(NowSerif, kAt, "");
  Show(Suuzi, true);
  SetText(Massage, NowSerif);
  if (ReadCount >= ReadCountMax) {
    StoryEnd();
  } else {
    Show(NextButton, true);
    Show(SkipButton, false);
  }
}

// The typing is stopped first, or the old line would go on writing into Massage while the "Skip"
// scene runs.
void StoryController::TrueSkip() {
  Show(ButtonTrueSkip, false);
  StopCoroutine();
  StartStory("Skip" + NowStoryKey);
}

// Hides the reading controls so that only the end control for NowMode is left; a mode other than 1
// or 2 gets the opening's.
void StoryController::StoryEnd() {
  Show(NextButton, false);
  Show(SkipButton, false);
  Show(ButtonTrueSkip, false);
  auto& log = Svc().log;
  switch (NowMode) {
    case 2:
      log.Write("ストーリー終了 Mode2");
      Show(EndButton2, true);
      break;
    case 1:
      log.Write("ストーリー終了 Mode1");
      Show(EndButton1, true);
      break;
    default:
      log.Write("ストーリー終了 Mode0");
      Show(EndButton0, true);
      break;
  }
}

// Holds only until the next StartStory, which sets the mode from the key.
void StoryController::ModeSetting(int Mode) { NowMode = Mode; }

// Routine is shared with the outing lines, so this stops whichever kind of typing was started
// last.
void StoryController::StopCoroutine() {
  if (!Routine.IsNull()) Svc().seq.Stop(Routine);
  Routine = {};
}

void StoryController::Point(Text* TargetText) {
  if (TargetText) TargetText->PointFilter = true;
}
// The two grids and Routine are not listed: StartStory fills the grids anew, and Routine is set
// when typing starts.
void StoryController::Reflect(Reflector& r) {
  REFLECT(r, StatPlayer);
  REFLECT(r, StatGame);
  REFLECT(r, Script);
  REFLECT(r, StoryAll);
  REFLECT(r, ButtonTrueSkip);
  REFLECT(r, Person1);
  REFLECT(r, Person2);
  REFLECT(r, Place);
  REFLECT(r, Massage);
  REFLECT(r, FukidashiL);
  REFLECT(r, FukidashiR);
  REFLECT(r, ReadCount);
  REFLECT(r, ReadCountMax);
  REFLECT(r, StartButton);
  REFLECT(r, NextButton);
  REFLECT(r, SkipButton);
  REFLECT(r, NowSerif);
  REFLECT(r, ActionSerif);
  REFLECT(r, ActionVoice);
  REFLECT(r, ActionMassage);
  REFLECT(r, EndButton0);
  REFLECT(r, EndButton1);
  REFLECT(r, EndButton2);
  REFLECT(r, Suuzi);
  REFLECT(r, LowSceneName);
  REFLECT(r, LowPerson1);
  REFLECT(r, LowPerson2);
  REFLECT(r, LowFukidashi);
  REFLECT(r, LowPlace);
  REFLECT(r, LowSerif);
  REFLECT(r, NowMode);
  REFLECT(r, EndFine);
  REFLECT(r, NowStoryKey);
}

// Adds the component once for the three files that implement it; the last two calls register the
// actions whose methods live in the other two.
void RegisterStoryControllerActions(ComponentRegistry& reg) {
  using S = StoryController;
  reg.Add<S>();
  reg.Action<S>("ReadLine", &S::ReadLine);
  reg.Action<S>("SkipReadLine", &S::SkipReadLine);
  reg.Action<S>("TrueSkip", &S::TrueSkip);
  reg.Action<S>("StartStory", &S::StartStory);
  reg.Action<S>("ModeSetting", &S::ModeSetting);
  reg.Action<S>("StopCoroutine", &S::StopCoroutine);
  RegisterStoryActionActions(reg);
  RegisterEndingActions(reg);
}
