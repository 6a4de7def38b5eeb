/*
 * Keeps the object tree: each object owns its children and components, and derives its activity,
 * scale and position from its ancestors. Changes to the active flag or the parent compare the
 * activity before and after, then PropagateActive sends OnEnable or OnDisable down the branch. The
 * scene holds the registration of each object and the version number that tells when a remembered
 * activity is stale.
 */
#include "platform/game_object.h"

#include "platform/scene.h"

GameObject::GameObject(Scene& scene, std::string name) : Name(std::move(name)), scene_(&scene) {
  handle_ = scene.Register(this);
}

GameObject::~GameObject() {
  // Children and components are destroyed while this object is still registered with the scene;
  // Unregister comes last.
  children_.clear();
  components_.clear();
  scene_->Unregister(this);
}

bool GameObject::ActiveInHierarchy() const { return ActiveChain() && alive_; }

// Whether it and all its ancestors are active, remembered until any active flag,
// parent or life in the scene changes.
bool GameObject::ActiveChain() const {
  // One version serves the whole scene, so a single change makes each remembered answer stale, and
  // it is worked out again only when asked for.
  const uint64_t version = scene_->ActiveVersion();
  if (activeSeen_ != version) {
    activeCached_ = active_ && (!parent_ || parent_->ActiveChain());
    activeSeen_ = version;
  }
  return activeCached_;
}

void GameObject::SetActive(bool on) {
  if (active_ == on) return;
  // The old state has to be read before the flag changes, and ActiveChanged has to run before
  // PropagateActive asks for the new one.
  bool was = ActiveInHierarchy();
  active_ = on;
  scene_->ActiveChanged();
  PropagateActive(was);
}

void GameObject::PropagateActive(bool wasActive) {
  bool now = ActiveInHierarchy();
  if (wasActive == now) return;
  for (auto& c : components_) {
    if (!c->awoken_ || !c->enabled_) continue;
    if (now && !c->enabledCalled_) {
      c->enabledCalled_ = true;
      c->OnEnable();
    } else if (!now && c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
  // Walked by index with the size read anew, since a hook may append children and move the
  // storage.
  for (size_t i = 0; i < children_.size(); ++i) {
    GameObject* ch = children_[i].get();
    // A child whose own flag is off stays inactive whatever happens above it, so its branch is
    // skipped.
    if (ch->active_) ch->PropagateActive(wasActive);
  }
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
  if (!parent) parent = &scene_->Root();
  // The root has no parent and is not moved.
  if (parent == parent_ || parent == this || !parent_) return;
  if (parent->IsDescendantOf(*this)) return;  // would make a loop
  // Position and activity are taken under the old parent, before the move changes both.
  Vec3 world = WorldPosition();
  bool was = ActiveInHierarchy();
  std::unique_ptr<GameObject> self;
  auto& sib = parent_->children_;
  for (auto it = sib.begin(); it != sib.end(); ++it)
    if (it->get() == this) {
      // Ownership is taken out before the erase, which would otherwise destroy this object.
      self = std::move(*it);
      sib.erase(it);
      break;
    }
  if (!self) return;
  parent_ = parent;
  parent->children_.push_back(std::move(self));
  scene_->TreeChanged();
  if (keepWorldPosition) SetWorldPosition(world);
  PropagateActive(was);
}

std::string GameObject::Path() const {
  std::string path = Name;
  // The walk stops short of the root, so its name is left out: B under A under the root gives
  // "A/B".
  for (const GameObject* p = parent_; p && p->parent_; p = p->parent_) path = p->Name + "/" + path;
  return path;
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    // Among living children of the same name the first wins. An empty path returns this object
    // itself.
    for (auto& ch : cur->children_)
      if (ch->alive_ && ch->Name == part) {
        next = ch.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

Vec3 GameObject::WorldScale() const {
  Vec3 s = Rect.LocalScale;
  for (const GameObject* o = parent_; o; o = o->parent_) {
    s.x *= o->Rect.LocalScale.x;
    s.y *= o->Rect.LocalScale.y;
    s.z *= o->Rect.LocalScale.z;
  }
  return s;
}

Vec3 GameObject::WorldPosition() const {
  if (!parent_) return Rect.LocalPosition;
  Vec3 pw = parent_->WorldPosition();
  Vec3 ps = parent_->WorldScale();
  // A parent at x 10 with scale 2 puts a child with local x 3 at 10 + 3 * 2 = 16.
  return {pw.x + Rect.LocalPosition.x * ps.x, pw.y + Rect.LocalPosition.y * ps.y,
          pw.z + Rect.LocalPosition.z * ps.z};
}

void GameObject::SetWorldPosition(Vec3 p) {
  if (!parent_) {
    Rect.LocalPosition = p;
    return;
  }
  Vec3 pw = parent_->WorldPosition();
  Vec3 ps = parent_->WorldScale();
  // Under a parent scaled to 0 no local value can reach the point, so 0 is stored instead of an
  // infinity.
  auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
  Rect.LocalPosition = {div(p.x - pw.x, ps.x), div(p.y - pw.y, ps.y), div(p.z - pw.z, ps.z)};
}

Bounds GameObject::WorldRect() const {
  Vec3 p = WorldPosition();
  Vec3 s = WorldScale();
  Vec2 size{Rect.Size.x * s.x, Rect.Size.y * s.y};
  // Bounds takes a centre: at x 10, with pivot 0 and width 100, it is 10 + 0.5 * 100 = 60.
  return {{p.x + (0.5f - Rect.Pivot.x) * size.x, p.y + (0.5f - Rect.Pivot.y) * size.y}, size};
}

Component& GameObject::AddComponent(std::unique_ptr<Component> c) {
  c->owner_ = this;
  phases_ |= c->Phases();
  components_.push_back(std::move(c));
  scene_->TreeChanged();
  // The component lives on the heap, so this reference stays good when the vector grows.
  return *components_.back();
}

Component* GameObject::GetByType(std::string_view typeName) const {
  for (auto& c : components_)
    if (c->TypeName() == typeName) return c.get();
  return nullptr;
}
