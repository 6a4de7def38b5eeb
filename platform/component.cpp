/*
 * Links a component to the scene, services and timed sequences reached through its owning object,
 * and switches it on and off, with enabledCalled_ keeping OnEnable and OnDisable in pairs.
 */
#include "platform/component.h"

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/services.h"

Scene& Component::GetScene() const { return owner_->GetScene(); }
Services& Component::Svc() const { return owner_->GetScene().Svc(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->IsAlive() && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Until Awake, or under an inactive object, only the flag is stored; GameObject::PropagateActive
  // reads it at later activity changes.
  if (!awoken_ || !owner_ || !owner_->ActiveInHierarchy()) return;
  if (on && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

SeqId Component::StartSequence(Co co, std::string name) {
  return Svc().seq.Start(std::move(co), owner_->Handle(), std::move(name));
}

void Component::StopSequence(std::string_view name) {
  Svc().seq.StopByName(owner_->Handle(), name);
}

void Component::StopAllSequences() { Svc().seq.StopOwner(owner_->Handle()); }
