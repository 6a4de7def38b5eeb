#pragma once
// Chooses and orders the satisfied customers of a round.
#include <vector>

#include "platform/component.h"

class GameObject;

class Sorter : public ComponentT<Sorter> {
 public:
  static constexpr const char* kTypeName = "Sorter";
  static constexpr int kPlaces = 4;

  // At most four customers, rarest first, tagged "Top0".."Top3". Among equal
  // rarity the earlier one wins, except that of two with the very same colour
  // rate the later one does.
  std::vector<GameObject*> LoserSort(const std::vector<GameObject*>& Customers);
  // Makes the customers with the highest hit points pulse.
  void GlowSort(const std::vector<GameObject*>& Customers);
};
