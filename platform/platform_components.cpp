/*
 * Hands component types to the caller's registry by template argument alone, so registering
 * another one through here takes its header and an Add line.
 */
#include "platform/platform_components.h"

#include "platform/component_registry.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/scroll_view.h"
#include "platform/widgets.h"

void RegisterPlatformComponents(ComponentRegistry& registry) {
  registry.Add<Image>();
  registry.Add<Text>();
  registry.Add<Button>();
  registry.Add<Shadow>();
  registry.Add<CanvasScaler>();
  registry.Add<GridLayout>();
  registry.Add<EventSystem>();
  registry.Add<ParticleEmitter>();
  registry.Add<Body2D>();
  registry.Add<ScrollView>();
}
