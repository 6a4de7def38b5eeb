/*
 * Hands the ingredient record's fields, including the power label link, to the reflector.
 */
#include "design/stat_item.h"

void StatItem::Reflect(Reflector& r) {
  REFLECT(r, Name);
  REFLECT(r, Image);
  REFLECT(r, Power);
  REFLECT(r, Col);
  REFLECT(r, UpSus);
  REFLECT(r, SaveSus);
  REFLECT(r, HumanName);
  REFLECT(r, HumanId);
  REFLECT(r, PowerText);
}
