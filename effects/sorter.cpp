/*
 * Picks the leading customers by repeated knockout passes and, independently, starts the glow on
 * those with top hit points. Both skip null entries in their input.
 */
#include "effects/sorter.h"

#include <algorithm>
#include <climits>
#include <string>

#include "design/lv_design_controller.h"
#include "design/stat_customer.h"
#include "platform/game_object.h"
#include "platform/services.h"

std::vector<GameObject*> Sorter::LoserSort(const std::vector<GameObject*>& Customers) {
  auto rank = [&](GameObject* o) {
    auto* s = o->Get<StatCustomer>();
    return LvDesignController::GetRarerityInt(s ? s->Rarerity : std::string(), Svc().log);
  };
  auto pointColor = [](GameObject* o) {
    auto* s = o->Get<StatCustomer>();
    return s ? s->PointColor : 0.f;
  };
  std::vector<GameObject*> work;
  for (GameObject* o : Customers)
    if (o) work.push_back(o);
  size_t places = std::min<size_t>(work.size(), kPlaces);
  std::vector<GameObject*> result;
  // Each pass removes one champion and carries the losers over in next; places never exceeds the
  // starting size, so work[0] exists.
  for (size_t i = 0; i < places; ++i) {
    GameObject* champion = work[0];
    std::vector<GameObject*> next;
    for (size_t j = 1; j < work.size(); ++j) {
      GameObject* c = work[j];
      int rc = rank(c), rh = rank(champion);
      // With equal ranks and colour rates 0.2 then 0.2, the later customer takes over; with 0.2
      // then 0.3 the champion stays.
      if (rc > rh || (rc == rh && pointColor(c) == pointColor(champion))) {
        next.push_back(champion);
        champion = c;
      } else {
        next.push_back(c);
      }
    }
    champion->Tag = "Top" + std::to_string(i);
    result.push_back(champion);
    work = std::move(next);
  }
  return result;
}

void Sorter::GlowSort(const std::vector<GameObject*>& Customers) {
  int top = INT_MIN;
  for (GameObject* o : Customers)
    if (auto* s = o ? o->Get<StatCustomer>() : nullptr) top = std::max(top, s->Hp);
  // A second pass is needed because the maximum is known only now; ties all glow.
  for (GameObject* o : Customers)
    if (auto* s = o ? o->Get<StatCustomer>() : nullptr)
      if (s->Hp == top) s->Glow();
}
