#include "platform/scene_loader.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/component_registry.h"
#include "platform/game_object.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/widgets.h"

using json = nlohmann::json;

namespace {

constexpr int kMaxDepth = 64;         // nesting of "children"
constexpr int kMaxIncludeDepth = 16;  // nesting of "include"

struct SceneError {
  std::string message;
};

std::string Quote(std::string_view s) {
  constexpr size_t kMax = 60;
  std::string out = "\"";
  out += s.size() > kMax ? std::string(s.substr(0, kMax)) + "..." : std::string(s);
  return out + "\"";
}

// A short description of a JSON value for messages (never a full dump: a
// broken file may nest deeply).
std::string Describe(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return j.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return j.dump();
    case json::value_t::string:
      return Quote(j.get_ref<const std::string&>());
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    default:
      return "a value";
  }
}

// --- value conversions: false when the JSON value has the wrong kind ---------

bool ToDouble(const json& j, double& out) {
  if (!j.is_number()) return false;
  out = j.get<double>();
  return std::isfinite(out);
}

bool ToFloat(const json& j, float& out) {
  double d;
  if (!ToDouble(j, d) || std::fabs(d) > FLT_MAX) return false;
  out = static_cast<float>(d);
  return true;
}

bool ToInt(const json& j, int& out) {
  if (j.is_number_unsigned()) {
    auto u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT_MAX)) return false;
    out = static_cast<int>(u);
    return true;
  }
  if (j.is_number_integer()) {
    auto v = j.get<int64_t>();
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
  }
  double d;
  if (!ToDouble(j, d) || d != std::trunc(d) || d < INT_MIN || d > INT_MAX) return false;
  out = static_cast<int>(d);
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb", "#rrggbbaa" (alpha last) or [r, g, b(, a)] in 0..1.
bool ToColor(const json& j, Color& out) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    int v[4] = {0, 0, 0, 255};
    for (size_t k = 0; k < (s.size() - 1) / 2; ++k) {
      int hi = HexDigit(s[1 + 2 * k]), lo = HexDigit(s[2 + 2 * k]);
      if (hi < 0 || lo < 0) return false;
      v[k] = hi * 16 + lo;
    }
    out = Color::Rgb255(v[0], v[1], v[2], v[3]);
    return true;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float v[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < j.size(); ++k)
      if (!ToFloat(j[k], v[k])) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  return false;
}

bool ToVec2(const json& j, Vec2& out) {
  if (!j.is_array() || j.size() != 2) return false;
  Vec2 v;
  if (!ToFloat(j[0], v.x) || !ToFloat(j[1], v.y)) return false;
  out = v;
  return true;
}

bool ToVec3(const json& j, Vec3& out, float z) {
  if (!j.is_array() || (j.size() != 2 && j.size() != 3)) return false;
  Vec3 v{0, 0, z};
  if (!ToFloat(j[0], v.x) || !ToFloat(j[1], v.y)) return false;
  if (j.size() == 3 && !ToFloat(j[2], v.z)) return false;
  out = v;
  return true;
}

template <class T, class F>
bool ToArray(const json& j, std::vector<T>& out, F conv) {
  if (!j.is_array()) return false;
  std::vector<T> v(j.size());
  for (size_t k = 0; k < j.size(); ++k)
    if (!conv(j[k], v[k])) return false;
  out = std::move(v);
  return true;
}

bool ToString(const json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}

// Widget blocks are written in lower camel case ("catchTaps"); the fields they
// set are the widgets' own names ("CatchTaps"). Two names differ more than that.
std::string Canonical(const std::string& key) {
  if (key == "color") return "Col";
  if (key == "valign") return "VAlignment";
  std::string s = key;
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

// Applies the settings of one component block through the component's
// Reflect(). Reference fields are only checked for their form here; they are
// bound once every object exists. Keys that name no field are errors (typos).
class SettingsReader : public Reflector {
 public:
  SettingsReader(const json& block, bool widgetBlock, std::string where,
                 const std::set<std::string>& reserved)
      : block_(block), where_(std::move(where)) {
    for (auto it = block.begin(); it != block.end(); ++it) {
      if (reserved.count(it.key())) continue;
      std::string field = widgetBlock ? Canonical(it.key()) : it.key();
      if (!keys_.emplace(field, it.key()).second && error_.empty())
        error_ = where_ + ": field " + Quote(field) + " is given twice";
    }
  }

  void Field(const char* n, int& v) override {
    Read(n, "an int", [&](const json& j) { return ToInt(j, v); });
  }
  void Field(const char* n, float& v) override {
    Read(n, "a number", [&](const json& j) { return ToFloat(j, v); });
  }
  void Field(const char* n, bool& v) override {
    Read(n, "true or false", [&](const json& j) {
      if (!j.is_boolean()) return false;
      v = j.get<bool>();
      return true;
    });
  }
  void Field(const char* n, std::string& v) override {
    Read(n, "a string", [&](const json& j) { return ToString(j, v); });
  }
  void Field(const char* n, Color& v) override {
    Read(n, "a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])",
         [&](const json& j) { return ToColor(j, v); });
  }
  void Field(const char* n, Vec2& v) override {
    Read(n, "[x, y]", [&](const json& j) { return ToVec2(j, v); });
  }
  void Field(const char* n, Vec3& v) override {
    Read(n, "[x, y] or [x, y, z]", [&](const json& j) { return ToVec3(j, v, v.z); });
  }
  void Field(const char* n, std::span<std::string> v) override {
    std::string want = "an array of " + std::to_string(v.size()) + " strings";
    Read(n, want.c_str(), [&](const json& j) {
      std::vector<std::string> tmp;
      if (!ToArray(j, tmp, ToString) || tmp.size() != v.size()) return false;
      std::move(tmp.begin(), tmp.end(), v.begin());
      return true;
    });
  }
  void Field(const char* n, std::span<int> v) override {
    std::string want = "an array of " + std::to_string(v.size()) + " ints";
    Read(n, want.c_str(), [&](const json& j) {
      std::vector<int> tmp;
      if (!ToArray(j, tmp, ToInt) || tmp.size() != v.size()) return false;
      std::copy(tmp.begin(), tmp.end(), v.begin());
      return true;
    });
  }
  void Field(const char* n, std::vector<std::string>& v) override {
    Read(n, "an array of strings", [&](const json& j) { return ToArray(j, v, ToString); });
  }
  void Field(const char* n, std::vector<int>& v) override {
    Read(n, "an array of ints", [&](const json& j) { return ToArray(j, v, ToInt); });
  }
  void Ref(const char* n, ObjRef&) override {
    Read(n, "an object name or null", [](const json& j) { return j.is_string() || j.is_null(); });
  }
  void Refs(const char* n, std::vector<ObjRef>&) override {
    Read(n, "an array of object names", [](const json& j) {
      if (!j.is_array()) return false;
      for (auto& e : j)
        if (!e.is_string()) return false;
      return true;
    });
  }
  void Choice(const char* n, int& v, std::span<const char* const> names) override {
    std::string want = "one of";
    for (size_t k = 0; k < names.size(); ++k) want += std::string(k ? ", " : " ") + Quote(names[k]);
    Read(n, want.c_str(), [&](const json& j) {
      if (!j.is_string()) return false;
      for (size_t k = 0; k < names.size(); ++k)
        if (j.get_ref<const std::string&>() == names[k]) {
          v = static_cast<int>(k);
          return true;
        }
      return false;
    });
  }

  // The first fault, or a key that no field took.
  std::string Finish() const {
    if (!error_.empty() || keys_.empty()) return error_;
    return where_ + ": unknown field " + Quote(keys_.begin()->second);
  }

 private:
  template <class F>
  void Read(const char* field, const char* want, F conv) {
    if (!error_.empty()) return;
    auto it = keys_.find(field);
    if (it == keys_.end()) return;
    const std::string key = it->second;
    keys_.erase(it);
    const json& j = block_.at(key);
    if (!conv(j))
      error_ = where_ + ": field " + Quote(key) + " wants " + want + ", got " + Describe(j);
  }
  const json& block_;
  std::string where_;
  std::map<std::string, std::string> keys_;  // field name -> key as written
  std::string error_;
};

// --- button actions -----------------------------------------------------------

class ActionParser {
 public:
  explicit ActionParser(std::string_view s) : s_(s) {}

  bool Run(std::vector<Action>& out, std::string* error) {
    out.clear();
    while (true) {
      Skip();
      if (i_ >= s_.size()) return true;
      if (s_[i_] == ';') {
        ++i_;
        continue;
      }
      size_t start = i_;
      Action a;
      if (!One(a)) {
        if (error) *error = problem_ + " in " + Quote(s_);
        return false;
      }
      std::string_view text = s_.substr(start, i_ - start);
      while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
      a.text = std::string(text);
      out.push_back(std::move(a));
    }
  }

 private:
  void Skip() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  bool Fail(std::string what) {
    problem_ = std::move(what);
    return false;
  }
  bool Ident(std::string& out) {
    Skip();
    size_t b = i_;
    auto head = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
    auto body = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    if (i_ >= s_.size() || !head(s_[i_])) return false;
    while (i_ < s_.size() && body(s_[i_])) ++i_;
    out = std::string(s_.substr(b, i_ - b));
    return true;
  }
  bool Expect(char c) {
    Skip();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool One(Action& a) {
    if (!Ident(a.component)) return Fail("expected Component.Action");
    if (!Expect('.') || !Ident(a.method)) return Fail("expected Component.Action");
    Skip();
    if (i_ < s_.size() && s_[i_] == '(') {
      ++i_;
      if (!Arg(a.arg)) return false;
      if (!Expect(')')) return Fail("expected ')'");
    }
    Skip();
    if (i_ < s_.size() && s_[i_] != ';') return Fail("unexpected " + Quote(s_.substr(i_, 1)));
    return true;
  }
  bool Arg(ActionArg& arg) {
    Skip();
    if (i_ >= s_.size()) return Fail("unfinished argument");
    char c = s_[i_];
    if (c == ')') return true;  // "A.B()" takes no argument
    if (c == '"') {
      ++i_;
      std::string v;
      while (i_ < s_.size() && s_[i_] != '"') {
        if (s_[i_] == '\\' && i_ + 1 < s_.size()) ++i_;
        v += s_[i_++];
      }
      if (i_ >= s_.size()) return Fail("unfinished string argument");
      ++i_;
      arg.kind = ActionArg::Kind::String;
      arg.s = std::move(v);
      return true;
    }
    if (c == '-' || c == '+' || std::isdigit(static_cast<unsigned char>(c))) {
      size_t b = i_;
      if (c == '-' || c == '+') ++i_;
      while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
      std::string_view digits = s_.substr(b, i_ - b);
      if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
      int v = 0;
      auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
      if (ec != std::errc() || p != digits.data() + digits.size())
        return Fail("bad int argument " + Quote(s_.substr(b, i_ - b)));
      arg.kind = ActionArg::Kind::Int;
      arg.i = v;
      return true;
    }
    std::string self, what;
    size_t b = i_;
    if (Ident(self) && self == "self" && Expect('.') && Ident(what)) {
      if (what == "tag") {
        arg.kind = ActionArg::Kind::SelfTag;
        return true;
      }
      if (what == "name") {
        arg.kind = ActionArg::Kind::SelfName;
        return true;
      }
    }
    return Fail("unknown argument " + Quote(s_.substr(b, std::max<size_t>(1, i_ - b))) +
                " (an int, a \"string\", self.tag or self.name)");
  }

  std::string_view s_;
  size_t i_ = 0;
  std::string problem_;
};

const char* KindName(ActionArg::Kind k) {
  switch (k) {
    case ActionArg::Kind::None:
      return "no argument";
    case ActionArg::Kind::Int:
      return "an int";
    case ActionArg::Kind::String:
      return "a string";
    case ActionArg::Kind::SelfTag:
      return "self.tag (a string)";
    case ActionArg::Kind::SelfName:
      return "self.name (a string)";
  }
  return "?";
}

const char* KindName(ComponentRegistry::ArgKind k) {
  switch (k) {
    case ComponentRegistry::ArgKind::None:
      return "no argument";
    case ComponentRegistry::ArgKind::Int:
      return "an int";
    case ComponentRegistry::ArgKind::String:
      return "a string";
  }
  return "?";
}

bool ArgFits(ComponentRegistry::ArgKind want, ActionArg::Kind got) {
  using K = ActionArg::Kind;
  switch (want) {
    case ComponentRegistry::ArgKind::None:
      return got == K::None;
    case ComponentRegistry::ArgKind::Int:
      return got == K::Int;
    case ComponentRegistry::ArgKind::String:
      return got == K::String || got == K::SelfTag || got == K::SelfName;
  }
  return false;
}

// --- the loader ---------------------------------------------------------------

struct WidgetKey {
  const char* key;
  std::unique_ptr<Component> (*make)();
};
template <class T>
std::unique_ptr<Component> Make() {
  return std::make_unique<T>();
}
// In the order the components are put on the object.
constexpr WidgetKey kWidgetKeys[] = {
    {"image", Make<Image>},
    {"text", Make<Text>},
    {"shadow", Make<Shadow>},
    {"button", Make<Button>},
    {"particles", Make<ParticleEmitter>},
    {"body", Make<Body2D>},
    {"grid", Make<GridLayout>},
    {"canvasScaler", Make<CanvasScaler>},
    {"eventSystem", Make<EventSystem>},
};

class Loader {
 public:
  Loader(Scene& scene, const ComponentRegistry& registry, const Resources* resources)
      : scene_(scene), registry_(registry), resources_(resources) {
    stageObjects_ = std::make_unique<GameObject>(scene, "(loading)");
    stageTemplates_ = std::make_unique<GameObject>(scene, "(loading templates)");
  }

  void LoadFile(const std::string& file, const std::string& from, int depth) {
    std::string origin = from.empty() ? "" : " (included from " + from + ")";
    if (!resources_) throw SceneError{file + ": cannot be read: no resources" + origin};
    if (!Resources::IsSafeRelative(file))
      throw SceneError{file + ": the path leaves the assets folder" + origin};
    std::optional<std::string> text = resources_->Text(file);
    if (!text) throw SceneError{file + ": cannot be read" + origin};
    LoadText(*text, file, depth);
  }

  void LoadText(std::string_view text, const std::string& file, int depth) {
    if (depth > kMaxIncludeDepth) throw SceneError{file + ": includes nested too deeply"};
    for (const std::string& f : stack_)
      if (f == file) {
        std::string chain;
        for (const std::string& g : stack_) chain += g + " -> ";
        throw SceneError{file + ": include cycle: " + chain + file};
      }
    if (!loaded_.insert(file).second) throw SceneError{file + ": included twice"};
    auto doc = std::make_unique<json>();
    try {
      *doc = json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const json::parse_error& e) {
      std::string what = e.what();
      // Drop the library's "[json.exception.parse_error.101] " prefix.
      if (size_t p = what.find("] "); p != std::string::npos && what.rfind("[json.", 0) == 0)
        what = what.substr(p + 2);
      throw SceneError{file + ": malformed JSON: " + what};
    }
    const json& d = *docs_.emplace_back(std::move(doc));
    stack_.push_back(file);
    LoadDoc(d, file, depth);
    stack_.pop_back();
  }

  void Bind() {
    BuildIndex();
    for (auto& p : comps_) BindRefs(p);
    for (auto& b : buttons_) ResolveActions(b);
  }

  void Commit(SceneLoadResult& result) {
    for (auto& ch : stageObjects_->Children()) result.objects.push_back(ch.get());
    for (auto& ch : stageTemplates_->Children()) result.templates.push_back(ch.get());
    for (GameObject* o : result.objects) o->SetParent(&scene_.Root(), false);
    for (GameObject* o : result.templates) o->SetParent(&scene_.TemplateRoot(), false);
    scene_.AwakeTree(scene_.Root());
  }

 private:
  struct PendingComp {
    Component* comp;
    const json* block;
    GameObject* templateTop;
    std::string where;
  };
  struct PendingButton {
    Button* button;
    GameObject* obj;
    std::vector<Action> actions;
    GameObject* templateTop;
    std::string where;
  };

  [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
    throw SceneError{where + ": " + what};
  }

  void LoadDoc(const json& d, const std::string& file, int depth) {
    if (!d.is_object()) Fail(file, "the file must hold one JSON object, got " + Describe(d));
    for (auto it = d.begin(); it != d.end(); ++it)
      if (it.key() != "include" && it.key() != "objects" && it.key() != "templates")
        Fail(file, "unknown key " + Quote(it.key()) + " (include, objects, templates)");
    if (auto it = d.find("include"); it != d.end()) {
      if (!it->is_array()) Fail(file, "\"include\" must be an array of file names");
      std::filesystem::path dir = std::filesystem::path(file).parent_path();
      for (const json& inc : *it) {
        if (!inc.is_string() || inc.get_ref<const std::string&>().empty())
          Fail(file, "\"include\" holds " + Describe(inc) + ", not a file name");
        const std::string& name = inc.get_ref<const std::string&>();
        if (!Resources::IsSafeRelative(name))
          Fail(file, "include " + Quote(name) + " leaves the assets folder");
        LoadFile((dir / name).generic_string(), file, depth + 1);
      }
    }
    for (const char* list : {"objects", "templates"}) {
      auto it = d.find(list);
      if (it == d.end()) continue;
      if (!it->is_array()) Fail(file, Quote(list) + " must be an array of objects");
      bool isTemplate = std::string_view(list) == "templates";
      GameObject& holder = isTemplate ? *stageTemplates_ : *stageObjects_;
      for (size_t k = 0; k < it->size(); ++k)
        Build((*it)[k], holder, file, "", isTemplate, nullptr, 0, list, k);
    }
  }

  void Build(const json& j, GameObject& parent, const std::string& file,
             const std::string& parentPath, bool isTemplate, GameObject* templateTop, int depth,
             const char* list, size_t index) {
    std::string listWhere =
        file + (parentPath.empty()
                    ? ""
                    : std::string(isTemplate ? ": template " : ": object ") + Quote(parentPath));
    std::string entry = Quote(list) + " entry " + std::to_string(index + 1);
    if (depth > kMaxDepth)
      Fail(listWhere, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (!j.is_object()) Fail(listWhere, entry + " is " + Describe(j) + ", not an object");
    auto nameIt = j.find("name");
    if (nameIt == j.end() || !nameIt->is_string() || nameIt->get_ref<const std::string&>().empty())
      Fail(listWhere, entry + " needs a \"name\" (a non-empty string)");
    const std::string& name = nameIt->get_ref<const std::string&>();
    if (name.find('/') != std::string::npos)
      Fail(listWhere, "object name " + Quote(name) + " holds a '/'");
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    std::string where = file + (isTemplate ? ": template " : ": object ") + Quote(path);

    GameObject& o = scene_.Create(name, &parent);
    if (isTemplate && !templateTop) templateTop = &o;

    static const std::set<std::string> kObjectKeys = {"name", "tag",        "active",
                                                      "rect", "components", "children"};
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      bool widget = false;
      for (const WidgetKey& w : kWidgetKeys) widget = widget || key == w.key;
      if (!widget && !kObjectKeys.count(key)) Fail(where, "unknown key " + Quote(key));
    }
    if (auto it = j.find("tag"); it != j.end()) {
      if (!it->is_string()) Fail(where, "\"tag\" wants a string, got " + Describe(*it));
      o.Tag = it->get<std::string>();
    }
    if (auto it = j.find("active"); it != j.end()) {
      if (!it->is_boolean()) Fail(where, "\"active\" wants true or false, got " + Describe(*it));
      o.SetActive(it->get<bool>());
    }
    if (auto it = j.find("rect"); it != j.end()) ReadRect(*it, o, where);

    for (const WidgetKey& w : kWidgetKeys)
      if (auto it = j.find(w.key); it != j.end())
        AddComponent(o, w.make(), *it, true, where + ": " + w.key, templateTop);

    if (auto it = j.find("components"); it != j.end()) {
      if (!it->is_array()) Fail(where, "\"components\" must be an array");
      for (size_t k = 0; k < it->size(); ++k) {
        const json& e = (*it)[k];
        std::string at = "component " + std::to_string(k + 1);
        if (!e.is_object()) Fail(where, at + " is " + Describe(e) + ", not an object");
        auto t = e.find("type");
        if (t == e.end() || !t->is_string()) Fail(where, at + " needs a \"type\" (a string)");
        const std::string& type = t->get_ref<const std::string&>();
        std::unique_ptr<Component> c = registry_.Create(type);
        if (!c) Fail(where, "unknown component type " + Quote(type));
        AddComponent(o, std::move(c), e, false, where + ": component " + Quote(type), templateTop);
      }
    }

    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) Fail(where, "\"children\" must be an array");
      for (size_t k = 0; k < it->size(); ++k)
        Build((*it)[k], o, file, path, isTemplate, templateTop, depth + 1, "children", k);
    }
  }

  static void ReadRect(const json& r, GameObject& o, const std::string& where) {
    if (!r.is_object()) Fail(where, "\"rect\" wants an object, got " + Describe(r));
    for (auto it = r.begin(); it != r.end(); ++it) {
      const std::string& key = it.key();
      bool ok = true;
      if (key == "pos")
        ok = ToVec3(*it, o.Rect.LocalPosition, 0);
      else if (key == "size")
        ok = ToVec2(*it, o.Rect.Size);
      else if (key == "scale")
        ok = ToVec3(*it, o.Rect.LocalScale, 1);
      else if (key == "pivot")
        ok = ToVec2(*it, o.Rect.Pivot);
      else
        Fail(where, "rect: unknown key " + Quote(key) + " (pos, size, scale, pivot)");
      if (!ok) {
        const bool two = key == "size" || key == "pivot";
        Fail(where, "rect: " + Quote(key) + " wants " + (two ? "[x, y]" : "[x, y] or [x, y, z]") +
                        ", got " + Describe(*it));
      }
    }
  }

  void AddComponent(GameObject& o, std::unique_ptr<Component> c, const json& block,
                    bool widgetBlock, const std::string& where, GameObject* templateTop) {
    if (!block.is_object()) Fail(where, "wants an object of settings, got " + Describe(block));
    if (o.GetByType(c->TypeName()))
      Fail(where, "a second " + std::string(c->TypeName()) + " component on the object");
    const bool isButton = dynamic_cast<Button*>(c.get()) != nullptr;
    std::set<std::string> reserved = {"enabled"};
    if (!widgetBlock) reserved.insert("type");
    if (isButton) reserved.insert({"onClick", "OnClick"});

    Component& comp = o.AddComponent(std::move(c));
    if (auto it = block.find("enabled"); it != block.end()) {
      if (!it->is_boolean()) Fail(where, "\"enabled\" wants true or false, got " + Describe(*it));
      comp.SetEnabled(it->get<bool>());
    }
    SettingsReader reader(block, widgetBlock, where, reserved);
    comp.Reflect(reader);
    if (std::string err = reader.Finish(); !err.empty()) throw SceneError{err};

    if (isButton) {
      PendingButton pb{static_cast<Button*>(&comp), &o, {}, templateTop, where};
      for (const char* key : {"onClick", "OnClick"}) {
        auto it = block.find(key);
        if (it == block.end()) continue;
        std::vector<std::string> texts;
        if (it->is_string())
          texts.push_back(it->get<std::string>());
        else if (!ToArray(*it, texts, ToString))
          Fail(where,
               Quote(key) + " wants an action text or an array of them, got " + Describe(*it));
        for (const std::string& t : texts) {
          std::vector<Action> parsed;
          std::string err;
          if (!ParseActions(t, parsed, &err)) Fail(where, "button action: " + err);
          for (Action& a : parsed) pb.actions.push_back(std::move(a));
        }
      }
      buttons_.push_back(std::move(pb));
    }
    comps_.push_back({&comp, &block, templateTop, where});
  }

  // Every object a name may refer to: the scene as it stands plus what this
  // load adds, templates included, in tree order.
  void BuildIndex() {
    for (GameObject* top :
         {&scene_.Root(), &scene_.TemplateRoot(), stageObjects_.get(), stageTemplates_.get()}) {
      std::vector<GameObject*> stack;
      for (auto it = top->Children().rbegin(); it != top->Children().rend(); ++it)
        stack.push_back(it->get());
      while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->IsAlive()) continue;
        byName_[o->Name].push_back(o);
        std::set<std::string_view> types;
        for (auto& c : o->Components())
          if (types.insert(c->TypeName()).second) byType_[std::string(c->TypeName())].push_back(o);
        for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it)
          stack.push_back(it->get());
      }
    }
  }

  std::string PathOf(const GameObject* o) const {
    std::string path = o->Name;
    const GameObject* p = o->Parent();
    for (; p && p != &scene_.Root() && p != &scene_.TemplateRoot() && p != stageObjects_.get() &&
           p != stageTemplates_.get();
         p = p->Parent())
      path = p->Name + "/" + path;
    if (p == &scene_.TemplateRoot() || p == stageTemplates_.get()) path += " (template)";
    return path;
  }

  std::string List(const std::vector<GameObject*>& objs) const {
    std::string s;
    for (size_t k = 0; k < objs.size() && k < 5; ++k) s += (k ? ", " : "") + PathOf(objs[k]);
    if (objs.size() > 5) s += ", ...";
    return s;
  }

  static std::vector<GameObject*> PreferTemplate(std::vector<GameObject*> found,
                                                 GameObject* templateTop) {
    if (!templateTop) return found;
    std::vector<GameObject*> inside;
    for (GameObject* o : found)
      if (o == templateTop || o->IsDescendantOf(*templateTop)) inside.push_back(o);
    return inside.empty() ? found : inside;
  }

  // Objects a name (or a child path "A/B") names; inside the template first.
  std::vector<GameObject*> Lookup(const std::string& name, GameObject* templateTop) const {
    std::vector<GameObject*> found;
    size_t slash = name.find('/');
    auto it = byName_.find(name.substr(0, slash));
    if (it != byName_.end()) {
      if (slash == std::string::npos) {
        found = it->second;
      } else {
        std::set<GameObject*> seen;
        for (GameObject* o : it->second)
          if (GameObject* c = o->Find(std::string_view(name).substr(slash + 1));
              c && seen.insert(c).second)
            found.push_back(c);
      }
    }
    return PreferTemplate(std::move(found), templateTop);
  }

  // Binds one reference; an empty result with `optional` leaves it unbound.
  std::string BindOne(const std::string& field, const std::string& name, bool mapped, bool optional,
                      GameObject* templateTop, ObjRef& r) const {
    std::vector<GameObject*> found = Lookup(name, templateTop);
    std::string ref = "reference " + Quote(field);
    if (mapped) ref += " (mapped to " + Quote(name) + ")";
    if (found.size() == 1) {
      r = ObjRef(found[0]);
      return {};
    }
    if (found.empty()) {
      if (optional && !mapped) return {};
      return ref + ": no object named " + Quote(name);
    }
    return ref + ": " + std::to_string(found.size()) + " objects named " + Quote(name) + " (" +
           List(found) + "); map the field to one of them";
  }

  class Binder : public NullReflector {
   public:
    Binder(const Loader& l, const PendingComp& p) : l_(l), p_(p) {}
    void Ref(const char* n, ObjRef& r) override { Bind(n, r, false); }
    void OptionalRef(const char* n, ObjRef& r) override { Bind(n, r, true); }
    void Refs(const char* n, std::vector<ObjRef>& rs) override {
      if (!error.empty()) return;
      auto it = p_.block->find(n);
      if (it == p_.block->end() || !it->is_array()) return;  // a list is bound only when given
      std::vector<ObjRef> out(it->size());
      for (size_t k = 0; k < it->size() && error.empty(); ++k)
        if ((*it)[k].is_string())
          error = l_.BindOne(n, (*it)[k].get<std::string>(), true, false, p_.templateTop, out[k]);
      if (error.empty()) rs = std::move(out);
    }
    std::string error;

   private:
    void Bind(const char* n, ObjRef& r, bool optional) {
      if (!error.empty()) return;
      auto it = p_.block->find(n);
      if (it != p_.block->end()) {
        if (it->is_null()) {
          r = ObjRef();  // the scene leaves it unbound on purpose
          return;
        }
        if (it->is_string())
          error = l_.BindOne(n, it->get<std::string>(), true, optional, p_.templateTop, r);
        return;
      }
      error = l_.BindOne(n, n, false, optional, p_.templateTop, r);
    }
    const Loader& l_;
    const PendingComp& p_;
  };

  void BindRefs(const PendingComp& p) {
    Binder b(*this, p);
    p.comp->Reflect(b);
    if (!b.error.empty()) Fail(p.where, b.error);
  }

  void ResolveActions(PendingButton& pb) {
    for (Action& a : pb.actions) {
      std::string where = pb.where + ": action " + Quote(a.text);
      const ComponentRegistry::Type* type = registry_.Find(a.component);
      if (!type) Fail(where, "unknown component type " + Quote(a.component));
      auto m = type->methods.find(a.method);
      if (m == type->methods.end())
        Fail(where, "unknown action " + Quote(a.component + "." + a.method));
      if (!ArgFits(m->second.arg, a.arg.kind))
        Fail(where, a.component + "." + a.method + " takes " + KindName(m->second.arg) +
                        ", given " + KindName(a.arg.kind));
      if (pb.obj->GetByType(a.component)) {
        a.target = ObjRef(pb.obj);
        continue;
      }
      auto it = byType_.find(a.component);
      std::vector<GameObject*> found = PreferTemplate(
          it == byType_.end() ? std::vector<GameObject*>{} : it->second, pb.templateTop);
      if (found.empty()) Fail(where, "no object carries a " + a.component);
      if (found.size() > 1)
        Fail(where, std::to_string(found.size()) + " objects carry a " + a.component + " (" +
                        List(found) + ")");
      a.target = ObjRef(found[0]);
    }
    pb.button->OnClick = std::move(pb.actions);
  }

  Scene& scene_;
  const ComponentRegistry& registry_;
  const Resources* resources_;
  std::unique_ptr<GameObject> stageObjects_, stageTemplates_;
  std::vector<std::unique_ptr<json>> docs_;
  std::vector<std::string> stack_;
  std::set<std::string> loaded_;
  std::vector<PendingComp> comps_;
  std::vector<PendingButton> buttons_;
  std::map<std::string, std::vector<GameObject*>> byName_;
  std::map<std::string, std::vector<GameObject*>> byType_;
};

template <class F>
SceneLoadResult Run(Scene& scene, const ComponentRegistry& registry, const Resources* resources,
                    const std::string& file, F load) {
  SceneLoadResult result;
  try {
    Loader loader(scene, registry, resources);
    load(loader);
    loader.Bind();
    loader.Commit(result);
    result.ok = true;
  } catch (const SceneError& e) {
    result.error = e.message;
  } catch (const std::exception& e) {
    // Library faults on strange input still end as a message, never a crash.
    result.error = file + ": " + e.what();
  }
  if (!result.ok) {
    result.objects.clear();
    result.templates.clear();
  }
  return result;
}

}  // namespace

SceneLoadResult LoadSceneFile(Scene& scene, const ComponentRegistry& registry,
                              const Resources& resources, const std::string& file) {
  return Run(scene, registry, &resources, file, [&](Loader& l) { l.LoadFile(file, "", 0); });
}

SceneLoadResult LoadSceneText(Scene& scene, const ComponentRegistry& registry,
                              const Resources* resources, std::string_view text,
                              const std::string& fileName) {
  return Run(scene, registry, resources, fileName,
             [&](Loader& l) { l.LoadText(text, fileName, 0); });
}

bool ParseActions(std::string_view text, std::vector<Action>& out, std::string* error) {
  return ActionParser(text).Run(out, error);
}
