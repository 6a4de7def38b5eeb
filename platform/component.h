#pragma once
// Components: every behaviour of the game is a component placed on a scene
// object. Fields are public settings/references, listed in Reflect(); operations
// are public methods, some registered as button actions.
#include <memory>
#include <string>
#include <string_view>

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
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
};

// CRTP helper: gives a component its type name and copy-based cloning.
// Each component declares `static constexpr const char* kTypeName = "...";`.
template <class Derived>
class ComponentT : public Component {
 public:
  std::string_view TypeName() const override { return Derived::kTypeName; }
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};
