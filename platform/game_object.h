#pragma once
// A scene object: name, tag, active flag, a rect transform (centre pivot, canvas
// units, y up, origin at the canvas centre) and its components and children.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

class Scene;

struct RectTransform {
  Vec3 LocalPosition;
  Vec2 Size{100, 100};
  Vec3 LocalScale{1, 1, 1};
  // Where the position sits inside the rect: (0.5, 0.5) is the centre (the
  // default); bars that grow from their left end use (0, 0.5).
  Vec2 Pivot{0.5f, 0.5f};
};

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string Name;
  std::string Tag = "Untagged";
  RectTransform Rect;

  Scene& GetScene() const { return *scene_; }
  ObjectHandle Handle() const { return handle_; }
  bool IsAlive() const { return alive_; }

  // Active flags: an object is active in the hierarchy when it and all its
  // ancestors are active. Changing it delivers OnEnable/OnDisable.
  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  // The phases (Component::Phase) any of its components overrides.
  uint8_t Phases() const { return phases_; }
  void SetActive(bool on);

  // Tree.
  GameObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
  void SetParent(GameObject* parent, bool keepWorldPosition = true);
  // The names from just below the top of its tree down to it
  // ("Game/Hand/Button4Items1/Mask"): the place messages name.
  std::string Path() const;
  // Child by path of names ("Mask/AllColor"); the first match at each level.
  GameObject* Find(std::string_view path) const;
  bool IsDescendantOf(const GameObject& ancestor) const;

  // Transform helpers. World position includes the parents' scales.
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 p);
  Vec3 WorldScale() const;
  // The drawn rectangle in canvas units (centre, size x scale).
  Bounds WorldRect() const;

  // Components.
  // The first component of that class (or, for a base class, derived from it).
  template <class T>
  T* Get() const {
    if constexpr (std::is_base_of_v<ComponentT<T>, T>) {
      const void* id = ComponentT<T>::StaticTypeId();
      for (auto& c : components_)
        if (c->TypeId() == id) return static_cast<T*>(c.get());
    } else {
      for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AddComponent(std::move(c));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> c);
  Component* GetByType(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Scene;
  void PropagateActive(bool wasActive);
  bool ActiveChain() const;
  Scene* scene_;
  ObjectHandle handle_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool alive_ = true;
  uint8_t phases_ = 0;
  // ActiveInHierarchy as of the scene's activity version `activeSeen_`.
  mutable bool activeCached_ = false;
  mutable uint64_t activeSeen_ = 0;
};

template <class T>
T* ObjRef::As() const {
  GameObject* o = Get();
  return o ? o->Get<T>() : nullptr;
}
