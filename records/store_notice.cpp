/*
 * Polls the store for a notice at each Update, puts its text in the label and the log, and shows
 * the panel until Seconds have counted down.
 */
#include "records/store_notice.h"

#include "platform/component_registry.h"
#include "platform/game_object.h"
#include "platform/reflect.h"
#include "platform/services.h"
#include "platform/widgets.h"

void StoreNotice::Update() {
  Services& svc = Svc();
  std::string notice = svc.store.TakeNotice();
  if (!notice.empty()) {
    if (auto* t = Label.As<Text>()) t->Value = notice;
    svc.log.Write("on screen: " + notice);
    // A notice arriving while another is up replaces it and restarts the full time.
    Left = Seconds;
    if (Panel) Panel->SetActive(true);
    return;
  }
  if (Left <= 0) return;
  Left -= svc.clock.DeltaTime;
  if (Left <= 0 && Panel) Panel->SetActive(false);
}

void StoreNotice::Reflect(Reflector& r) {
  REFLECT(r, Panel);
  REFLECT(r, Label);
  REFLECT(r, Seconds);
}

void RegisterStoreNotice(ComponentRegistry& reg) { reg.Add<StoreNotice>(); }
