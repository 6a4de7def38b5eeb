#pragma once
// The store's notices on screen: when the store cannot keep what the player
// does (a read-only file, a full disk, a write that failed), a short line
// shows over whatever screen is up for a few seconds, once per notice.
#include "platform/component.h"
#include "platform/obj_ref.h"

class ComponentRegistry;

class StoreNotice : public ComponentT<StoreNotice> {
 public:
  static constexpr const char* kTypeName = "StoreNotice";
  ObjRef Panel;  // shown while a notice is up
  ObjRef Label;  // its text
  float Seconds = 5;
  float Left = 0;  // time the current notice stays

  void Update() override;
  void Reflect(Reflector& r) override;
};

void RegisterStoreNotice(ComponentRegistry& reg);
