/*
 * Fills the registry it is given with eight component types and two button actions, and keeps no
 * state of its own.
 */
#include "effects/effects_components.h"

#include "effects/blink_child.h"
#include "effects/blinker.h"
#include "effects/floater.h"
#include "effects/glower.h"
#include "effects/glower2.h"
#include "effects/pixel_base.h"
#include "effects/pointer.h"
#include "effects/select_button.h"
#include "effects/sorter.h"
#include "platform/component_registry.h"

void RegisterEffectsComponents(ComponentRegistry& registry) {
  // One line per component; actions follow their component.
  registry.Add<PixelBase>();
  registry.Add<Pointer>();
  registry.Add<Glower>();
  registry.Add<Glower2>();
  registry.Add<Sorter>();
  registry.Add<Blinker>();
  registry.Add<BlinkChild>();
  registry.Add<Floater>();
  // The quoted name is separate from the method pointer, so renaming the method leaves the
  // registered action name as it was.
  registry.Action<SelectButton>("SendTag", &SelectButton::SendTag);
  registry.Action<SelectButton>("UnSelect", &SelectButton::UnSelect);
}
