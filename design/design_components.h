#pragma once
class ComponentRegistry;
// Level rules, customer and ingredient making.
void RegisterDesignComponents(ComponentRegistry& registry);
