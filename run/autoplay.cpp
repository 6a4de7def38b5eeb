// The autoplay bot. It plays as a player would: it looks at the screen, waits
// until a control can really take a tap (shown, interactable, and on top at its
// centre, so no blocker or pop-up lies over it), and taps it through
// Game::Tap. It never calls the run controller; the rule book (colour rate,
// victory point, money) is only read to estimate what a choice would bring.
#include "run/autoplay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/color_getter.h"
#include "platform/game.h"
#include "platform/numeric.h"
#include "platform/renderer.h"
#include "run/run_access.h"
#include "story/story_controller.h"

namespace fs = std::filesystem;

namespace {

// Limits, in seconds of game time.
constexpr double kIdleLimit = 30;         // nothing tappable for this long: stuck
constexpr double kRunLimit = 4 * 3600;    // one whole run, whatever happens
constexpr int kTapsPerDayLimit = 200;     // taps that lead nowhere: stuck as well
constexpr double kArrivalGrace = 6;       // the longest wait for the day's customers
constexpr double kSettle = 0.8;           // no new customer for this long: all landed
constexpr double kThink = 0.1;            // the pause after each tap
constexpr double kServedShotDelay = 1.0;  // hearts and HP bars are up by then

// Karma: from kKarmaHigh on it weighs in every choice; the bot tries to stay
// below kKarmaCeiling, short of the 100 that ends a run.
constexpr float kKarmaHigh = 50;
constexpr float kKarmaCeiling = 93;
// In the last two days before a Sunday the bribe there will wash karma down:
// the careful player dares this close to the end.
constexpr float kKarmaCeilingBeforeSunday = 97;

const char* const kSelectPrompt = " ２つえらんでＯＫ  わくタップでキャンセル";
const char* const kDisposePrompt = "どれ を すてますか？";
const char* const kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// A customer as far as a serving cares.
struct Guest {
  int hp = 0;
  std::string color;
  int dropG = 0;
};

struct Gain {
  int satisfied = 0;
  double money = 0;
};

std::string Hex(Color c) { return "#" + ColorGetter::ToColorString(c); }

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// What serving `rec` to `crowd` would bring, by the rule book's own formulas.
Gain Estimate(LvDesignController& lv, const ItemRecord& rec, const std::vector<Guest>& crowd,
              int modifyG) {
  Gain g;
  if (rec.IsNone()) return g;
  const int power = numeric::ParseInt(rec.Power());
  for (const Guest& c : crowd) {
    if (c.hp <= 0) continue;  // the victory point divides by the HP
    const int rate = lv.ColorCondition(rec.Col(), c.color);
    const float vp = lv.VictoryCondition(power, c.hp, rate);
    if (vp < 0) continue;
    ++g.satisfied;
    const float money = static_cast<float>(lv.VictoryDropG(c.dropG, vp)) *
                        static_cast<float>(modifyG + 100) / 100.f;
    g.money += numeric::RoundHalfEven(money);
  }
  return g;
}

// The karma a serving of `rec` adds, rounded up as the serving does.
float KarmaAdded(const ItemRecord& rec, int modifySus) {
  const float sus = numeric::ParseFloat(rec.Sus());
  return std::ceil(sus * static_cast<float>(modifySus + 100) / 100.f);
}

// How much a choice that adds `add` karma is worth at karma `now`, as a factor
// on its money: 1 while karma is low, falling steeply as it nears the ceiling;
// negative when it would end the run.
double CarefulKarmaFactor(float now, float add, float ceiling) {
  if (now + add >= 100) return -1;
  if (add <= 0) return 1;
  if (now + add > ceiling) return 0.05 / (1 + add);
  if (now >= kKarmaHigh) return 1 / (1 + add * (now - kKarmaHigh + 10) / 400);
  return 1 - std::min(add, 50.f) * 0.002;
}

// The short key of a Sunday offer's control ("ActButtonChurch2" -> "church2").
std::string OfferKey(const std::string& control) {
  std::string k = StartsWith(control, "ActButton") ? control.substr(9) : control;
  for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return k;
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out + "\"";
}

constexpr const char* kSundayPlaces[4] = {"ButtonPolice", "ButtonChurch", "ButtonHome",
                                          "ButtonMarket"};
constexpr const char* kSundayOffers[8] = {
    "ActButtonPolice1", "ActButtonPolice2", "ActButtonChurch1", "ActButtonChurch2",
    "ActButtonHome1",   "ActButtonHome2",   "ActButtonMarket1", "ActButtonMarket2"};

// Every object the bot looks at or taps, besides the Sunday controls above; each
// is looked up once, before the first run, and a missing one stops the bot.
constexpr const char* kWatched[] = {
    "ActionDispose",
    "ActionEndOK",
    "Button4Items",
    "Button4Items1",
    "Button4Items2",
    "Button4Items3",
    "Button4Items4",
    "Button6Items",
    "Button6Items1",
    "Button6Items2",
    "Button6Items3",
    "Button6Items4",
    "Button6Items5",
    "Button6Items6",
    "ButtonSelectItem",
    "ButtonStart",
    "CustomerField",
    "EndButton0",
    "EndButton1",
    "EndButton2",
    "Game",
    "GetText",
    "HighScore",
    "HighScoreBack",
    "LvUpOKButton",
    "Menu",
    "MessageText",
    "PopupAction",
    "PopupActionSkipTapBlock",
    "PopupDisposeItem",
    "PopupDisposeItemOK",
    "PopupGameOver",
    "PopupGameOverOK",
    "PopupGameOverText",
    "PopupGetItem",
    "PopupGetItemOK",
    "PopupLoad",
    "PopupLoadCancel",
    "PopupLvUp",
    "PopupRankIn",
    "PopupRankInOK",
    "PopupResultG",
    "PopupResultGOK",
    "PopupSave",
    "PopupSaveCancel",
    "PopupSaveSus",
    "PopupSaveSusValue",
    "PopupSelectAction",
    "SaveSusOKButton",
    "SelectButtonOK",
    "StoryAll",
    "StoryNextButton",
    "StorySkipButton",
    "Suuzi",
    "TutorialAll",
    "TutorialEndButton",
    "TutorialNextButton",
    "TutorialSkipButton",
};

class Bot {
 public:
  Bot(Game& game, std::ostream& out, const AutoplayOptions& options)
      : game_(game), out_(out), shots_(options.shotDir), options_(options) {}

  int Play() {
    if (!Bind()) return 1;
    const int runs = std::max(1, options_.runs);
    out_ << "autoplay: " << runs << (runs == 1 ? " run" : " runs") << ", seed "
         << game_.Options().seed << ", strategy " << AutoplayStrategyName(options_.strategy)
         << "\n";
    out_.flush();
    for (run_ = 1; run_ <= runs; ++run_) {
      // The random player's own dice: the game's seed and the run replay it.
      dice_.seed(game_.Options().seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(run_));
      if (int rc = PlayRun(); rc != 0) return rc;
      if (stopped_) return 0;
    }
    return 0;
  }

 private:
  enum class Step { Waiting, Tapped, RunOver };

  // What happened on one day, printed as one line when the day is over.
  struct DayLog {
    int day = 0;
    std::string served;
    int estimated = -1;
    int satisfied = -1, guests = 0;
    int gotG = 0;
    float gotSus = 0;
    std::vector<std::string> took;
    std::string threw, pickedUp, outing, karmaSave;
    std::vector<std::string> tutorials;
    bool levelUp = false;
    bool fed = false;
    std::optional<double> resolvedAt;
    bool servedShot = false, resultSeen = false;
    bool printed = false;
  };

  // An offered thing in the selection.
  struct Offer {
    GameObject* obj = nullptr;
    ItemRecord rec;
    int saveSus = 0;
    std::string label;
  };

  struct SundayPlan {
    const char* place;
    const char* offer;
    const char* what;
  };

  Game& game_;
  std::ostream& out_;
  fs::path shots_;
  AutoplayOptions options_;
  std::mt19937_64 dice_;
  bool stopped_ = false;

  // What the run's JSON line tells.
  struct Track {
    std::vector<int> money, level;
    std::vector<float> karma;
    std::vector<std::string> offers;
    std::string ending;
  } track_;
  mutable std::unordered_map<std::string, ObjectHandle> handles_;
  ObjectHandle script_;  // the object tagged "Script"

  int run_ = 0;
  bool inRun_ = false;
  DayLog day_;
  int tapsToday_ = 0;
  double lastTap_ = 0;
  std::optional<double> handReadySince_;
  size_t lastGuestCount_ = 0;
  double guestsChangedAt_ = 0;
  std::vector<Guest> crowd_;  // today's customers: the yardstick for ingredients
  std::optional<SundayPlan> plan_;
  bool selectShot_ = false, disposeShot_ = false;
  std::string endCard_;
  std::string storyKey_;
  bool storyShot_ = false, numberShot_ = false, endCardShot_ = false, rankInShot_ = false,
       tableShot_ = false;
  std::string lastTutorialShot_;

  bool Careful() const { return options_.strategy == AutoplayStrategy::Careful; }
  bool Greedy() const { return options_.strategy == AutoplayStrategy::Greedy; }
  bool Chance() const { return options_.strategy == AutoplayStrategy::Random; }
  // The careful player weighs karma; the others never look at it.
  double KarmaFactor(const ::StatGame& st, float add) const {
    if (!Careful()) return 1.0;
    const int day = st.StatDays;
    const bool sundayNear = day % 7 >= 5 && day + (7 - day % 7) <= st.MaxDays;
    return CarefulKarmaFactor(st.StatSus, add,
                              sundayNear ? kKarmaCeilingBeforeSunday : kKarmaCeiling);
  }
  // One of `n` things, with the random player's dice.
  size_t Draw(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(dice_) : 0; }

  // ---- Looking at the screen ----

  double Now() const { return game_.Svc().clock.Time; }
  Scene& GetScene() const { return game_.GetScene(); }

  // Looks up every name the bot uses and the controllers' object once; false,
  // with the names missing, when the scene lacks any of them.
  bool Bind() {
    std::vector<std::string> missing;
    auto bind = [&](const char* name) {
      if (GameObject* o = GetScene().Find(name)) {
        handles_[name] = o->Handle();
      } else {
        missing.push_back(name);
      }
    };
    for (const char* n : kWatched) bind(n);
    for (const char* n : kSundayPlaces) bind(n);
    for (const char* n : kSundayOffers) bind(n);
    if (GameObject* s = GetScene().FindWithTag("Script")) {
      script_ = s->Handle();
    } else {
      missing.push_back("#Script");
    }
    if (missing.empty()) return true;
    out_ << "autoplay: the scene has no object named";
    for (const std::string& n : missing) out_ << " \"" << n << "\"";
    out_ << "\n";
    out_.flush();
    return false;
  }

  // Scene objects by name, among those bound before the first run; the handles
  // notice an object that is gone (and one made again under the same name).
  GameObject* Find(const std::string& name) const {
    auto it = handles_.find(name);
    if (it == handles_.end()) {
      out_ << "autoplay: \"" << name << "\" is not among the names bound at the start\n";
      return nullptr;
    }
    if (GameObject* o = GetScene().Resolve(it->second)) return o;
    GameObject* o = GetScene().Find(name);
    if (o) it->second = o->Handle();
    return o;
  }
  static bool Shown(const GameObject* o) { return o && o->IsAlive() && o->ActiveInHierarchy(); }
  bool Shown(const std::string& name) const { return Shown(Find(name)); }

  // A control that would take a tap at its centre right now.
  bool Ready(GameObject* o) const {
    if (!Shown(o)) return false;
    auto* b = o->Get<Button>();
    if (!b || !b->Enabled() || !b->Interactable) return false;
    return game_.HitTest(o->WorldRect().center) == o;
  }
  bool Ready(const std::string& name) const { return Ready(Find(name)); }

  std::string TextOf(const std::string& name) const {
    GameObject* o = Find(name);
    const Text* t = o ? o->Get<Text>() : nullptr;
    return t ? t->Value : std::string();
  }
  std::string Message() const { return TextOf("MessageText"); }

  template <class T>
  T* OnScript() const {
    GameObject* s = GetScene().Resolve(script_);
    return s ? s->Get<T>() : nullptr;
  }
  ::StatGame* Run() const { return GetScene().FindComponent<::StatGame>(); }
  LvDesignController* Lv() const { return OnScript<LvDesignController>(); }
  GameController* Controller() const { return OnScript<GameController>(); }
  ::StatPlayer* Player() const { return GetScene().FindComponent<::StatPlayer>(); }

  // The objects standing on the customer field whose tag starts with `prefix`.
  std::vector<GameObject*> OnField(const char* prefix) const {
    std::vector<GameObject*> out;
    GameObject* field = Find("CustomerField");
    if (!field) return out;
    for (auto& c : field->Children())
      if (c->IsAlive() && c->ActiveInHierarchy() && StartsWith(c->Tag, prefix))
        out.push_back(c.get());
    return out;
  }

  // ---- Acting ----

  bool Tap(GameObject* o) {
    if (!Ready(o)) return false;
    const Vec2 at = o->WorldRect().center;
    if (options_.onTap) options_.onTap(at);
    game_.Tap(at);
    game_.RunFrames(1);
    game_.RunSeconds(kThink);
    ++tapsToday_;
    return true;
  }
  bool TapIfReady(const std::string& name) { return Tap(Find(name)); }

  void Shot(const std::string& what) {
    if (shots_.empty()) return;
    Renderer* r = game_.GetRenderer();
    if (!r) return;
    const fs::path file = shots_ / ("run" + std::to_string(run_) + "_" + what + ".png");
    r->Render(game_);
    if (!r->SaveScreenshot(file)) out_ << "autoplay: could not write " << file.string() << "\n";
  }
  std::string DayTag() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "day%02d", day_.day);
    return buf;
  }

  // ---- One run ----

  int PlayRun() {
    inRun_ = false;
    day_ = DayLog{};
    tapsToday_ = 0;
    handReadySince_.reset();
    plan_.reset();
    crowd_.clear();
    selectShot_ = disposeShot_ = false;
    endCard_.clear();
    storyKey_.clear();
    storyShot_ = numberShot_ = endCardShot_ = rankInShot_ = tableShot_ = false;
    track_ = Track{};
    const double start = Now();
    lastTap_ = start;
    Shot("menu");
    for (;;) {
      if (!game_.Svc().fatal.empty()) {
        FlushDay();
        out_ << "autoplay: the game stopped: " << game_.Svc().fatal << "\n";
        return 2;
      }
      if (game_.Svc().app.QuitRequested()) {
        FlushDay();
        out_ << "autoplay: the game quit in the middle of run " << run_ << "\n";
        return 2;
      }
      const Step s = Look();
      if (stopped_) {
        out_ << "autoplay: stopped as day " << options_.stopAtDay << " begins\n";
        out_.flush();
        return 0;
      }
      if (s == Step::RunOver) {
        FlushDay();
        Shot("end");
        Summary(Now() - start);
        return 0;
      }
      if (s == Step::Tapped) {
        lastTap_ = Now();
        if (tapsToday_ > kTapsPerDayLimit) return Stuck("taps lead nowhere");
        continue;
      }
      if (Now() - lastTap_ > kIdleLimit) return Stuck("nothing to tap");
      if (Now() - start > kRunLimit) return Stuck("the run takes too long");
      game_.RunFrames(1);
    }
  }

  // One look at the screen; at most one control is tapped.
  Step Look() {
    ::StatGame* st = Run();
    if (!st) {
      game_.Svc().Fail("autoplay: the scene has no run state");
      return Step::Waiting;
    }
    NoteDay(*st);
    NoteResolution();

    // Layers over everything: tutorials, then stories (opening, endings, hints).
    if (Shown("TutorialAll")) return Tutorial();
    NoteStory();
    // Scenes are read through, line by line (the whole-scene skip is left alone).
    for (const char* n :
         {"EndButton0", "EndButton1", "EndButton2", "StorySkipButton", "StoryNextButton"})
      if (TapIfReady(n)) return Step::Tapped;

    // A run that ranked shows the high-score table with its line glowing.
    if (Shown("HighScore")) {
      if (inRun_ && !tableShot_) Shot("highscore");
      tableShot_ = true;
      return TapIfReady("HighScoreBack") ? Step::Tapped : Step::Waiting;
    }
    if (Shown("Menu")) {
      if (inRun_) return Step::RunOver;
      return TapIfReady("ButtonStart") ? Step::Tapped : Step::Waiting;
    }
    // A resume offered: the bot always begins afresh.
    if (Shown("PopupLoad")) return TapIfReady("PopupLoadCancel") ? Step::Tapped : Step::Waiting;
    if (Shown("PopupSave")) return TapIfReady("PopupSaveCancel") ? Step::Tapped : Step::Waiting;
    if (Shown("PopupGameOver")) {
      endCard_ = TextOf("PopupGameOverText");
      // Shown once the money has counted down to what the ending leaves.
      if (!Ready("PopupGameOverOK")) return Step::Waiting;
      if (!endCardShot_) Shot("endcard");
      endCardShot_ = true;
      return TapIfReady("PopupGameOverOK") ? Step::Tapped : Step::Waiting;
    }
    if (Shown("PopupRankIn")) {
      if (!Ready("PopupRankInOK")) return Step::Waiting;
      if (!rankInShot_) {
        Shot("rankin");
        out_ << "rank-in: place " << (Player() ? Player()->RankInNumber : 0) << "\n";
      }
      rankInShot_ = true;
      return TapIfReady("PopupRankInOK") ? Step::Tapped : Step::Waiting;
    }
    if (Shown("PopupResultG")) return Result(*st);
    if (Shown("PopupLvUp")) {
      if (!TapIfReady("LvUpOKButton")) return Step::Waiting;
      day_.levelUp = true;
      return Step::Tapped;
    }
    if (Shown("PopupSaveSus")) {
      const std::string value = TextOf("PopupSaveSusValue");
      if (!TapIfReady("SaveSusOKButton")) return Step::Waiting;
      day_.karmaSave = value;
      return Step::Tapped;
    }
    if (Shown("PopupDisposeItem"))
      return TapIfReady("PopupDisposeItemOK") ? Step::Tapped : Step::Waiting;
    if (Shown("PopupGetItem")) {
      const std::string name = TextOf("GetText");
      if (!TapIfReady("PopupGetItemOK")) return Step::Waiting;
      day_.pickedUp = name;
      return Step::Tapped;
    }
    if (Shown("PopupSelectAction") || Shown("PopupAction")) return Sunday(*st);
    if (Shown("Button6Items") && Message() == kDisposePrompt) return Dispose(*st);
    if (Shown("ButtonSelectItem") && Message() == kSelectPrompt) return Pick(*st);
    if (Shown("Button4Items")) return Serve(*st);
    return Step::Waiting;
  }

  // A new day on the game screen closes the line of the day before.
  void NoteDay(::StatGame& st) {
    if (!Shown("Game") || Shown("Menu")) return;
    if (st.StatDays < 1) return;
    inRun_ = true;
    if (st.StatDays == day_.day) return;
    FlushDay();
    if (options_.stopAtDay > 0 && st.StatDays >= options_.stopAtDay) {
      stopped_ = true;
      return;
    }
    for (int d = day_.day + 1; d > 1 && d < st.StatDays; ++d) {
      // Days that went by without anything to tap.
      char buf[96];
      std::snprintf(buf, sizeof buf, "day %2d %s  went by unseen\n", d, kWeekdays[d % 7]);
      out_ << buf;
    }
    day_ = DayLog{};
    day_.day = st.StatDays;
    tapsToday_ = 0;
    handReadySince_.reset();
    lastGuestCount_ = 0;
    guestsChangedAt_ = Now();
  }

  // The first day's field once the serving has been resolved (hearts, HP bars).
  void NoteResolution() {
    if (!day_.fed || day_.servedShot || day_.day != 1) return;
    if (OnField("Loser").empty() && OnField("Winner").empty()) return;
    if (!day_.resolvedAt) day_.resolvedAt = Now();
    if (Now() - *day_.resolvedAt < kServedShotDelay) return;
    Shot(DayTag() + "_served");
    day_.servedShot = true;
  }

  void FlushDay() {
    if (day_.day <= 0 || day_.printed) return;
    ::StatGame* st = Run();
    if (st) {
      // One entry per day: a day that went by unseen repeats the day before.
      const size_t upTo = static_cast<size_t>(day_.day);
      while (track_.money.size() < upTo) {
        track_.money.push_back(st->StatG);
        track_.karma.push_back(st->StatSus);
        track_.level.push_back(st->StatLv);
      }
    }
    std::ostringstream line;
    char head[160];
    std::snprintf(head, sizeof head, "day %2d %s  money %9d  karma %5.1f  lv %2d  exp %3d%%",
                  day_.day, kWeekdays[day_.day % 7], st ? st->StatG : 0, st ? st->StatSus : 0.f,
                  st ? st->StatLv : 0, st ? st->StatExp : 0);
    line << head;
    if (!day_.served.empty()) {
      line << "  served " << day_.served << "  satisfied " << std::max(day_.satisfied, 0) << "/"
           << day_.guests;
      if (day_.estimated >= 0) line << " (est " << day_.estimated << ")";
      line << "  +" << day_.gotG << "G +" << numeric::FloatText(day_.gotSus) << " karma";
    }
    if (day_.levelUp) line << "  level up";
    if (!day_.karmaSave.empty()) line << "  karma save -" << day_.karmaSave;
    if (!day_.took.empty()) {
      line << "  took ";
      for (size_t i = 0; i < day_.took.size(); ++i) line << (i ? ", " : "") << day_.took[i];
    }
    if (!day_.threw.empty()) line << "  threw " << day_.threw;
    if (!day_.pickedUp.empty()) line << "  picked up " << day_.pickedUp;
    if (!day_.outing.empty()) line << "  outing " << day_.outing;
    for (const std::string& t : day_.tutorials) line << "  tutorial " << t;
    out_ << line.str() << "\n";
    out_.flush();
    day_.printed = true;
  }

  void Summary(double seconds) {
    ::StatGame* st = Run();
    GameController* gc = Controller();
    if (!st) return;
    const char* how = st->StatSus >= 100            ? "karma full"
                      : st->StatDays >= st->MaxDays ? "day limit"
                                                    : "back at the menu";
    char buf[320];
    std::snprintf(
        buf, sizeof buf,
        "run %d: ended on day %d (%s)  money %d  karma %s  level %d  served %d customers, "
        "satisfied %d, took %d  (%.0f s of game time)",
        run_, st->StatDays, how, st->StatG, numeric::FloatText(st->StatSus).c_str(), st->StatLv,
        gc ? gc->runState.MaxCustomer : 0, gc ? gc->runState.MaxCustomerVictory : 0,
        gc ? gc->runState.MaxKill : 0, seconds);
    out_ << buf;
    if (!endCard_.empty()) out_ << "  end card: " << endCard_;
    out_ << "\n";
    out_ << RunJson(*st, gc) << "\n";
    out_.flush();
  }

  // The run in one JSON line, for the balance report.
  std::string RunJson(const ::StatGame& st, const GameController* gc) const {
    std::ostringstream j;
    auto list = [&](const auto& v, auto&& item) {
      j << "[";
      for (size_t i = 0; i < v.size(); ++i) {
        if (i) j << ",";
        item(v[i]);
      }
      j << "]";
    };
    j << "{\"seed\":" << game_.Options().seed << ",\"run\":" << run_
      << ",\"strategy\":" << JsonString(AutoplayStrategyName(options_.strategy))
      << ",\"ending\":" << JsonString(track_.ending) << ",\"days\":" << st.StatDays
      << ",\"level\":" << st.StatLv << ",\"money\":";
    list(track_.money, [&](int v) { j << v; });
    j << ",\"karma\":";
    list(track_.karma, [&](float v) { j << numeric::FloatText(v); });
    j << ",\"levels\":";
    list(track_.level, [&](int v) { j << v; });
    j << ",\"kills\":" << (gc ? gc->runState.MaxKill : 0) << ",\"offers\":";
    list(track_.offers, [&](const std::string& v) { j << JsonString(v); });
    j << "}";
    return j.str();
  }

  // ---- Stories: the opening, the ending, the hint after a run ----

  // Each scene is named once as it starts, and pictured at its first line
  // typed out, and at its first line that shows a number.
  void NoteStory() {
    auto* story = OnScript<StoryController>();
    if (!story || !Shown("StoryAll")) return;
    const std::string& key = story->NowStoryKey;
    if (key != storyKey_) {
      storyKey_ = key;
      storyShot_ = numberShot_ = false;
      FlushDay();
      const std::string plain = StartsWith(key, "Skip") ? key.substr(4) : key;
      if (inRun_ && StartsWith(plain, "Ending")) track_.ending = plain;
      out_ << "story " << key << "\n";
      out_.flush();
    }
    const bool typed = Shown("StoryNextButton") || Shown("EndButton0") || Shown("EndButton1") ||
                       Shown("EndButton2");
    if (!typed) return;
    if (!storyShot_) Shot("story_" + key);
    storyShot_ = true;
    if (!numberShot_ && Shown("Suuzi") && !TextOf("Suuzi").empty()) {
      Shot("story_" + key + "_number");
      numberShot_ = true;
    }
  }

  // ---- First-time tutorials ----

  // Read as a new player reads them: nothing else is touched while one is open;
  // each line is finished with a tap on the window, then the next is asked
  // for, and the tutorial is closed on its last line. Every fully shown line is
  // photographed, and the day's line names the tutorial.
  Step Tutorial() {
    const TutorialController* t = OnScript<TutorialController>();
    const std::string key = t ? t->NowKey : "?";
    const bool lineDone = Ready("TutorialNextButton") || Ready("TutorialEndButton");
    if (lineDone && t) {
      const std::string shot = "tutorial_" + key + "_" + std::to_string(t->ReadCount);
      if (shot != lastTutorialShot_) {
        Shot(shot);
        lastTutorialShot_ = shot;
      }
    }
    if (Ready("TutorialEndButton")) {
      if (!TapIfReady("TutorialEndButton")) return Step::Waiting;
      day_.tutorials.push_back(key);
      return Step::Tapped;
    }
    for (const char* n : {"TutorialSkipButton", "TutorialNextButton"})
      if (TapIfReady(n)) return Step::Tapped;
    // The tutorial waits a moment before its window opens.
    return Step::Waiting;
  }

  // ---- The working day ----

  Step Serve(::StatGame& st) {
    GameObject* hand[4];
    for (int k = 0; k < 4; ++k) {
      hand[k] = Find("Button4Items" + std::to_string(k + 1));
      if (!Ready(hand[k])) {
        handReadySince_.reset();
        return Step::Waiting;
      }
    }
    if (!handReadySince_) handReadySince_ = Now();
    LvDesignController* lv = Lv();
    if (!lv) return Step::Waiting;

    // Wait for the day's customers to come in and land.
    std::vector<GameObject*> guests = OnField("Customer");
    if (guests.size() != lastGuestCount_) {
      lastGuestCount_ = guests.size();
      guestsChangedAt_ = Now();
    }
    const size_t expected = static_cast<size_t>(
        std::clamp(lv->CustomerNum, 0, LvDesignController::kMaxCustomersPerRound));
    const bool arrived = guests.size() >= expected && Now() - guestsChangedAt_ >= kSettle;
    if (!arrived && Now() - *handReadySince_ < kArrivalGrace) return Step::Waiting;

    crowd_.clear();
    for (GameObject* g : guests)
      if (auto* c = g->Get<StatCustomer>()) crowd_.push_back({c->Hp, c->Color, c->DropG});
    if (day_.day == 1 || day_.day % 5 == 0) Shot(DayTag() + "_field");

    // The slot that earns the most without pushing karma too high.
    int best = -1;
    double bestScore = 0;
    Gain bestGain;
    for (int k = 1; k <= 4; ++k) {
      const ItemRecord& rec = *st.Slot(k);
      if (rec.IsNone()) continue;
      const Gain g = Estimate(*lv, rec, crowd_, st.ModifyG);
      const float add = KarmaAdded(rec, st.ModifySus);
      const double f = KarmaFactor(st, add);
      const double score = f < 0 ? -1000.0 - add : (g.money + 10.0 * g.satisfied + 1) * f;
      if (best < 0 || score > bestScore) {
        best = k;
        bestScore = score;
        bestGain = g;
      }
    }
    if (Chance()) {
      // Any slot that holds something.
      std::vector<int> held;
      for (int k = 1; k <= 4; ++k)
        if (!st.Slot(k)->IsNone()) held.push_back(k);
      if (!held.empty()) {
        best = held[Draw(held.size())];
        bestGain = Estimate(*lv, *st.Slot(best), crowd_, st.ModifyG);
      }
    }
    if (best < 0) best = 1;  // an empty hand: serve what the first slot holds
    // Described before the tap: serving empties the slot.
    const ItemRecord rec = *st.Slot(best);
    if (!Tap(hand[best - 1])) return Step::Waiting;
    day_.served = rec.Name() + " (power " + rec.Power() + ", karma " + rec.Sus() + ")";
    day_.estimated = bestGain.satisfied;
    day_.guests = static_cast<int>(crowd_.size());
    day_.fed = true;
    handReadySince_.reset();
    return Step::Tapped;
  }

  Step Result(::StatGame& st) {
    if (!day_.resultSeen) {
      // The serving's results are in the run state before the pop-up shows.
      day_.resultSeen = true;
      day_.satisfied = static_cast<int>(OnField("Loser").size());
      day_.gotG = st.ResultGetG;
      day_.gotSus = st.ResultGetSus;
    }
    if (!Ready("PopupResultGOK")) return Step::Waiting;
    if (day_.day == 1) Shot(DayTag() + "_result");
    return TapIfReady("PopupResultGOK") ? Step::Tapped : Step::Waiting;
  }

  // What an ingredient is worth for the days ahead: what it would have earned
  // from today's customers, weighed by the karma it brings.
  double Worth(const ItemRecord& rec, const ::StatGame& st) const {
    if (rec.IsNone()) return -1e18;
    const double power = numeric::ParseInt(rec.Power());
    double base = power;
    if (LvDesignController* lv = Lv(); lv && !crowd_.empty()) {
      const Gain g = Estimate(*lv, rec, crowd_, st.ModifyG);
      base = g.money + 10.0 * g.satisfied + power * 0.01 + 1;
    }
    const double f = KarmaFactor(st, KarmaAdded(rec, st.ModifySus));
    return f < 0 ? base * 1e-3 : base * f;
  }

  std::vector<Offer> Offers() const {
    std::vector<Offer> out;
    for (GameObject* o : OnField("Top")) {
      auto* c = o->Get<StatCustomer>();
      if (!c || !Ready(o)) continue;
      Offer f{o, c->DropMeat, c->SaveSus, c->Name};
      // The meat takes the customer's colour as it stands when picked.
      if (auto* im = o->Get<Image>()) f.rec[3] = Hex(im->Col);
      f.label = c->Name + "'s meat " + f.rec.Name();
      if (c->SaveSus > 0) f.label += " (save " + std::to_string(c->SaveSus) + ")";
      out.push_back(std::move(f));
    }
    for (GameObject* o : OnField("Item")) {
      auto* it = o->Get<StatItem>();
      if (!it || !Ready(o)) continue;
      Offer f{o,
              ItemRecord(it->Name, it->Image, std::to_string(it->Power), Hex(it->Col),
                         numeric::FloatText(it->UpSus)),
              0, it->Name};
      out.push_back(std::move(f));
    }
    return out;
  }

  Step Pick(::StatGame& st) {
    Scene& scene = GetScene();
    const int picks = (scene.FindWithTag("Box1") ? 1 : 0) + (scene.FindWithTag("Box2") ? 1 : 0);
    if (picks >= 2) {
      if (!Ready("SelectButtonOK")) return Step::Waiting;
      if (!selectShot_) {
        Shot(DayTag() + "_select");
        selectShot_ = true;
      }
      return TapIfReady("SelectButtonOK") ? Step::Tapped : Step::Waiting;
    }
    std::vector<Offer> offers = Offers();
    if (offers.empty()) return Step::Waiting;
    const Offer* choice = nullptr;
    if (Chance()) choice = &offers[Draw(offers.size())];
    if (Careful() && st.StatSus >= kKarmaHigh) {
      // Karma is high: a customer who takes karma away when taken comes first.
      for (const Offer& f : offers)
        if (f.saveSus > 0 && (!choice || f.saveSus > choice->saveSus)) choice = &f;
    }
    if (!choice) {
      double best = 0;
      for (const Offer& f : offers) {
        const double w = Worth(f.rec, st);
        if (!choice || w > best) {
          choice = &f;
          best = w;
        }
      }
    }
    const std::string label = choice->label;
    if (!Tap(choice->obj)) return Step::Waiting;
    day_.took.push_back(label);
    return Step::Tapped;
  }

  Step Dispose(::StatGame& st) {
    // The six-slot panel slides in first; tap only once it has come to rest.
    GameObject* panel = Find("Button6Items");
    if (!panel || std::fabs(panel->Rect.LocalPosition.y) > 0.5f) return Step::Waiting;
    if (!disposeShot_) {
      Shot(DayTag() + "_dispose");
      disposeShot_ = true;
    }
    int worst = -1;
    double worstWorth = 0;
    std::vector<int> ready;
    for (int k = 1; k <= 6; ++k) {
      const ItemRecord& rec = *st.Slot(k);
      if (rec.IsNone() || !Ready("Button6Items" + std::to_string(k))) continue;
      ready.push_back(k);
      const double w = Worth(rec, st);
      if (worst < 0 || w < worstWorth) {
        worst = k;
        worstWorth = w;
      }
    }
    if (worst < 0) return Step::Waiting;
    if (Chance()) worst = ready[Draw(ready.size())];
    const std::string name = st.Slot(worst)->Name();
    if (!TapIfReady("Button6Items" + std::to_string(worst))) return Step::Waiting;
    day_.threw = name;
    return Step::Tapped;
  }

  // ---- Sundays ----

  // The best a hand would earn from the last working day's customers.
  double BestEarning(::StatGame& st, int powerPercent) const {
    LvDesignController* lv = Lv();
    if (!lv) return 0;
    double best = 0;
    for (int k = 1; k <= 4; ++k) {
      ItemRecord rec = *st.Slot(k);
      if (rec.IsNone()) continue;
      const int power = numeric::ParseInt(rec.Power());
      rec[2] =
          std::to_string(std::min(99, numeric::RoundToInt(power * (100.0 + powerPercent) / 100.0)));
      best = std::max(best, Estimate(*lv, rec, crowd_, 0).money);
    }
    return best;
  }

  // Karma first: a bribe when it runs high and the money allows, the church's
  // karma blessing when it cannot be bought down. Then a clearly better
  // ingredient at a price the week pays back, and otherwise whichever earns
  // more on a day like the last one: the church's money blessing or the home's
  // stronger hand.
  SundayPlan PlanSunday(::StatGame& st) const {
    const float karma = Careful() ? st.StatSus : 0.f;  // the greedy player never looks
    const int money = st.StatG;
    // A bribe costs a tenth of the money: paid only once karma weighs in.
    if (karma >= kKarmaHigh && st.PoliceReturn2 > 0 && money >= st.PoliceCost2)
      return {"ButtonPolice", "ActButtonPolice2", "police box, large bribe"};
    if (karma >= kKarmaHigh - 10 && st.PoliceReturn1 > 0 && money >= st.PoliceCost1)
      return {"ButtonPolice", "ActButtonPolice1", "police box, small bribe"};
    if (karma >= kKarmaHigh - 10 && st.ChurchReturn1 > 0)
      return {"ButtonChurch", "ActButtonChurch1", "church, less karma"};
    double worst = 0;
    bool any = false;
    for (int k = 1; k <= 4; ++k) {
      const ItemRecord& rec = *st.Slot(k);
      if (rec.IsNone()) continue;
      const double w = Worth(rec, st);
      if (!any || w < worst) worst = w;
      any = true;
    }
    const struct {
      const ItemRecord& rec;
      int cost;
      SundayPlan plan;
    } goods[2] = {
        {st.MarketItem1,
         st.MarketCost1,
         {"ButtonMarket", "ActButtonMarket1", "black market, first good"}},
        {st.MarketItem2,
         st.MarketCost2,
         {"ButtonMarket", "ActButtonMarket2", "black market, second good"}},
    };
    for (const auto& g : goods)
      if (!g.rec.IsNone() && g.cost <= money / 3 && any && Worth(g.rec, st) > 1.5 * worst + 1)
        return g.plan;
    const double now = BestEarning(st, 0);
    const double blessed = now * st.ChurchReturn2 / 100.0;
    const double prepared = BestEarning(st, st.HomeReturn2) - now;
    if (prepared > blessed) return {"ButtonHome", "ActButtonHome2", "home, more power"};
    return {"ButtonChurch", "ActButtonChurch2", "church, more money"};
  }

  Step Sunday(::StatGame& st) {
    // A line being typed covers the controls: tap it through first.
    if (TapIfReady("PopupActionSkipTapBlock")) return Step::Tapped;
    for (const char* n : {"ActionEndOK", "ActionDispose"}) {
      if (!Ready(n)) continue;
      if (st.StatDays == 7) Shot(DayTag() + "_outing");
      if (TapIfReady(n)) return Step::Tapped;
    }
    if (Chance() && Shown("PopupSelectAction")) {
      // Any place, then any offer there.
      std::vector<const char*> places;
      for (const char* n : kSundayPlaces)
        if (Ready(n)) places.push_back(n);
      if (places.empty()) return Step::Waiting;
      plan_ = SundayPlan{places[Draw(places.size())], "", "a place at random"};
      return TapIfReady(plan_->place) ? Step::Tapped : Step::Waiting;
    }
    if (Chance()) {
      std::vector<const char*> offers;
      for (const char* n : kSundayOffers)
        if (Ready(n)) offers.push_back(n);
      if (offers.empty()) return Step::Waiting;
      const char* offer = offers[Draw(offers.size())];
      if (!TapIfReady(offer)) return Step::Waiting;
      day_.outing = OfferKey(offer);
      track_.offers.push_back(OfferKey(offer));
      return Step::Tapped;
    }
    if (Shown("PopupSelectAction")) {
      plan_ = PlanSunday(st);
      if (!Ready(plan_->place)) return Step::Waiting;
      if (st.StatDays == 7) Shot(DayTag() + "_places");
      return TapIfReady(plan_->place) ? Step::Tapped : Step::Waiting;
    }
    if (!plan_) plan_ = PlanSunday(st);
    if (!TapIfReady(plan_->offer)) return Step::Waiting;
    day_.outing = plan_->what;
    track_.offers.push_back(OfferKey(plan_->offer));
    return Step::Tapped;
  }

  // ---- Getting stuck ----

  int Stuck(const char* why) {
    FlushDay();
    ::StatGame* st = Run();
    char when[160];
    std::snprintf(when, sizeof when, "%.1f s after the last tap (game time %.1f s)",
                  Now() - lastTap_, Now());
    out_ << "autoplay: stuck (" << why << ") in run " << run_ << " on day "
         << (st ? st->StatDays : 0) << ", " << when << "\n";
    out_ << "  message: \"" << Message() << "\"  input " << (game_.InputEnabled() ? "on" : "off")
         << "\n";
    std::vector<std::string> shown, controls;
    GetScene().Visit([&](GameObject& o) {
      // Screens, panels, pop-ups and blockers; a pop-up's own parts are left out.
      const bool popupPart = o.Parent() && StartsWith(o.Parent()->Name, "Popup");
      if ((StartsWith(o.Name, "Popup") && !popupPart) || StartsWith(o.Name, "TapBlock") ||
          o.Name == "Menu" || o.Name == "Game" || o.Name == "StoryAll" || o.Name == "TutorialAll" ||
          o.Name == "Button4Items" || o.Name == "Button6Items" || o.Name == "ButtonSelectItem")
        shown.push_back(o.Name);
      auto* b = o.Get<Button>();
      if (!b || !b->Enabled()) return;
      GameObject* top = game_.HitTest(o.WorldRect().center);
      std::string c = o.Name + (o.Tag != "Untagged" ? "#" + o.Tag : "") +
                      (b->Interactable ? "" : " (not interactable)");
      if (top != &o) c += top ? " (under " + top->Name + ")" : " (no input)";
      controls.push_back(c);
    });
    out_ << "  shown:";
    for (auto& s : shown) out_ << " " << s;
    out_ << "\n  controls shown:";
    for (auto& c : controls) out_ << "\n    " << c;
    out_ << "\n";
    out_.flush();
    Shot("stuck");
    return 1;
  }
};

}  // namespace

std::optional<AutoplayStrategy> AutoplayStrategyNamed(const std::string& name) {
  for (AutoplayStrategy s :
       {AutoplayStrategy::Careful, AutoplayStrategy::Greedy, AutoplayStrategy::Random})
    if (name == AutoplayStrategyName(s)) return s;
  return std::nullopt;
}

const char* AutoplayStrategyName(AutoplayStrategy s) {
  switch (s) {
    case AutoplayStrategy::Careful:
      return "careful";
    case AutoplayStrategy::Greedy:
      return "greedy";
    case AutoplayStrategy::Random:
      return "random";
  }
  return "careful";
}

int RunAutoplay(Game& game, const AutoplayOptions& options, std::ostream& out) {
  Bot bot(game, out, options);
  return bot.Play();
}

int RunAutoplay(Game& game, int runs, const fs::path& shotDir, std::ostream& out) {
  AutoplayOptions o;
  o.runs = runs;
  o.shotDir = shotDir;
  return RunAutoplay(game, o, out);
}

int RunAutoplay(Game& game, int runs, const fs::path& shotDir) {
  return RunAutoplay(game, runs, shotDir, std::cout);
}
