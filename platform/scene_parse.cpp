// Scene files read: includes followed, objects, widgets and components built
// into the staging holders, each fault named by file and object path.
#include <filesystem>
#include <optional>

#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/scene_loader_impl.h"
#include "platform/widgets.h"

namespace scene_load {

namespace {

// Pairs a widget's JSON key with the function that makes its component; plain function pointers
// let the table be constexpr.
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

}  // namespace

void Loader::LoadFile(const std::string& file, const std::string& from, int depth) {
  // The including file serves only the messages; it plays no part in finding the path.
  std::string origin = from.empty() ? "" : " (included from " + from + ")";
  if (!resources_) throw SceneError{file + ": cannot be read: no resources" + origin};
  // LoadDoc checks an include's name as written; this checks the path after it was joined to the
  // including file's folder.
  if (!Resources::IsSafeRelative(file))
    throw SceneError{file + ": the path leaves the assets folder" + origin};
  std::optional<std::string> text = resources_->Text(file);
  if (!text) throw SceneError{file + ": cannot be read" + origin};
  LoadText(*text, file, depth);
}

// Checks that the file may be loaded, parses it, stores the document and hands it to LoadDoc,
// which comes back here through LoadFile for includes.
void Loader::LoadText(std::string_view text, const std::string& file, int depth) {
  // The first file has depth 0, so depth 16 still loads and 17 is refused.
  if (depth > kMaxIncludeDepth) throw SceneError{file + ": includes nested too deeply"};
  // The stack holds the files still being loaded. This test precedes the one on `loaded_`, which
  // also holds them and would report a cycle as a mere repeat. When A includes B and B includes A,
  // the chain reads A -> B -> A.
  for (const std::string& f : stack_)
    if (f == file) {
      std::string chain;
      for (const std::string& g : stack_) chain += g + " -> ";
      throw SceneError{file + ": include cycle: " + chain + file};
    }
  // A file may be loaded once per run, even through different includers, since a second pass would
  // create its objects again.
  if (!loaded_.insert(file).second) throw SceneError{file + ": included twice"};
  auto doc = std::make_unique<json>();
  // The last two arguments make the parser throw on malformed text and skip comments.
  try {
    *doc = json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const json::parse_error& e) {
    std::string what = e.what();
    // Drop the library's "[json.exception.parse_error.101] " prefix.
    if (size_t p = what.find("] "); p != std::string::npos && what.rfind("[json.", 0) == 0)
      what = what.substr(p + 2);
    throw SceneError{file + ": malformed JSON: " + what};
  }
  // The pending components keep pointers into this document until Bind, so it must live as long as
  // the loader. Holding it by unique_ptr keeps its address fixed while the vector grows.
  const json& d = *docs_.emplace_back(std::move(doc));
  stack_.push_back(file);
  LoadDoc(d, file, depth);
  stack_.pop_back();
}

void Loader::LoadDoc(const json& d, const std::string& file, int depth) {
  if (!d.is_object()) Fail(file, "the file must hold one JSON object, got " + Describe(d));
  for (auto it = d.begin(); it != d.end(); ++it)
    if (it.key() != "include" && it.key() != "objects" && it.key() != "templates")
      Fail(file, "unknown key " + Quote(it.key()) + " (include, objects, templates)");
  // Includes are followed before the file's own lists, so their objects come first in the staging
  // holders.
  if (auto it = d.find("include"); it != d.end()) {
    if (!it->is_array()) Fail(file, "\"include\" must be an array of file names");
    // Includes start from the including file's folder: "ui/hud.json" named in "scene/main.json"
    // reads "scene/ui/hud.json".
    std::filesystem::path dir = std::filesystem::path(file).parent_path();
    for (const json& inc : *it) {
      if (!inc.is_string() || inc.get_ref<const std::string&>().empty())
        Fail(file, "\"include\" holds " + Describe(inc) + ", not a file name");
      const std::string& name = inc.get_ref<const std::string&>();
      if (!Resources::IsSafeRelative(name))
        Fail(file, "include " + Quote(name) + " leaves the assets folder");
      // The generic form uses forward slashes on every platform, so the cycle and repeat checks
      // compare like with like.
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

// Creates one object from its JSON entry, then applies tag, active state and rect, adds widgets
// and other components, and calls itself for the children.
void Loader::Build(const json& j, GameObject& parent, const std::string& file,
                   const std::string& parentPath, bool isTemplate, GameObject* templateTop,
                   int depth, const char* list, size_t index) {
  // Until the entry's name is known, faults are placed by the parent's path and the entry's
  // position counted from 1; `where` takes over afterwards.
  std::string listWhere =
      file + (parentPath.empty()
                  ? ""
                  : std::string(isTemplate ? ": template " : ": object ") + Quote(parentPath));
  std::string entry = Quote(list) + " entry " + std::to_string(index + 1);
  // Checked before anything is created, which bounds the recursion on deeply nested files.
  if (depth > kMaxDepth)
    Fail(listWhere, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
  if (!j.is_object()) Fail(listWhere, entry + " is " + Describe(j) + ", not an object");
  auto nameIt = j.find("name");
  if (nameIt == j.end() || !nameIt->is_string() || nameIt->get_ref<const std::string&>().empty())
    Fail(listWhere, entry + " needs a \"name\" (a non-empty string)");
  const std::string& name = nameIt->get_ref<const std::string&>();
  // The slash separates the parts of a child path such as "A/B", so a name holding one could not
  // be told from a path.
  if (name.find('/') != std::string::npos)
    Fail(listWhere, "object name " + Quote(name) + " holds a '/'");
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  std::string where = file + (isTemplate ? ": template " : ": object ") + Quote(path);

  // The object belongs to its staging parent at once, so a later fault destroys it together with
  // the loader's holders.
  GameObject& o = scene_.Create(name, &parent);
  // The top object of a template is passed down to all its descendants, so that binding can prefer
  // names inside the same template.
  if (isTemplate && !templateTop) templateTop = &o;

  static const std::set<std::string> kObjectKeys = {"name", "tag",        "active",
                                                    "rect", "components", "children"};
  // Every key is checked before any is applied, so a misspelt one is reported instead of ignored.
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

  // Walking the table rather than the entry gives the table's order whatever the file's order.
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
      // The registry gives null for a type it does not know.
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

void Loader::ReadRect(const json& r, GameObject& o, const std::string& where) {
  if (!r.is_object()) Fail(where, "\"rect\" wants an object, got " + Describe(r));
  for (auto it = r.begin(); it != r.end(); ++it) {
    const std::string& key = it.key();
    bool ok = true;
    // For pos and scale, the last argument stands in for z when the file gives two numbers: 0
    // leaves the depth at zero, 1 leaves it unscaled.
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

void Loader::AddComponent(GameObject& o, std::unique_ptr<Component> c, const json& block,
                          bool widgetBlock, const std::string& where, GameObject* templateTop) {
  if (!block.is_object()) Fail(where, "wants an object of settings, got " + Describe(block));
  // An object holds one component of a type, so a widget added by its key cannot be listed again
  // under "components".
  if (o.GetByType(c->TypeName()))
    Fail(where, "a second " + std::string(c->TypeName()) + " component on the object");
  // Found out before the move below, which leaves `c` empty.
  const bool isButton = dynamic_cast<Button*>(c.get()) != nullptr;
  std::set<std::string> reserved = {"enabled"};
  if (!widgetBlock) reserved.insert("type");
  // Action texts are handled further down; without this, ApplySettings would report them as
  // unknown fields.
  if (isButton) reserved.insert({"onClick", "OnClick"});

  Component& comp = o.AddComponent(std::move(c));
  if (auto it = block.find("enabled"); it != block.end()) {
    if (!it->is_boolean()) Fail(where, "\"enabled\" wants true or false, got " + Describe(*it));
    comp.SetEnabled(it->get<bool>());
  }
  if (std::string err = ApplySettings(comp, block, widgetBlock, where, reserved); !err.empty())
    throw SceneError{err};

  if (isButton) {
    PendingButton pb{static_cast<Button*>(&comp), &o, {}, templateTop, where};
    // Both spellings are accepted, and when both are present their actions are joined, those of
    // "onClick" first.
    for (const char* key : {"onClick", "OnClick"}) {
      auto it = block.find(key);
      if (it == block.end()) continue;
      std::vector<std::string> texts;
      if (it->is_string())
        texts.push_back(it->get<std::string>());
      else if (!ToArray(*it, texts, ToString))
        Fail(where, Quote(key) + " wants an action text or an array of them, got " + Describe(*it));
      // One text may hold several actions, so "A.X; B.Y" adds two. Their targets stay open until
      // Bind.
      for (const std::string& t : texts) {
        std::vector<Action> parsed;
        std::string err;
        if (!ParseActions(t, parsed, &err)) Fail(where, "button action: " + err);
        for (Action& a : parsed) pb.actions.push_back(std::move(a));
      }
    }
    buttons_.push_back(std::move(pb));
  }
  // Kept for Bind, since references can name objects that have not been created yet.
  comps_.push_back({&comp, &block, templateTop, where});
}

}  // namespace scene_load
