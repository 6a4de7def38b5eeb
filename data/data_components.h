#pragma once
class ComponentRegistry;
// The game data components: tables, run state, colour conversions.
void RegisterDataComponents(ComponentRegistry& registry);
