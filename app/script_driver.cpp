/*
 * Turns script text into calls on a running game and reports back as JSON lines. Run reads a line,
 * ParseScriptLine makes it a command or an error without touching the game, and Execute carries
 * the command out. Objects are looked up afresh by Resolve whenever a command needs one, so no
 * object pointer is kept between lines. The state, query and log replies are built from the live
 * scene and the game's log and pass through Dump, which keeps each on one line. The first failing
 * line ends the run, while quit_ ends it normally.
 */
#include "app/script_driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <vector>

#include "platform/game.h"
#include "platform/game_object.h"
#include "platform/numeric.h"
#include "platform/reflect.h"
#include "platform/renderer.h"
#include "platform/widgets.h"

using nlohmann::json;

namespace {

// The words are views into the line, so they are valid only while its text lives. Runs of blanks
// give no empty word, which lets callers read w[0][0] without a length check.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// Joins the half-open range from..to with single spaces, so a name typed with several blanks
// between its words comes out with one.
std::string Join(const std::vector<std::string_view>& w, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to; ++i) {
    if (i > from) s += ' ';
    s += w[i];
  }
  return s;
}

// The whole word must be a number: "5s" is refused because "s" is left unread. from_chars also
// accepts "inf" and "nan", hence the isfinite test. *out is written only on success, so a caller's
// default survives a failure.
bool ParseSeconds(std::string_view s, double* out) {
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v) || v < 0) return false;
  *out = v;
  return true;
}

// A message quoting a script line, made safe for a terminal: bytes that are not
// UTF-8 and control characters are written as \xNN, and a long message is cut
// (a 10 MB line is not echoed whole).
std::string Excerpt(std::string_view msg) {
  constexpr size_t kMaxBytes = 240;
  std::string out;
  size_t i = 0;
  while (i < msg.size()) {
    // Tested before a character is added, so the text can run a few bytes past 240 but a character
    // is never split. The count shown is that of the whole message.
    if (out.size() >= kMaxBytes) {
      out += "… (" + std::to_string(msg.size()) + " bytes)";
      break;
    }
    unsigned char c = static_cast<unsigned char>(msg[i]);
    // The lead byte tells the length of a UTF-8 sequence. 0 marks a byte that cannot start one,
    // such as a continuation byte (0x80 to 0xBF).
    size_t len = c < 0x80             ? 1
                 : (c & 0xE0) == 0xC0 ? 2
                 : (c & 0xF0) == 0xE0 ? 3
                 : (c & 0xF8) == 0xF0 ? 4
                                      : 0;
    // A sequence cut off by the end of the message is bad too; testing this first keeps the loop
    // below from reading past the end.
    bool good = len > 0 && i + len <= msg.size();
    for (size_t k = 1; good && k < len; ++k)
      good = (static_cast<unsigned char>(msg[i + k]) & 0xC0) == 0x80;
    if (good && len == 2) good = c >= 0xC2;  // no overlong forms
    if (good && len == 1 && (c < 0x20 || c == 0x7F)) good = false;
    if (!good) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
      // Steps over the one bad byte, not the length it announced, so good text after it survives:
      // 0xE2 followed by "A" gives \xE2A.
      ++i;
      continue;
    }
    out.append(msg.substr(i, len));
    i += len;
  }
  return out;
}

// Any finite number, negative ones included (a drag down).
bool ParseNumber(std::string_view s, double* out) {
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// A float as its shortest decimal text reads (0.1f prints 0.1, not 0.100000001).
json Number(float v) {
  // JSON has no infinity or NaN, so these become null.
  if (!std::isfinite(v)) return nullptr;
  // Widening the float directly would keep its error (0.1f is 0.10000000149...). Going through the
  // text gives the double nearest to 0.1 instead.
  return std::stod(numeric::FloatText(v));
}

std::string HexColor(Color c) {
  auto ch = [](float v) {
    // Out-of-range channels are clamped first, so each gives exactly two hex digits: 0.5 becomes
    // 127.5, rounds to 128 and prints as 80. The result is nine characters, which with the final
    // zero fills buf.
    int i = static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    return i;
  };
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", ch(c.r), ch(c.g), ch(c.b), ch(c.a));
  return buf;
}

// Writes a component's reflected fields as one JSON object, keyed by field name.
class JsonReflector : public Reflector {
 public:
  // Starts as an empty object, so a component that reports no fields gives {} and not null.
  json obj = json::object();
  void Field(const char* n, int& v) override { obj[n] = v; }
  void Field(const char* n, float& v) override { obj[n] = Number(v); }
  void Field(const char* n, bool& v) override { obj[n] = v; }
  void Field(const char* n, std::string& v) override { obj[n] = v; }
  void Field(const char* n, Color& v) override { obj[n] = HexColor(v); }
  void Field(const char* n, Vec2& v) override { obj[n] = json::array({Number(v.x), Number(v.y)}); }
  void Field(const char* n, Vec3& v) override {
    obj[n] = json::array({Number(v.x), Number(v.y), Number(v.z)});
  }
  void Field(const char* n, std::span<std::string> v) override {
    obj[n] = json::array();
    for (auto& s : v) obj[n].push_back(s);
  }
  void Field(const char* n, std::span<int> v) override {
    obj[n] = json::array();
    for (int i : v) obj[n].push_back(i);
  }
  void Field(const char* n, std::vector<std::string>& v) override { obj[n] = v; }
  void Field(const char* n, std::vector<int>& v) override { obj[n] = v; }
  // A reference is written as the target's name, not its contents, so objects that refer to each
  // other cannot make the output recurse.
  void Ref(const char* n, ObjRef& r) override { obj[n] = Name(r); }
  void Refs(const char* n, std::vector<ObjRef>& rs) override {
    obj[n] = json::array();
    for (auto& r : rs) obj[n].push_back(Name(r));
  }

 private:
  static json Name(const ObjRef& r) {
    GameObject* o = r.Get();
    return o ? json(o->Name) : json(nullptr);
  }
};

// A missing component gives {}, so a reader of the JSON finds an object either way.
json Fields(Component* c) {
  if (!c) return json::object();
  JsonReflector r;
  c->Reflect(r);
  return std::move(r.obj);
}

// One line of JSON; text that is not valid UTF-8 is replaced, never thrown on.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

Component* FindByType(Scene& scene, std::string_view type) {
  Component* found = nullptr;
  scene.VisitAll([&](GameObject& o) {
    // The visit goes on after a match; the test on found keeps the first one.
    if (!found) found = o.GetByType(type);
  });
  return found;
}

// Null counts as not visible, so callers can pass the result of Resolve unchecked.
bool Visible(const GameObject* o) { return o && o->IsAlive() && o->ActiveInHierarchy(); }

// The Button must sit on the object itself; one on a child does not count.
bool Interactable(const GameObject* o) {
  if (!Visible(o)) return false;
  auto* b = o->Get<Button>();
  return b && b->Enabled() && b->Interactable;
}

// Depth first: the object's own Text wins, then the children in order. Dead children are skipped
// with all below them, but inactive ones are still searched, so a hidden object's text can be
// queried.
const Text* FirstText(const GameObject& o) {
  if (auto* t = o.Get<Text>()) return t;
  for (auto& c : o.Children())
    if (c->IsAlive())
      if (const Text* t = FirstText(*c)) return t;
  return nullptr;
}

const char* ConditionName(ScriptCommand::Condition c) {
  switch (c) {
    case ScriptCommand::Condition::Visible:
      return "visible";
    case ScriptCommand::Condition::Hidden:
      return "hidden";
    case ScriptCommand::Condition::Interactable:
      return "interactable";
  }
  return "?";
}

}  // namespace

ScriptLine ParseScriptLine(std::string_view line) {
  ScriptLine r;
  // getline leaves the '\r' of a Windows line ending, which would otherwise stick to the last
  // word.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  auto w = Words(line);
  if (w.empty() || w[0][0] == '#') return r;
  // Filled in step by step and moved into the result only at the end, so a failing line returns an
  // error and no half-read command.
  ScriptCommand c;
  std::string_view cmd = w[0];
  auto fail = [&](std::string msg) {
    r.error = std::move(msg);
    return r;
  };
  auto needName = [&] {
    if (w.size() < 2) return false;
    c.name = Join(w, 1, w.size());
    return true;
  };
  // Takes exactly two numbers. "tap 3 Burgers" sets c.x to 3 and then fails on the second word;
  // atPoint stays false, so x is ignored and tap falls back to the name "3 Burgers".
  auto point = [&] {
    c.atPoint = w.size() == 3 && ParseNumber(w[1], &c.x) && ParseNumber(w[2], &c.y);
    return c.atPoint;
  };
  if (cmd == "tap") {
    c.kind = ScriptCommand::Kind::Tap;
    if (!point() && !needName()) return fail("tap needs an object name, #TAG or a point X Y");
  } else if (cmd == "press" || cmd == "release") {
    c.kind = cmd == "press" ? ScriptCommand::Kind::Press : ScriptCommand::Kind::Release;
    if (!point()) return fail(std::string(cmd) + " needs a canvas point X Y");
  } else if (cmd == "query") {
    c.kind = ScriptCommand::Kind::Query;
    if (!needName()) return fail("query needs an object name or #TAG");
  } else if (cmd == "drag") {
    c.kind = ScriptCommand::Kind::Drag;
    // The last word is the distance and all between is the name: "drag Card List -200" gives the
    // name "Card List" and units -200.
    if (w.size() < 3 || !ParseNumber(w.back(), &c.units))
      return fail("drag needs an object name or #TAG and the units to move up (down: negative)");
    c.name = Join(w, 1, w.size() - 1);
  } else if (cmd == "wait") {
    c.kind = ScriptCommand::Kind::Wait;
    if (w.size() != 2 || !ParseSeconds(w[1], &c.seconds))
      return fail("wait needs one number of seconds, 0 or more");
    if (c.seconds > ScriptDriver::kMaxSeconds)
      return fail("wait: at most " + std::to_string(static_cast<int>(ScriptDriver::kMaxSeconds)) +
                  " seconds at a time");
  } else if (cmd == "frames") {
    c.kind = ScriptCommand::Kind::Frames;
    int n = 0;
    // With a wrong word count s is empty and the check below refuses the line. That check also
    // refuses "1.5", which leaves ".5" unread, and numbers too large for an int.
    std::string_view s = w.size() == 2 ? w[1] : std::string_view{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (w.size() != 2 || ec != std::errc() || p != s.data() + s.size() || n < 0)
      return fail("frames needs one whole number of frames, 0 or more");
    if (n > ScriptDriver::kMaxFrames)
      return fail("frames: at most " + std::to_string(ScriptDriver::kMaxFrames) + " at a time");
    c.frames = n;
  } else if (cmd == "until") {
    c.kind = ScriptCommand::Kind::Until;
    c.seconds = ScriptDriver::kDefaultUntilTimeout;
    size_t end = w.size();
    double timeout = 0;
    // The timeout is optional and read from the end, since names may hold spaces. "until Main Menu
    // visible 5" has five words: 5 is taken as the timeout, end drops to 4, w[3] is the condition
    // and words 1 and 2 are the name.
    if (end >= 4 && ParseSeconds(w[end - 1], &timeout)) {
      if (timeout > ScriptDriver::kMaxSeconds)
        return fail("until: a timeout of at most " +
                    std::to_string(static_cast<int>(ScriptDriver::kMaxSeconds)) + " seconds");
      c.seconds = timeout;
      --end;
    }
    if (end < 3) return fail("until needs NAME visible|hidden|interactable [TIMEOUT]");
    std::string_view cond = w[end - 1];
    if (cond == "visible")
      c.condition = ScriptCommand::Condition::Visible;
    else if (cond == "hidden")
      c.condition = ScriptCommand::Condition::Hidden;
    else if (cond == "interactable")
      c.condition = ScriptCommand::Condition::Interactable;
    else
      return fail("until: '" + std::string(cond) +
                  "' is not visible, hidden or interactable (or the timeout is not a number)");
    c.name = Join(w, 1, end - 1);
  } else if (cmd == "shot") {
    c.kind = ScriptCommand::Kind::Shot;
    if (w.size() < 2) return fail("shot needs a FILE.png");
    c.name = Join(w, 1, w.size());
    std::filesystem::path p(c.name);
    if (p.extension() != ".png" || p.filename() == ".png")
      return fail("shot: '" + c.name + "' must be a .png file");
  } else if (cmd == "state" || cmd == "log" || cmd == "quit") {
    c.kind = cmd == "state" ? ScriptCommand::Kind::State
             : cmd == "log" ? ScriptCommand::Kind::Log
                            : ScriptCommand::Kind::Quit;
    if (w.size() != 1) return fail(std::string(cmd) + " takes no arguments");
  } else {
    return fail(
        "unknown command '" + std::string(cmd) +
        "' (tap, press, release, drag, wait, frames, until, shot, state, query, log, quit)");
  }
  r.command = std::move(c);
  return r;
}

// The game and both streams are held by reference and must outlive the driver.
ScriptDriver::ScriptDriver(Game& game, std::ostream& out, std::ostream& err,
                           std::optional<std::filesystem::path> screenshotDir)
    : game_(game), out_(out), err_(err), shotDir_(std::move(screenshotDir)) {}

int ScriptDriver::Run(std::istream& in) {
  std::string line;
  int number = 0;
  // quit_ is tested before reading, so after a quit the driver does not block on a pipe waiting
  // for another line.
  while (!quit_ && std::getline(in, line)) {
    // Blank and comment lines count too, so the number in an error matches the script file.
    ++number;
    ScriptLine parsed = ParseScriptLine(line);
    std::string error = parsed.error;
    bool ok = error.empty() && (!parsed.command || Execute(*parsed.command, &error));
    if (!ok) {
      err_ << "script line " << number << ": " << Excerpt(error) << "\n";
      err_.flush();
      return 1;
    }
    if (game_.Svc().app.QuitRequested()) quit_ = true;
  }
  return 0;
}

GameObject* ScriptDriver::Resolve(const std::string& name) const {
  Scene& scene = game_.GetScene();
  // A lone "#" is too short to be a tag and is looked up as a name.
  if (name.size() > 1 && name[0] == '#') return scene.FindWithTag(std::string_view(name).substr(1));
  return scene.Find(name);
}

// Resolves the name on every call because the object may appear or vanish between frames. A
// missing object counts as hidden.
bool ScriptDriver::Holds(const ScriptCommand& c) const {
  GameObject* o = Resolve(c.name);
  switch (c.condition) {
    case ScriptCommand::Condition::Visible:
      return Visible(o);
    case ScriptCommand::Condition::Hidden:
      return !Visible(o);
    case ScriptCommand::Condition::Interactable:
      return Interactable(o);
  }
  return false;
}

bool ScriptDriver::Execute(const ScriptCommand& c, std::string* error) {
  using K = ScriptCommand::Kind;
  switch (c.kind) {
    case K::Press:
    case K::Release: {
      // Runs no frame, unlike tap and drag, so a script can let frames pass between a press and
      // its release.
      const Vec2 at{static_cast<float>(c.x), static_cast<float>(c.y)};
      if (c.kind == K::Press)
        game_.Press(at);
      else
        game_.Release(at);
      return true;
    }
    case K::Tap: {
      if (c.atPoint) {
        game_.Tap({static_cast<float>(c.x), static_cast<float>(c.y)});
        game_.RunFrames(1);
        return true;
      }
      // Fails only for a missing or hidden object. A disabled or covered control is still tapped
      // at its centre, and the line succeeds.
      GameObject* o = Resolve(c.name);
      if (!o) {
        *error = "tap: no object " + c.name;
        return false;
      }
      if (!Visible(o)) {
        *error = "tap: " + c.name + " is hidden";
        return false;
      }
      // Through the game's own hit test, so whatever lies on top takes the tap.
      game_.Tap(o->WorldRect().center);
      game_.RunFrames(1);
      return true;
    }
    case K::Drag: {
      GameObject* o = Resolve(c.name);
      if (!o || !Visible(o)) {
        *error = "drag: " + c.name + (o ? " is hidden" : ": no such object");
        return false;
      }
      // A finger pressed on the object's centre and moved, as the window reports it.
      game_.Scroll(o->WorldRect().center, static_cast<float>(c.units));
      game_.RunFrames(1);
      return true;
    }
    case K::Wait:
      game_.RunSeconds(c.seconds);
      return true;
    case K::Frames:
      game_.RunFrames(c.frames);
      return true;
    case K::Until: {
      double waited = 0;
      float dt = game_.FixedDelta();
      // The condition is tested before any frame runs, so a timeout of 0 checks once. Time is
      // counted in game frames, not by the clock: with a step of 0.25 and a timeout of 1, four
      // frames run before giving up. The 1e-9 absorbs tiny rounding errors in the sum.
      while (!Holds(c)) {
        if (waited >= c.seconds - 1e-9 || game_.Svc().app.QuitRequested()) {
          GameObject* o = Resolve(c.name);
          std::ostringstream msg;
          msg << "until: " << c.name << " was not " << ConditionName(c.condition) << " within "
              << c.seconds << " s (it is "
              << (!o            ? "not in the scene"
                  : !Visible(o) ? "hidden"
                                : "visible, not interactable")
              << ")";
          *error = msg.str();
          return false;
        }
        game_.RunFrames(1);
        waited += dt;
      }
      return true;
    }
    case K::Shot: {
      Renderer* r = game_.GetRenderer();
      if (!r) {
        *error = "shot: this game has no renderer";
        return false;
      }
      std::filesystem::path file(c.name);
      // An absolute path is used as given, even when a screenshot directory is set.
      if (shotDir_ && file.is_relative()) file = *shotDir_ / file;
      // Draws now, so the picture shows the state the earlier lines left.
      r->Render(game_);
      if (!r->SaveScreenshot(file)) {
        *error = "shot: could not write " + file.string();
        return false;
      }
      return true;
    }
    case K::State:
      out_ << StateJson() << "\n";
      // Flushed so that a program driving the game through a pipe gets its answer before it sends
      // the next command.
      out_.flush();
      return true;
    case K::Query:
      out_ << QueryJson(c.name) << "\n";
      out_.flush();
      return true;
    case K::Log:
      out_ << LogJson() << "\n";
      out_.flush();
      return true;
    case K::Quit:
      // Stops the script through Run's loop; the game itself is not told to quit.
      quit_ = true;
      return true;
  }
  return true;
}

std::string ScriptDriver::StateJson() const {
  Scene& scene = game_.GetScene();
  json j;
  j["run"] = Fields(FindByType(scene, "StatGame"));
  j["player"] = Fields(FindByType(scene, "StatPlayer"));
  // Set before the lookup, so a scene without the field still reports an empty list.
  j["field"] = json::array();
  if (GameObject* field = scene.Find("CustomerField")) {
    for (auto& child : field->Children()) {
      // Dead children are left out, while inactive ones are listed with "active" false.
      if (!child->IsAlive()) continue;
      Component* record = child->GetByType("StatCustomer");
      if (!record) record = child->GetByType("StatItem");
      j["field"].push_back({{"name", child->Name},
                            {"tag", child->Tag},
                            {"active", child->ActiveInHierarchy()},
                            {"record", Fields(record)}});
    }
  }
  return Dump(j);
}

// The same keys are present whether or not the object exists, with null for tag, text and position
// when it does not. burger_web_probe reads "visible" and "interactable" from this reply, so
// renaming them changes what the page sees.
std::string ScriptDriver::QueryJson(const std::string& name) const {
  GameObject* o = Resolve(name);
  json j;
  j["name"] = name;
  j["exists"] = o != nullptr;
  j["visible"] = Visible(o);
  j["interactable"] = Interactable(o);
  if (o) {
    const Text* t = FirstText(*o);
    Vec3 p = o->WorldPosition();
    j["tag"] = o->Tag;
    j["text"] = t ? json(t->Value) : json(nullptr);
    j["position"] = json::array({Number(p.x), Number(p.y)});
  } else {
    j["tag"] = nullptr;
    j["text"] = nullptr;
    j["position"] = nullptr;
  }
  return Dump(j);
}

std::string ScriptDriver::LogJson() { return Dump(json(game_.Svc().log.TakeNew())); }
