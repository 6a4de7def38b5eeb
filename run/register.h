#pragma once
// Registers every game component type and button action with the engine.
class ComponentRegistry;
void RegisterGameComponents(ComponentRegistry& reg);
