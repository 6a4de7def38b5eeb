#pragma once
// Components: every behaviour of the game is a component placed on a scene
// object. Fields are public settings/references, listed in Reflect(); operations
// are public methods, some registered as button actions.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/reflect.h"
#include "platform/sequence.h"

class GameObject;
class Scene;
struct Services;

class Component {
 public:
  virtual ~Component() = default;

  GameObject& Object() const { return *owner_; }
  Scene& GetScene() const;
  Services& Svc() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Lifecycle, called by the scene: Awake once when the component exists with its
  // references bound; OnEnable/OnDisable as it becomes (in)active; Start before its
  // first Update; Update and LateUpdate every frame; OnPostRender after drawing;
  // OnDestroy when its object is destroyed.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnPostRender() {}
  virtual void OnDestroy() {}
  // True for components whose LateUpdate must see every other component's
  // LateUpdate of the frame (drawing-only snaps): the scene runs them in a
  // second sweep.
  virtual bool LateUpdateLast() const { return false; }

  virtual void Reflect(Reflector&) {}
  virtual std::string_view TypeName() const = 0;

  // The identity of the component's own class (one per class, no RTTI walk):
  // lookups by type compare it.
  const void* TypeId() const { return typeId_; }
  // The per-frame calls the class overrides, so the scene's sweeps skip the
  // rest without calling them.
  enum Phase : uint8_t { kStart = 1, kUpdate = 2, kLateUpdate = 4, kPostRender = 8 };
  uint8_t Phases() const { return phases_; }

 protected:
  Component(const void* typeId, uint8_t phases) : typeId_(typeId), phases_(phases) {}
  Component(const Component&) = default;

 public:
  virtual std::unique_ptr<Component> Clone() const = 0;

  // Timed sequences owned by this component's object: they end when it is
  // destroyed. A name lets StopSequence find them, as "start and stop by name".
  SeqId StartSequence(Co co, std::string name = {});
  void StopSequence(std::string_view name);
  void StopAllSequences();

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  const void* typeId_ = nullptr;
  uint8_t phases_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
};

// CRTP helper: gives a component its type name, its type id, the phases it
// overrides and copy-based cloning. Each component class derives from it
// directly (`class X : public ComponentT<X>`, never from another component) and
// declares `static constexpr const char* kTypeName = "...";`.
template <class Derived>
class ComponentT : public Component {
 public:
  static const void* StaticTypeId() { return &kId; }

  ComponentT() : Component(&kId, PhaseMask()) {}
  ComponentT(const ComponentT&) = default;

  std::string_view TypeName() const override { return Derived::kTypeName; }
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }

 private:
  static constexpr char kId = 0;
  // A phase counts as overridden when the class declares its own function:
  // `&Derived::Update` then names Derived's member, not Component's.
  static constexpr uint8_t PhaseMask() {
    using Plain = void (Component::*)();
    uint8_t m = 0;
    if (!std::is_same_v<decltype(&Derived::Start), Plain>) m |= kStart;
    if (!std::is_same_v<decltype(&Derived::Update), Plain>) m |= kUpdate;
    if (!std::is_same_v<decltype(&Derived::LateUpdate), Plain>) m |= kLateUpdate;
    if (!std::is_same_v<decltype(&Derived::OnPostRender), Plain>) m |= kPostRender;
    return m;
  }
};
