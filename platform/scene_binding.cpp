// References and button actions bound by name once every object of a load exists.
#include "platform/obj_ref.h"
#include "platform/reflect.h"
#include "platform/scene.h"
#include "platform/scene_loader_impl.h"
#include "platform/widgets.h"

namespace scene_load {

// Every object a name may refer to: the scene as it stands plus what this
// load adds, templates included, in tree order.
void Loader::BuildIndex() {
  // Run this once all objects exist and before BindRefs or ResolveActions, which search only these
  // two maps. Entries are appended, so a second run over the same maps would list objects twice
  // and make single matches look ambiguous.
  for (GameObject* top :
       {&scene_.Root(), &scene_.TemplateRoot(), stageObjects_.get(), stageTemplates_.get()}) {
    std::vector<GameObject*> stack;
    // The walk begins at the children, so the four tops can't be named by a reference.
    for (auto it = top->Children().rbegin(); it != top->Children().rend(); ++it)
      stack.push_back(it->get());
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (!o->IsAlive()) continue;
      byName_[o->Name].push_back(o);
      // An object with two components of one type is entered once; otherwise ResolveActions would
      // count it as two objects.
      std::set<std::string_view> types;
      for (auto& c : o->Components())
        if (types.insert(c->TypeName()).second) byType_[std::string(c->TypeName())].push_back(o);
      for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it)
        stack.push_back(it->get());
    }
  }
}

std::string Loader::PathOf(const GameObject* o) const {
  const GameObject* top = o;
  while (top->Parent()) top = top->Parent();
  // The suffix tells a template's object from a scene object with the same path. A top asked about
  // itself gets none.
  const bool inTemplate =
      top != o && (top == &scene_.TemplateRoot() || top == stageTemplates_.get());
  return o->Path() + (inTemplate ? " (template)" : "");
}

std::string Loader::List(const std::vector<GameObject*>& objs) const {
  std::string s;
  // Seven objects give five paths followed by ", ...".
  for (size_t k = 0; k < objs.size() && k < 5; ++k) s += (k ? ", " : "") + PathOf(objs[k]);
  if (objs.size() > 5) s += ", ...";
  return s;
}

std::vector<GameObject*> Loader::PreferTemplate(std::vector<GameObject*> found,
                                                GameObject* templateTop) const {
  // Outside a template nothing is filtered, so a template or a part of one counts as a match like
  // any scene object.
  if (!templateTop) return found;
  std::vector<GameObject*> inside, outside;
  for (GameObject* o : found) {
    // One match inside beats any number outside, so a template's reference to its own child stays
    // unambiguous when the scene uses the same name. With none inside, scene objects and whole
    // templates remain.
    if (o == templateTop || o->IsDescendantOf(*templateTop))
      inside.push_back(o);
    else if (!IsTemplatePart(o))
      outside.push_back(o);
  }
  // The parts of another template are its own: a child renamed in this one
  // must not quietly bind to a same-named child of that one.
  return inside.empty() ? outside : inside;
}

// A child, at any depth, of a template (not a template itself).
bool Loader::IsTemplatePart(const GameObject* o) const {
  // For a template T with child C, the parent of C is T, whose own parent is the holder, so C is a
  // part. T starts at the holder itself, which has no parent, so T is not.
  for (const GameObject* p = o->Parent(); p; p = p->Parent()) {
    const GameObject* up = p->Parent();
    if (up == &scene_.TemplateRoot() || up == stageTemplates_.get()) return true;
  }
  return false;
}

// Objects a name (or a child path "A/B") names; inside the template first.
std::vector<GameObject*> Loader::Lookup(const std::string& name, GameObject* templateTop) const {
  std::vector<GameObject*> found;
  size_t slash = name.find('/');
  auto it = byName_.find(name.substr(0, slash));
  if (it != byName_.end()) {
    if (slash == std::string::npos) {
      found = it->second;
    } else {
      // Every object with the first name is tried, so that ambiguous paths are noticed. A child
      // reached from two of them counts once.
      std::set<GameObject*> seen;
      for (GameObject* o : it->second)
        if (GameObject* c = o->Find(std::string_view(name).substr(slash + 1));
            c && seen.insert(c).second)
          found.push_back(c);
    }
  }
  return PreferTemplate(std::move(found), templateTop);
}

// Binds one reference; an empty result with `optional` leaves it unbound.
std::string Loader::BindOne(const std::string& field, const std::string& name, bool mapped,
                            bool optional, GameObject* templateTop, ObjRef& r) const {
  // Returns an error text, empty when all is well; r is written only for exactly one match.
  std::vector<GameObject*> found = Lookup(name, templateTop);
  std::string ref = "reference " + Quote(field);
  if (mapped) ref += " (mapped to " + Quote(name) + ")";
  if (found.size() == 1) {
    r = ObjRef(found[0]);
    return {};
  }
  if (found.empty()) {
    // Only a search by the field's own name may come up empty. A name given in the data must
    // exist, even for an optional field.
    if (optional && !mapped) return {};
    return ref + ": no object named " + Quote(name);
  }
  return ref + ": " + std::to_string(found.size()) + " objects named " + Quote(name) + " (" +
         List(found) + "); map the field to one of them";
}

// Handles each reference field that Reflect reports: a value under the field's name in the
// component's block comes first, and without one the field name itself is searched. After the
// first error the remaining fields are left alone, so that error is the one reported.
class Loader::Binder : public NullReflector {
 public:
  Binder(const Loader& l, const PendingComp& p) : l_(l), p_(p) {}
  void Ref(const char* n, ObjRef& r) override { Bind(n, r, false); }
  void OptionalRef(const char* n, ObjRef& r) override { Bind(n, r, true); }
  void Refs(const char* n, std::vector<ObjRef>& rs) override {
    if (!error.empty()) return;
    auto it = p_.block->find(n);
    if (it == p_.block->end() || !it->is_array()) return;  // a list is bound only when given
    // Built aside, so an error leaves rs as it was. Entries that aren't strings stay empty but
    // keep their place: "A", null, "B" gives three references with the middle one empty.
    std::vector<ObjRef> out(it->size());
    for (size_t k = 0; k < it->size() && error.empty(); ++k)
      if ((*it)[k].is_string())
        error = l_.BindOne(n, (*it)[k].get<std::string>(), true, false, p_.templateTop, out[k]);
    if (error.empty()) rs = std::move(out);
  }
  std::string error;

 private:
  void Bind(const char* n, ObjRef& r, bool optional) {
    if (!error.empty()) return;
    auto it = p_.block->find(n);
    if (it != p_.block->end()) {
      if (it->is_null()) {
        // The scene leaves it unbound on purpose, which only an optional one may be.
        if (optional)
          r = l_.Unbound(p_, n);
        else
          error = "reference " + Quote(n) + " is null, but the field must name an object";
        return;
      }
      if (it->is_string())
        error = l_.BindOne(n, it->get<std::string>(), true, optional, p_.templateTop, r);
      return;
    }
    error = l_.BindOne(n, n, false, optional, p_.templateTop, r);
    if (error.empty() && !r) r = l_.Unbound(p_, n);  // optional, and no object has its name
  }
  const Loader& l_;
  const PendingComp& p_;
};

// The object's path is stored as text now, so a later log line names it as it stood during the
// load.
ObjRef Loader::Unbound(const PendingComp& p, const char* field) const {
  return scene_.UnboundRef(PathOf(&p.comp->Object()),
                           std::string(p.comp->TypeName()) + "." + field);
}

void Loader::BindRefs(const PendingComp& p) {
  Binder b(*this, p);
  p.comp->Reflect(b);
  if (!b.error.empty()) Fail(p.where, b.error);
}

void Loader::ResolveActions(PendingButton& pb) {
  for (Action& a : pb.actions) {
    std::string where = pb.where + ": action " + Quote(a.text);
    const ComponentRegistry::Type* type = registry_.Find(a.component);
    // The lines below rely on Fail not returning, since type is used right after this test.
    if (!type) Fail(where, "unknown component type " + Quote(a.component));
    auto m = type->methods.find(a.method);
    if (m == type->methods.end())
      Fail(where, "unknown action " + Quote(a.component + "." + a.method));
    if (!ArgFits(m->second.arg, a.arg.kind))
      Fail(where, a.component + "." + a.method + " takes " + KindName(m->second.arg) + ", given " +
                      KindName(a.arg.kind));
    // A component on the button's own object wins without a search, however many other objects
    // carry that type.
    if (pb.obj->GetByType(a.component)) {
      a.target = ObjRef(pb.obj);
      continue;
    }
    auto it = byType_.find(a.component);
    // Elsewhere the type must be carried by exactly one object after the template filter; none or
    // several stops the load with a message.
    std::vector<GameObject*> found = PreferTemplate(
        it == byType_.end() ? std::vector<GameObject*>{} : it->second, pb.templateTop);
    if (found.empty()) Fail(where, "no object carries a " + a.component);
    if (found.size() > 1)
      Fail(where, std::to_string(found.size()) + " objects carry a " + a.component + " (" +
                      List(found) + ")");
    a.target = ObjRef(found[0]);
  }
  // Handed over only after every action has a target. The move empties pb.actions, so each pending
  // button is resolved once.
  pb.button->OnClick = std::move(pb.actions);
}

}  // namespace scene_load
