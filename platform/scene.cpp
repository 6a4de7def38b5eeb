/*
 * Owns a tree of objects and drives the life of their components. Outside code can hold an
 * ObjectHandle, a slot index plus a generation, which resolves to null once its object is
 * destroyed. Create and Instantiate add objects, AwakeTree wakes and enables components, and the
 * frame methods sweep Start, Update, LateUpdate and OnPostRender over handle lists taken
 * beforehand. Destroy detaches a subtree into graveyard_, where its memory lasts until
 * FlushDestroyed. Cached lists and class lookups compare version counters, so a change to the tree
 * or to an active flag must be followed by TreeChanged or ActiveChanged.
 */
#include "platform/scene.h"

#include <map>

#include "platform/services.h"

namespace {
std::string QuoteName(const std::string& s) { return "\"" + s + "\""; }
}  // namespace

Scene::Scene(Services& services) : services_(&services) {
  root_ = std::make_unique<GameObject>(*this, "Root");
  // Kept apart from root_, so walks that begin there, such as Find and Visit, never meet a
  // template.
  templates_ = std::make_unique<GameObject>(*this, "Templates");
  templates_->active_ = false;
  inert_ = std::make_unique<GameObject>(*this, "(missing)");
  inert_->active_ = false;
  services.tweens.SetScene(this);
}

Scene::~Scene() {
  // Sequences and tweens may point at objects of this scene: end them first.
  services_->seq.StopAll();
  services_->tweens.ClearAll();
  // Gathers the whole tree before the first OnDestroy, parents ahead of children, so the callbacks
  // run while every object still exists.
  auto destroyAll = [](GameObject& top) {
    std::vector<GameObject*> stack{&top};
    std::vector<GameObject*> order;
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      order.push_back(o);
      for (auto& c : o->Children()) stack.push_back(c.get());
    }
    for (GameObject* o : order)
      for (auto& c : o->Components()) c->OnDestroy();
  };
  destroyAll(*root_);
  destroyAll(*templates_);
  graveyard_.clear();
  root_.reset();
  templates_.reset();
  inert_.reset();
  // Cleared last, so the tweens keep their scene pointer while the objects are being freed.
  services_->tweens.SetScene(nullptr);
}

// Reuses the most recently freed slot before growing slots_. Unregister has already raised that
// slot's generation: if a destroyed object had {3, 1}, the next one there gets {3, 2} and the old
// handle stays dead.
ObjectHandle Scene::Register(GameObject* obj) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].obj = obj;
  return {index, slots_[index].generation};
}

void Scene::Unregister(GameObject* obj) {
  ObjectHandle h = obj->Handle();
  if (h.index >= slots_.size()) return;
  Slot& s = slots_[h.index];
  // A slot already released, or since given to another object, is left alone. Without this a
  // repeated call would put the index on free_ twice and two objects would share a slot.
  if (s.obj != obj || s.generation != h.generation) return;
  s.obj = nullptr;
  ++s.generation;
  free_.push_back(h.index);
}

GameObject* Scene::Resolve(ObjectHandle h) const {
  if (h.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[h.index];
  if (s.generation != h.generation || !s.obj || !s.obj->alive_) return nullptr;
  return s.obj;
}

ObjRef Scene::UnboundRef(std::string objectPath, std::string field) {
  unbound_.push_back({std::move(objectPath), std::move(field)});
  // The size after the push makes note numbers start at 1; StandIn reads entry note - 1 and takes
  // 0 to mean no note.
  return ObjRef(this, static_cast<uint32_t>(unbound_.size()));
}

GameObject& Scene::StandIn(uint32_t note) {
  if (note > 0 && note <= unbound_.size()) {
    UnboundNote& n = unbound_[note - 1];
    if (!n.told) {
      n.told = true;
      services_->log.Write("scene: object " + QuoteName(n.object) + " uses reference " +
                           QuoteName(n.field) + ", which names no object; the use does nothing");
    }
  }
  // The same object is returned for every bad reference, whether or not a line was logged.
  return *inert_;
}

GameObject& Scene::Create(std::string name, GameObject* parent) {
  if (!parent) parent = root_.get();
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  obj->parent_ = parent;
  // Taken before the move: the object stays where it is on the heap while its unique_ptr goes into
  // children_.
  GameObject& ref = *obj;
  parent->children_.push_back(std::move(obj));
  TreeChanged();
  return ref;
}

namespace {
// Rewrites references that point into the copied subtree so they point at the
// copies; references to anything else are kept.
class RemapReflector : public NullReflector {
 public:
  explicit RemapReflector(const std::map<GameObject*, GameObject*>& m) : map_(m) {}
  void Ref(const char*, ObjRef& r) override {
    auto it = map_.find(r.Get());
    if (it != map_.end()) r = ObjRef(it->second);
  }
  void Refs(const char* n, std::vector<ObjRef>& rs) override {
    for (auto& r : rs) Ref(n, r);
  }

 private:
  const std::map<GameObject*, GameObject*>& map_;
};

// Fills dst from src and records each original with its copy in map, for the remapping that
// follows. The name and active flag of dst are set by the caller: by the recursion for children,
// by Instantiate for the top.
void CopyTree(Scene& scene, const GameObject& src, GameObject& dst,
              std::map<GameObject*, GameObject*>& map) {
  // The const is dropped only to fit the key type; the source is not changed through it.
  map[const_cast<GameObject*>(&src)] = &dst;
  dst.Tag = src.Tag;
  dst.Rect = src.Rect;
  for (auto& c : src.Components()) dst.AddComponent(c->Clone());
  for (auto& ch : src.Children()) {
    if (!ch->IsAlive()) continue;
    GameObject& copy = scene.Create(ch->Name, &dst);
    copy.SetActive(ch->ActiveSelf());
    CopyTree(scene, *ch, copy, map);
  }
}
}  // namespace

// Attaches an inactive copy, fills it, remaps references, places it, restores the active flag and
// then wakes it. The parent must be neither the original nor inside it, because the copy is
// already attached when CopyTree walks the original's children.
GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent,
                               std::optional<Vec3> worldPosition) {
  if (!parent) parent = root_.get();
  // Build inactive so nothing is enabled before references are remapped.
  auto obj = std::make_unique<GameObject>(*this, original.Name);
  obj->active_ = false;
  obj->parent_ = parent;
  GameObject& copy = *obj;
  parent->children_.push_back(std::move(obj));
  TreeChanged();
  std::map<GameObject*, GameObject*> map;
  CopyTree(*this, original, copy, map);
  RemapReflector remap(map);
  // A second walk is needed because a component may refer to an object copied later than itself;
  // map is complete only once CopyTree has returned.
  std::vector<GameObject*> stack{&copy};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->Components()) {
      // Reset so that AwakeTree treats the clone as new, even if the flags came over from an
      // original already running.
      c->awoken_ = false;
      c->started_ = false;
      c->enabledCalled_ = false;
      c->Reflect(remap);
    }
    for (auto& ch : o->Children()) stack.push_back(ch.get());
  }
  // Placed after the parent is set and before Awake, so Awake already sees the final position.
  if (worldPosition) copy.SetWorldPosition(*worldPosition);
  // Written straight to the field, so ActiveChanged must follow; otherwise a list cached while the
  // copy was inactive could still be used and would leave it out.
  copy.active_ = original.ActiveSelf();
  ActiveChanged();
  AwakeTree(copy);
  return copy;
}

void Scene::AwakeTree(GameObject& top) {
  // Awake everything first (references are ready), then enable the active ones.
  std::vector<GameObject*> order;
  // Children are pushed in reverse so that the first is popped first: for A with children B and C
  // the order is A, B, C.
  std::vector<GameObject*> stack{&top};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      stack.push_back(it->get());
  }
  // Indexed because Awake may add components, which would invalidate iterators; added ones are
  // reached in the same loop. If an Awake destroys objects in this list, their pointers stay
  // readable until FlushDestroyed and alive_ skips them.
  for (GameObject* o : order)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->awoken_ && o->alive_) {
        // Set before the call, so a nested AwakeTree started by this Awake doesn't wake the
        // component again.
        c->awoken_ = true;
        c->Awake();
      }
    }
  for (GameObject* o : order) {
    if (!o->alive_ || !o->ActiveInHierarchy()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      // enabledCalled_ pairs the two callbacks: Destroy calls OnDisable only where this flag is
      // set.
      if (c->awoken_ && c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
      }
    }
  }
}

// Null, an object already destroyed and the scene's own three tops are ignored.
void Scene::Destroy(GameObject* obj) {
  if (!obj || !obj->alive_ || obj == root_.get() || obj == templates_.get() || obj == inert_.get())
    return;
  // Read before any callback runs, since an OnDisable may itself change active flags.
  bool wasActive = obj->ActiveInHierarchy();
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{obj};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    for (auto& ch : o->children_) stack.push_back(ch.get());
  }
  // Three passes in this order: OnDisable for all, then OnDestroy with sequences and tweens
  // stopped, then the handles die. Callbacks in the first two can therefore still resolve handles
  // to any object of the subtree.
  for (GameObject* o : order) {
    for (auto& c : o->components_) {
      if (wasActive && c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
  }
  for (GameObject* o : order) {
    // A component that never had its Awake gets no OnDestroy either.
    for (auto& c : o->components_)
      if (c->awoken_) c->OnDestroy();
    services_->seq.StopOwner(o->handle_);
    services_->tweens.StopObject(o->handle_);
  }
  for (GameObject* o : order) {
    o->alive_ = false;
    Unregister(o);
  }
  // Needed besides the call after detaching, which an object without a parent never reaches.
  TreeChanged();
  // Detach now; free at the end of the frame (the caller may be running inside
  // one of the destroyed components).
  if (GameObject* p = obj->parent_) {
    auto& sib = p->children_;
    for (auto it = sib.begin(); it != sib.end(); ++it)
      if (it->get() == obj) {
        // Moved out before the erase, which would otherwise free the object at once. Only the top
        // is detached; its descendants go along inside it.
        graveyard_.push_back(std::move(*it));
        sib.erase(it);
        break;
      }
    TreeChanged();
  }
}

// Call it only when no component method is running, as this frees the objects such a method may
// belong to. Raw pointers to destroyed objects end here.
void Scene::FlushDestroyed() { graveyard_.clear(); }

void Scene::Visit(const std::function<void(GameObject&)>& fn, bool activeOnly) const {
  std::vector<GameObject*> stack{root_.get()};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->alive_) continue;
    if (activeOnly && !o->active_) continue;
    // Children are read after fn returns, so those it adds to o are visited too. If fn destroys o,
    // its children are still pushed but fail the alive_ test.
    if (o != root_.get()) fn(*o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      stack.push_back(it->get());
  }
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  // Without a slash the count is npos, and substr takes the whole name.
  std::string_view head = nameOrPath.substr(0, slash);
  GameObject* found = nullptr;
  // A head that matches without the rest of the path doesn't end the search: with two objects A,
  // of which only the second holds B, "A/B" finds that B.
  FirstInTree([&](GameObject& o) {
    if (o.Name != head) return false;
    if (slash == std::string_view::npos) {
      found = &o;
    } else if (GameObject* c = o.Find(nameOrPath.substr(slash + 1))) {
      found = c;
    }
    return found != nullptr;
  });
  return found;
}

std::vector<GameObject*> Scene::FindAll(std::string_view name) const {
  std::vector<GameObject*> out;
  Visit(
      [&](GameObject& o) {
        if (o.Name == name) out.push_back(&o);
      },
      false);
  return out;
}

// Looks only at direct children of the templates holder; an object deeper inside a template is not
// found by its name here.
GameObject* Scene::Template(std::string_view name) const {
  for (auto& t : templates_->children_)
    if (t->alive_ && t->Name == name) return t.get();
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  // This groups as found = (o.Tag == tag ? &o : nullptr), so a mismatch sets found back to null
  // and the walk goes on.
  FirstInTree([&](GameObject& o) { return (found = o.Tag == tag ? &o : nullptr) != nullptr; },
              true);
  return found;
}

// The returned list is one shared buffer that the next call refills, so copy it if it must outlast
// that call.
const std::vector<ObjectHandle>& Scene::ActiveObjects() const {
  CollectActive(activeScratch_);
  return activeScratch_;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  Visit([&](GameObject& o) {
    if (o.Tag == tag) out.push_back(&o);
  });
  return out;
}

void Scene::CollectActive(std::vector<ObjectHandle>& out, uint8_t phases) const {
  // The same flags, parents and tree give the same list: it is remembered.
  ActiveList& cached = phases == 0                        ? activeLists_[0]
                       : phases == Component::kLateUpdate ? activeLists_[1]
                       : phases == Component::kPostRender ? activeLists_[2]
                                                          : activeLists_[3];
  // The fourth entry serves every other mask, and the version alone can't tell which mask filled
  // it, so it is rebuilt each time.
  if (&cached != &activeLists_[3] && cached.version == activeVersion_) {
    out.assign(cached.handles.begin(), cached.handles.end());
    return;
  }
  out.clear();
  // One stack is kept between calls to save allocations. That works because this walk runs no
  // callback that could enter it again.
  std::vector<GameObject*>& stack = searchStack_;
  stack.assign(1, root_.get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Skipping an inactive object drops its whole subtree, so no look up the parents is needed.
    if (!o->alive_ || !o->active_) continue;
    if (o != root_.get() && (phases == 0 || (o->phases_ & phases))) out.push_back(o->handle_);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      stack.push_back(it->get());
  }
  cached.handles.assign(out.begin(), out.end());
  cached.version = activeVersion_;
}

Component* Scene::FindComponentById(const void* typeId) const {
  // Remembered pointers may belong to components that are gone once the tree has changed, so all
  // are dropped together. The versions start at 0 and 1, which makes the first call begin afresh.
  if (foundVersion_ != treeVersion_) {
    found_.clear();
    foundVersion_ = treeVersion_;
  }
  for (auto& [id, c] : found_)
    if (id == typeId) return c;
  Component* hit = nullptr;
  FirstInTree([&](GameObject& o) {
    for (auto& c : o.components_)
      if (c->TypeId() == typeId) {
        hit = c.get();
        return true;
      }
    return false;
  });
  // A miss is stored as null, so repeated searches for an absent class cost no walk until the tree
  // changes.
  found_.emplace_back(typeId, hit);
  return hit;
}

// One sweep of a lifecycle phase over the objects that were active when the
// list was taken, in tree order, each object's components in their order (a
// component added during the sweep is reached in it). Calls to phases a
// component does not override are skipped: they would do nothing, and the
// checks after them would find nothing changed. Except after rendering, an
// object that a call destroyed or switched off gets no further calls.
void Scene::Sweep(const std::vector<ObjectHandle>& objs, Phase phase) {
  const bool activeOnly = phase != Phase::PostRender;
  for (ObjectHandle h : objs) {
    // Resolved at its turn, since a call made for an earlier object may have destroyed this one.
    GameObject* o = Resolve(h);
    if (!o || (activeOnly && !o->ActiveInHierarchy())) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      if (!Call(phase, *o->components_[i], h, *o) || !activeOnly) continue;
      if (!Resolve(h) || !o->ActiveInHierarchy()) break;
    }
  }
}

// One component's step of a phase; true when it ran the phase's method.
bool Scene::Call(Phase phase, Component& c, ObjectHandle h, GameObject& o) {
  switch (phase) {
    case Phase::Start:
      if (!c.awoken_ || !c.enabled_ || c.started_) return false;
      // Set even when there is no Start to run, because the LateUpdate and PostRender steps
      // require started_.
      c.started_ = true;
      if (!(c.phases_ & Component::kStart)) return false;
      c.Start();
      return true;
    case Phase::Update:
      if (!c.awoken_ || !c.enabled_) return false;
      // A component enabled since the last Start sweep starts before its first Update.
      if (!c.started_) {
        c.started_ = true;
        if (c.phases_ & Component::kStart) {
          c.Start();
          if (!Resolve(h) || !o.ActiveInHierarchy() || !c.enabled_) return false;
        }
      }
      if (!(c.phases_ & Component::kUpdate)) return false;
      c.Update();
      return true;
    case Phase::LateUpdate:
    case Phase::LateUpdateLast:
      // LateUpdateLast() selects which of the two late sweeps runs the component. One that has not
      // started by now waits for a later frame.
      if (!(c.phases_ & Component::kLateUpdate) || !c.awoken_ || !c.enabled_ || !c.started_ ||
          c.LateUpdateLast() != (phase == Phase::LateUpdateLast))
        return false;
      c.LateUpdate();
      return true;
    case Phase::PostRender:
      if (!(c.phases_ & Component::kPostRender) || !c.awoken_ || !c.enabled_ || !c.started_)
        return false;
      c.OnPostRender();
      return true;
  }
  return false;
}

void Scene::StartComponents() {
  // The sweep uses its own copy of the handles, so a callback that calls ActiveObjects or changes
  // the tree can't alter the list being walked.
  CollectActive(startList_);
  Sweep(startList_, Phase::Start);
}

void Scene::UpdateComponents() {
  CollectActive(updateList_);
  Sweep(updateList_, Phase::Update);
}

void Scene::LateUpdateComponents() {
  // Two sweeps over one list: ordinary components, then those that must come
  // after them all.
  CollectActive(lateList_, Component::kLateUpdate);
  Sweep(lateList_, Phase::LateUpdate);
  Sweep(lateList_, Phase::LateUpdateLast);
}

void Scene::PostRender() {
  // The mask picks whole objects: one component with OnPostRender is enough to list an object, and
  // Call passes over its others.
  CollectActive(postList_, Component::kPostRender);
  Sweep(postList_, Phase::PostRender);
}
