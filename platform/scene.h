#pragma once
// The scene: a tree of GameObjects under one root, plus templates kept outside
// the tree (cloned at run time). Lookup by name, by child path and by tag (in
// tree order, active objects only for tags); destroy at once.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/game_object.h"

struct Services;

class Scene {
 public:
  explicit Scene(Services& services);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Services& Svc() const { return *services_; }
  GameObject& Root() { return *root_; }
  // Detached, inactive holder of the templates (never drawn, never found by tag).
  GameObject& TemplateRoot() { return *templates_; }

  GameObject& Create(std::string name, GameObject* parent = nullptr);
  // Clones a template or any object with its subtree and components. References
  // inside the copied subtree are remapped to the copies. The clone is put under
  // `parent` (the root when null), at `worldPosition` when given.
  GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr,
                          std::optional<Vec3> worldPosition = std::nullopt);
  // Destroys at once: the object and its subtree leave the tree now (a search
  // right after finds nothing), their sequences and tweens stop, handles to them
  // read as empty. Memory is released at the end of the frame.
  void Destroy(GameObject* obj);

  GameObject* Resolve(ObjectHandle h) const;
  // A detached object that stands in for a destroyed or missing reference.
  GameObject& Inert() { return *inert_; }
  // A reference the loader leaves unbound ("Type.Field" of the object at
  // `objectPath`): it reads as empty; used through ->, it gives StandIn.
  ObjRef UnboundRef(std::string objectPath, std::string field);
  // The inert object for an unbound reference; the first time for each
  // reference, one log line names the object and the field.
  GameObject& StandIn(uint32_t note);

  // First object (tree order, inactive ones included) with that name; a path
  // "A/B/C" names a chain of children starting from any object named A.
  GameObject* Find(std::string_view nameOrPath) const;
  std::vector<GameObject*> FindAll(std::string_view name) const;
  GameObject* Template(std::string_view name) const;
  // Tags: active objects in tree order.
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  // The first component of that class in tree order (inactive objects included).
  // Lookups by class are remembered until the tree or its components change.
  template <class T>
  T* FindComponent() const {
    if constexpr (std::is_base_of_v<ComponentT<T>, T>) {
      return static_cast<T*>(FindComponentById(ComponentT<T>::StaticTypeId()));
    } else {
      T* found = nullptr;
      FirstInTree([&](GameObject& o) { return (found = o.Get<T>()) != nullptr; });
      return found;
    }
  }

  // The objects that were active at the last change of any active flag, parent
  // or object, in tree order (parents before children); read it before changing
  // the tree.
  const std::vector<ObjectHandle>& ActiveObjects() const;

  // Walks the tree in draw order (parents before children).
  void Visit(const std::function<void(GameObject&)>& fn, bool activeOnly = true) const;
  void VisitAll(const std::function<void(GameObject&)>& fn) const { Visit(fn, false); }

  // Component lifecycle for everything in the tree: Awake for components not yet
  // awoken, OnEnable for active ones. Called by the loader once references are bound.
  void AwakeTree(GameObject& top);

  // One frame of component updates (Start, Update, LateUpdate), then frees
  // objects destroyed during the frame. The Game drives sequences, tweens and
  // physics around it.
  // Start for every active, enabled component that has not started yet.
  void StartComponents();
  void UpdateComponents();
  void LateUpdateComponents();
  void PostRender();
  void FlushDestroyed();

  // Engine internals.
  ObjectHandle Register(GameObject* obj);
  void Unregister(GameObject* obj);
  // Bumped whenever an object is made, destroyed, moved in the tree or gets a
  // component (TreeVersion), or any active flag, parent or life changes
  // (ActiveVersion); caches compare them.
  uint64_t TreeVersion() const { return treeVersion_; }
  uint64_t ActiveVersion() const { return activeVersion_; }
  void TreeChanged() {
    ++treeVersion_;
    ++activeVersion_;
  }
  void ActiveChanged() { ++activeVersion_; }

 private:
  struct Slot {
    GameObject* obj = nullptr;
    uint32_t generation = 1;
  };
  // Active objects in tree order; with `phases`, only those with a component
  // that overrides one of them.
  void CollectActive(std::vector<ObjectHandle>& out, uint8_t phases = 0) const;
  // Pre-order walk of the live tree (root excluded) until `fn` returns true.
  // With `activeOnly`, inactive objects and their subtrees are skipped.
  template <class Fn>
  void FirstInTree(Fn&& fn, bool activeOnly = false) const {
    std::vector<GameObject*> stack{root_.get()};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (!o->alive_ || (activeOnly && !o->active_)) continue;
      if (o != root_.get() && fn(*o)) return;
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
        stack.push_back(it->get());
    }
  }
  Component* FindComponentById(const void* typeId) const;
  // The lifecycle sweeps: one routine walks the objects, Call does one
  // component's step of the phase.
  enum class Phase : uint8_t { Start, Update, LateUpdate, LateUpdateLast, PostRender };
  void Sweep(const std::vector<ObjectHandle>& objs, Phase phase);
  bool Call(Phase phase, Component& c, ObjectHandle h, GameObject& o);
  Services* services_;
  uint64_t treeVersion_ = 1, activeVersion_ = 1;
  mutable uint64_t foundVersion_ = 0;
  mutable std::vector<std::pair<const void*, Component*>> found_;
  mutable std::vector<GameObject*> searchStack_;
  mutable std::vector<ObjectHandle> activeScratch_;
  std::vector<ObjectHandle> startList_, updateList_, lateList_, postList_;
  struct ActiveList {
    uint64_t version = 0;
    std::vector<ObjectHandle> handles;
  };
  mutable ActiveList activeLists_[4];  // all, LateUpdate, OnPostRender, other
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::unique_ptr<GameObject> root_;
  std::unique_ptr<GameObject> templates_;
  std::unique_ptr<GameObject> inert_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  struct UnboundNote {
    std::string object, field;
    bool told = false;
  };
  std::vector<UnboundNote> unbound_;
};
