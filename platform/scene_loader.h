#pragma once
// Scene files: JSON (comments allowed) listing objects with their widgets,
// components and children, templates, and other files to include. Loading is
// all or nothing: on a fault the scene is left exactly as it was, and the
// message names the file, the object path and the offending name.
#include <string>
#include <string_view>
#include <vector>

#include "platform/action.h"

class ComponentRegistry;
class GameObject;
class Resources;
class Scene;

struct SceneLoadResult {
  bool ok = false;
  std::string error;
  std::vector<GameObject*> objects;    // new top-level objects, now under the root
  std::vector<GameObject*> templates;  // new templates, under the template root
};

// Loads `file` (a path under the resources root, e.g. "scene/main.json") with
// its includes. Includes are relative to the including file's folder. On
// success references and button actions are bound and the new objects awoken.
SceneLoadResult LoadSceneFile(Scene& scene, const ComponentRegistry& registry,
                              const Resources& resources, const std::string& file);
// The same from text in memory; `fileName` is used in messages and as the base
// of includes, which are read through `resources` (none allowed when null).
SceneLoadResult LoadSceneText(Scene& scene, const ComponentRegistry& registry,
                              const Resources* resources, std::string_view text,
                              const std::string& fileName);

// Parses button action text: "Type.Method", "Type.Method(3)", "Type.Method(\"a\")",
// "Type.Method(self.tag)", several separated by ";". Targets stay unresolved.
bool ParseActions(std::string_view text, std::vector<Action>& out, std::string* error);
