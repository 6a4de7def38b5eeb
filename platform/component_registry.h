/*
 * Maps a component type name to a factory and to named actions. Add stores the factory; the Action
 * overloads wrap member functions of different signatures into one Invoker form, so a caller needs
 * just a Component and an ActionArg. Create looks the name up through Find and gives the caller
 * ownership of a new component, or null for an unknown name.
 */
#pragma once
// The table of component types the scene files may name, with their button
// actions. Filled once by each subsystem's Register...() function; owned by the
// Game (no global tables).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/action.h"
#include "platform/component.h"

class ComponentRegistry {
 public:
  using Invoker = std::function<void(Component&, const ActionArg&)>;
  enum class ArgKind { None, Int, String };
  struct Method {
    ArgKind arg;
    Invoker call;
  };
  struct Type {
    std::string name;
    std::function<std::unique_ptr<Component>()> make;
    std::map<std::string, Method, std::less<>> methods;
  };

  template <class T>
  void Add() {
    // Repeating this for a known type resets its name and factory but keeps its methods, so each
    // Action overload can call Add first.
    auto& t = types_[T::kTypeName];
    t.name = T::kTypeName;
    t.make = [] { return std::make_unique<T>(); };
  }
  template <class T>
  void Action(const char* name, void (T::*fn)()) {
    Add<T>();
    // The cast is unchecked: the component passed in must really be a T. Registering the same
    // action name again replaces the earlier entry.
    types_[T::kTypeName].methods[name] = {
        ArgKind::None, [fn](Component& c, const ActionArg&) { (static_cast<T&>(c).*fn)(); }};
  }
  template <class T>
  void Action(const char* name, void (T::*fn)(int)) {
    Add<T>();
    types_[T::kTypeName].methods[name] = {
        ArgKind::Int, [fn](Component& c, const ActionArg& a) { (static_cast<T&>(c).*fn)(a.i); }};
  }
  template <class T>
  void Action(const char* name, void (T::*fn)(const std::string&)) {
    Add<T>();
    types_[T::kTypeName].methods[name] = {
        ArgKind::String, [fn](Component& c, const ActionArg& a) { (static_cast<T&>(c).*fn)(a.s); }};
  }
  // Any other signature: register a lambda taking the component and the argument.
  template <class T>
  void Action(const char* name, ArgKind kind, std::function<void(T&, const ActionArg&)> fn) {
    Add<T>();
    types_[T::kTypeName].methods[name] = {
        kind, [fn](Component& c, const ActionArg& a) { fn(static_cast<T&>(c), a); }};
  }

  const Type* Find(std::string_view type) const {
    auto it = types_.find(type);
    return it == types_.end() ? nullptr : &it->second;
  }
  std::unique_ptr<Component> Create(std::string_view type) const {
    auto* t = Find(type);
    return t ? t->make() : nullptr;
  }
  const std::map<std::string, Type, std::less<>>& Types() const { return types_; }

 private:
  std::map<std::string, Type, std::less<>> types_;
};
