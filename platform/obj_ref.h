#pragma once
// A reference field of a component: a scene object bound by name when the scene
// loads (or set by code). Resolves through the scene, so a destroyed object reads
// as empty rather than as a dangling pointer.
#include <cstdint>

#include "platform/handle.h"

class GameObject;
class Scene;

class ObjRef {
 public:
  ObjRef() = default;
  ObjRef(GameObject* o);  // NOLINT: implicit on purpose, refs are set from objects
  GameObject* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  // A destroyed object gives its scene's inert detached object, quietly: a
  // piece gone from the screen cannot crash the game. A reference the scene
  // loader left unbound (an optional one naming no object, or null) gives the
  // inert object too, but its first use writes one line to the game's log
  // naming the component's object and the field: check such a reference
  // (if (ref), As<T>()) before using it. A reference never given to any scene
  // (made in code and never set) gives null.
  GameObject* operator->() const;
  GameObject& operator*() const { return *operator->(); }
  template <class T>
  T* As() const;
  ObjectHandle Handle() const { return handle_; }
  Scene* GetScene() const { return scene_; }
  friend bool operator==(const ObjRef& a, const ObjRef& b) { return a.Get() == b.Get(); }

 private:
  friend class Scene;
  ObjRef(Scene* scene, uint32_t unbound) : scene_(scene), unbound_(unbound) {}
  Scene* scene_ = nullptr;
  ObjectHandle handle_;
  uint32_t unbound_ = 0;  // the scene's note for a reference left unbound, plus one
};
