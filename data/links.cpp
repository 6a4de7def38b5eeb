/*
 * Passes the column indices to a Reflector one by one, each under its member name, so every
 * component that carries them lists them alike. An index added to the struct shows up only once it
 * gets a Field call here.
 */
#include "data/links.h"

void ReflectCustomerColumns(Reflector& r, CustomerColumns& c) {
  r.Field("LowId", c.LowId);
  r.Field("LowName", c.LowName);
  r.Field("LowImage", c.LowImage);
  r.Field("LowPopLv", c.LowPopLv);
  r.Field("LowDisLv", c.LowDisLv);
  r.Field("LowRare", c.LowRare);
  r.Field("LowHp", c.LowHp);
  r.Field("LowCoreColor", c.LowCoreColor);
  r.Field("LowSaveSus", c.LowSaveSus);
  r.Field("LowDropG", c.LowDropG);
  r.Field("LowDropName", c.LowDropName);
  r.Field("LowDropImage", c.LowDropImage);
  r.Field("LowDropPower", c.LowDropPower);
  r.Field("LowDropSus", c.LowDropSus);
  r.Field("LowMeatName", c.LowMeatName);
  r.Field("LowMeatImage", c.LowMeatImage);
  r.Field("LowMeatPower", c.LowMeatPower);
  r.Field("LowMeatSus", c.LowMeatSus);
  r.Field("LowText", c.LowText);
}
