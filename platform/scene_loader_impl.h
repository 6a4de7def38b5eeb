#pragma once
// The scene loader's inside, shared by the files that each hold one of its jobs:
//   scene_values.cpp    JSON values read as numbers, colours, vectors; messages quote them
//   scene_settings.cpp  a component block's settings applied through its Reflect()
//   action_parser.cpp   button action texts ("Type.Method(arg)") parsed
//   scene_parse.cpp     files read, includes followed, objects and components built
//   scene_binding.cpp   references and button actions bound to objects by name
//   scene_loader.cpp    a load run all or nothing, then committed to the scene
// Only the loader's own files include this header.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/action.h"
#include "platform/component_registry.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/scene_loader.h"

class Button;
class ObjRef;
class Resources;
class Scene;

namespace scene_load {

using json = nlohmann::json;

constexpr int kMaxDepth = 64;         // nesting of "children"
constexpr int kMaxIncludeDepth = 16;  // nesting of "include"

struct SceneError {
  std::string message;
};

// ---- JSON values (scene_values.cpp) ----
std::string Quote(std::string_view s);
// A short description of a JSON value for messages (never a full dump: a
// broken file may nest deeply).
std::string Describe(const json& j);
// Value conversions: false when the JSON value has the wrong kind.
bool ToDouble(const json& j, double& out);
bool ToFloat(const json& j, float& out);
bool ToInt(const json& j, int& out);
// "#rrggbb", "#rrggbbaa" (alpha last) or [r, g, b(, a)] in 0..1.
bool ToColor(const json& j, Color& out);
bool ToVec2(const json& j, Vec2& out);
bool ToVec3(const json& j, Vec3& out, float z);
bool ToString(const json& j, std::string& out);
template <class T, class F>
bool ToArray(const json& j, std::vector<T>& out, F conv) {
  if (!j.is_array()) return false;
  std::vector<T> v(j.size());
  for (size_t k = 0; k < j.size(); ++k)
    if (!conv(j[k], v[k])) return false;
  out = std::move(v);
  return true;
}

// ---- settings (scene_settings.cpp) ----
// Applies the settings of one component block through the component's
// Reflect(); keys in `reserved` are the loader's own. The first fault, or "".
std::string ApplySettings(Component& comp, const json& block, bool widgetBlock,
                          const std::string& where, const std::set<std::string>& reserved);

// ---- button actions (action_parser.cpp) ----
const char* KindName(ActionArg::Kind k);
const char* KindName(ComponentRegistry::ArgKind k);
bool ArgFits(ComponentRegistry::ArgKind want, ActionArg::Kind got);

// ---- one load ----
class Loader {
 public:
  Loader(Scene& scene, const ComponentRegistry& registry, const Resources* resources);

  // Parsing (scene_parse.cpp).
  void LoadFile(const std::string& file, const std::string& from, int depth);
  void LoadText(std::string_view text, const std::string& file, int depth);

  // Binding (scene_binding.cpp), then the new objects moved into the scene.
  void Bind();
  void Commit(SceneLoadResult& result);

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

  void LoadDoc(const json& d, const std::string& file, int depth);
  void Build(const json& j, GameObject& parent, const std::string& file,
             const std::string& parentPath, bool isTemplate, GameObject* templateTop, int depth,
             const char* list, size_t index);
  static void ReadRect(const json& r, GameObject& o, const std::string& where);
  void AddComponent(GameObject& o, std::unique_ptr<Component> c, const json& block,
                    bool widgetBlock, const std::string& where, GameObject* templateTop);

  // Every object a name may refer to: the scene as it stands plus what this
  // load adds, templates included, in tree order.
  void BuildIndex();
  std::string PathOf(const GameObject* o) const;
  std::string List(const std::vector<GameObject*>& objs) const;
  std::vector<GameObject*> PreferTemplate(std::vector<GameObject*> found,
                                          GameObject* templateTop) const;
  bool IsTemplatePart(const GameObject* o) const;
  // Objects a name (or a child path "A/B") names; inside the template first.
  std::vector<GameObject*> Lookup(const std::string& name, GameObject* templateTop) const;
  // Binds one reference; an empty result with `optional` leaves it unbound.
  std::string BindOne(const std::string& field, const std::string& name, bool mapped, bool optional,
                      GameObject* templateTop, ObjRef& r) const;
  // An optional reference left unbound: empty, and told of at its first use.
  ObjRef Unbound(const PendingComp& p, const char* field) const;
  class Binder;
  void BindRefs(const PendingComp& p);
  void ResolveActions(PendingButton& pb);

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

}  // namespace scene_load
