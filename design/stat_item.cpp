#include "design/stat_item.h"

void StatItem::Reflect(Reflector& r) {
  r.Field("Name", Name);
  r.Field("Image", Image);
  r.Field("Power", Power);
  r.Field("Col", Col);
  r.Field("UpSus", UpSus);
  r.Field("SaveSus", SaveSus);
  r.Field("HumanName", HumanName);
  r.Field("HumanId", HumanId);
  r.Ref("PowerText", PowerText);
}
