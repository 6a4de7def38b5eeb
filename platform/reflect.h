#pragma once
// Field reflection for components. A component lists its fields once in
// Reflect(); the same list serves the scene loader (settings and reference
// binding), template cloning (reference remapping) and the script driver's
// state dump.
#include <span>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/obj_ref.h"

class Reflector {
 public:
  virtual ~Reflector() = default;
  virtual void Field(const char* name, int& v) = 0;
  virtual void Field(const char* name, float& v) = 0;
  virtual void Field(const char* name, bool& v) = 0;
  virtual void Field(const char* name, std::string& v) = 0;
  virtual void Field(const char* name, Color& v) = 0;
  virtual void Field(const char* name, Vec2& v) = 0;
  virtual void Field(const char* name, Vec3& v) = 0;
  // Fixed-size arrays (an ingredient record's five strings, the twenty saved ids).
  virtual void Field(const char* name, std::span<std::string> v) = 0;
  virtual void Field(const char* name, std::span<int> v) = 0;
  virtual void Field(const char* name, std::vector<std::string>& v) = 0;
  virtual void Field(const char* name, std::vector<int>& v) = 0;
  // A reference to a scene object (or template), bound by the object's name.
  virtual void Ref(const char* name, ObjRef& r) = 0;
  virtual void Refs(const char* name, std::vector<ObjRef>& r) = 0;
  // A reference the scene may leave unbound (a long list of labels of which a
  // screen uses some): the scene loader skips it when no object has its name.
  // Everything else treats it as a plain reference.
  virtual void OptionalRef(const char* name, ObjRef& r) { Ref(name, r); }
  // An enumeration stored as an int, written in scene files and dumps by name
  // (`names[v]`). By default it goes through the string field, so readers and
  // writers that know only strings handle it; an unknown name leaves v as it was.
  virtual void Choice(const char* name, int& v, std::span<const char* const> names) {
    std::string s =
        v >= 0 && static_cast<size_t>(v) < names.size() ? names[static_cast<size_t>(v)] : "";
    Field(name, s);
    for (size_t i = 0; i < names.size(); ++i)
      if (s == names[i]) v = static_cast<int>(i);
  }
};

// A reflector that ignores everything; derive and override what you need.
class NullReflector : public Reflector {
 public:
  void Field(const char*, int&) override {}
  void Field(const char*, float&) override {}
  void Field(const char*, bool&) override {}
  void Field(const char*, std::string&) override {}
  void Field(const char*, Color&) override {}
  void Field(const char*, Vec2&) override {}
  void Field(const char*, Vec3&) override {}
  void Field(const char*, std::span<std::string>) override {}
  void Field(const char*, std::span<int>) override {}
  void Field(const char*, std::vector<std::string>&) override {}
  void Field(const char*, std::vector<int>&) override {}
  void Ref(const char*, ObjRef&) override {}
  void Refs(const char*, std::vector<ObjRef>&) override {}
};

// Reflects a member under its own name, written once: REFLECT(r, FPS) is
// r.Field("FPS", FPS); a reference or a list of references goes to Ref or Refs,
// a fixed-size array to its span. REFLECT_OPTIONAL(r, Menu) is
// r.OptionalRef("Menu", Menu). A name that differs from the member, and a choice,
// are written out with Field, Ref or Choice.
inline void ReflectMember(Reflector& r, const char* name, ObjRef& v) { r.Ref(name, v); }
inline void ReflectMember(Reflector& r, const char* name, std::vector<ObjRef>& v) {
  r.Refs(name, v);
}
template <class T>
void ReflectMember(Reflector& r, const char* name, T& v) {
  r.Field(name, v);
}
#define REFLECT(r, member) ReflectMember((r), #member, (member))
#define REFLECT_OPTIONAL(r, member) (r).OptionalRef(#member, (member))
