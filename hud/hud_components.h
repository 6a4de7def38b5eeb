#pragma once
// Registers the status display (counters and ingredient panels) and its button
// actions so scene files can name them.
class ComponentRegistry;

void RegisterHudComponents(ComponentRegistry& registry);
