#pragma once
// Registers the presentation effects (glows, blinkers, pixel grid, point
// filtering...) so scene files can name them.
class ComponentRegistry;

void RegisterEffectsComponents(ComponentRegistry& registry);
