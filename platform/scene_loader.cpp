/*
 * Runs a scene load in a fixed order: parsing builds objects in two staging holders, Bind connects
 * names to objects, and Commit moves the result under the scene's roots. Both entry points give
 * Run a callback that reads either a file or a text. A fault while parsing or binding is thrown
 * past Commit and turned into the result's message.
 */
#include "platform/scene_loader.h"

#include <exception>

#include "platform/scene.h"
#include "platform/scene_loader_impl.h"

namespace scene_load {

Loader::Loader(Scene& scene, const ComponentRegistry& registry, const Resources* resources)
    : scene_(scene), registry_(registry), resources_(resources) {
  stageObjects_ = std::make_unique<GameObject>(scene, "(loading)");
  stageTemplates_ = std::make_unique<GameObject>(scene, "(loading templates)");
}

void Loader::Bind() {
  // Both loops look names up in the index, so it is built first, once parsing has created all the
  // objects.
  BuildIndex();
  for (auto& p : comps_) BindRefs(p);
  for (auto& b : buttons_) ResolveActions(b);
}

void Loader::Commit(SceneLoadResult& result) {
  // The pointers are gathered before any move, because SetParent changes the child lists walked
  // here.
  for (auto& ch : stageObjects_->Children()) result.objects.push_back(ch.get());
  for (auto& ch : stageTemplates_->Children()) result.templates.push_back(ch.get());
  for (GameObject* o : result.objects) o->SetParent(&scene_.Root(), false);
  for (GameObject* o : result.templates) o->SetParent(&scene_.TemplateRoot(), false);
  // Waking waits until both lists have been moved, so woken components find the new objects in
  // their final places.
  scene_.AwakeTree(scene_.Root());
}

}  // namespace scene_load

namespace {

using scene_load::Loader;
using scene_load::SceneError;

template <class F>
SceneLoadResult Run(Scene& scene, const ComponentRegistry& registry, const Resources* resources,
                    const std::string& file, F load) {
  SceneLoadResult result;
  try {
    Loader loader(scene, registry, resources);
    load(loader);
    loader.Bind();
    loader.Commit(result);
    result.ok = true;
  } catch (const SceneError& e) {
    result.error = e.message;
  } catch (const std::exception& e) {
    // Library faults on strange input still end as a message, never a crash.
    result.error = file + ": " + e.what();
  }
  if (!result.ok) {
    result.objects.clear();
    result.templates.clear();
  }
  return result;
}

}  // namespace

SceneLoadResult LoadSceneFile(Scene& scene, const ComponentRegistry& registry,
                              const Resources& resources, const std::string& file) {
  return Run(scene, registry, &resources, file, [&](Loader& l) { l.LoadFile(file, "", 0); });
}

SceneLoadResult LoadSceneText(Scene& scene, const ComponentRegistry& registry,
                              const Resources* resources, std::string_view text,
                              const std::string& fileName) {
  return Run(scene, registry, resources, fileName,
             [&](Loader& l) { l.LoadText(text, fileName, 0); });
}
