// A component block's settings applied through the component's Reflect().
#include <cctype>
#include <span>

#include "platform/reflect.h"
#include "platform/scene_loader_impl.h"

namespace scene_load {

namespace {

// Widget blocks are written in lower camel case ("catchTaps"); the fields they
// set are the widgets' own names ("CatchTaps"). Two names differ more than that.
std::string Canonical(const std::string& key) {
  if (key == "color") return "Col";
  if (key == "valign") return "VAlignment";
  std::string s = key;
  // The cast is needed because toupper is undefined for negative char values. A key that already
  // starts with a capital passes unchanged.
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

// Applies the settings of one component block through the component's
// Reflect(). Reference fields are only checked for their form here; they are
// bound once every object exists. Keys that name no field are errors (typos).
class SettingsReader : public Reflector {
 public:
  // Collects the block's keys by field name. Reflect must then run, each field taking its own key
  // out, before Finish can call what remains unknown.
  SettingsReader(const json& block, bool widgetBlock, std::string where,
                 const std::set<std::string>& reserved)
      : block_(block), where_(std::move(where)) {
    for (auto it = block.begin(); it != block.end(); ++it) {
      if (reserved.count(it.key())) continue;
      std::string field = widgetBlock ? Canonical(it.key()) : it.key();
      // In a widget block "color" and "Col" both become "Col", so giving both is a fault. Only the
      // first fault is kept.
      if (!keys_.emplace(field, it.key()).second && error_.empty())
        error_ = where_ + ": field " + Quote(field) + " is given twice";
    }
  }

  // Each overload gives Read the wording for a fault and a conversion that returns false on an
  // unsuitable value.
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
    // Passing the current z keeps it when the file gives only two numbers.
    Read(n, "[x, y] or [x, y, z]", [&](const json& j) { return ToVec3(j, v, v.z); });
  }
  // A span cannot grow, so the count must match exactly. The values are read into a temporary
  // first, which leaves the field untouched when one of them is wrong.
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
    // Nothing is stored, but reading still takes the key out, so Finish does not report it as
    // unknown.
    Read(n, "an object name or null", [](const json& j) { return j.is_string() || j.is_null(); });
  }
  void Refs(const char* n, std::vector<ObjRef>&) override {
    // Unlike a single reference, a list accepts no null entries.
    Read(n, "an array of object names", [](const json& j) {
      if (!j.is_array()) return false;
      for (auto& e : j)
        if (!e.is_string()) return false;
      return true;
    });
  }
  // Stores the position of the matching name: with "Left", "Center", "Right", the text "Right"
  // stores 2. Case must match.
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
    // A fault found earlier wins over leftover keys. Of several leftovers, the one whose field
    // name sorts first is reported, spelled as in the file.
    if (!error_.empty() || keys_.empty()) return error_;
    return where_ + ": unknown field " + Quote(keys_.begin()->second);
  }

 private:
  // The shared path of all fields: finds the key, takes it out, converts its value and records a
  // fault. After the first fault the remaining fields are skipped.
  template <class F>
  void Read(const char* field, const char* want, F conv) {
    if (!error_.empty()) return;
    auto it = keys_.find(field);
    // A field the block does not mention keeps the value it already has.
    if (it == keys_.end()) return;
    // Copied, because erasing the entry destroys the string it refers to.
    const std::string key = it->second;
    keys_.erase(it);
    const json& j = block_.at(key);
    if (!conv(j))
      error_ = where_ + ": field " + Quote(key) + " wants " + want + ", got " + Describe(j);
  }
  // Only a reference, so the block must outlive the reader; ApplySettings keeps the reader to a
  // single call.
  const json& block_;
  std::string where_;
  std::map<std::string, std::string> keys_;  // field name -> key as written
  std::string error_;
};

}  // namespace

std::string ApplySettings(Component& comp, const json& block, bool widgetBlock,
                          const std::string& where, const std::set<std::string>& reserved) {
  SettingsReader reader(block, widgetBlock, where, reserved);
  comp.Reflect(reader);
  return reader.Finish();
}

}  // namespace scene_load
