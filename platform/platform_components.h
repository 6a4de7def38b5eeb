#pragma once
// Registers the engine's own component types (widgets, particles, bodies) so
// that scene files can also name them in "components" entries.
class ComponentRegistry;

void RegisterPlatformComponents(ComponentRegistry& registry);
