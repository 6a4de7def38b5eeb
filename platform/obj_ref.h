#pragma once
// A reference field of a component: a scene object bound by name when the scene
// loads (or set by code). Resolves through the scene, so a destroyed object reads
// as empty rather than as a dangling pointer.
#include "platform/handle.h"

class GameObject;
class Scene;

class ObjRef {
 public:
  ObjRef() = default;
  ObjRef(GameObject* o);  // NOLINT: implicit on purpose, refs are set from objects
  GameObject* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  // A destroyed or missing object of a scene gives that scene's inert detached
  // object, so a piece gone from the screen cannot crash the game. A reference
  // never bound to any scene gives null: check it (if (ref), As<T>()) where a
  // reference may be left unbound (optional references).
  GameObject* operator->() const;
  GameObject& operator*() const { return *operator->(); }
  template <class T>
  T* As() const;
  ObjectHandle Handle() const { return handle_; }
  Scene* GetScene() const { return scene_; }
  friend bool operator==(const ObjRef& a, const ObjRef& b) { return a.Get() == b.Get(); }

 private:
  Scene* scene_ = nullptr;
  ObjectHandle handle_;
};
