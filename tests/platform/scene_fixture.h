/*
 * Gives each test a headless game whose registry holds the platform components and the test
 * components, to be filled from scene text or object by object. The fixture's constructor
 * registers the types first, and Load hands that same registry to the loader. Tests then read
 * results back from two places: the calls a Probe has recorded, and the game's log, where Life
 * writes.
 */
#pragma once
// A Game with no files behind it and a few test components, for loading scene
// text and driving frames by hand.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/component_registry.h"
#include "platform/game.h"
#include "platform/platform_components.h"
#include "platform/scene_loader.h"

namespace testscene {

// Settings of every kind, and operations of every argument kind.
class Probe : public ComponentT<Probe> {
 public:
  static constexpr const char* kTypeName = "Probe";
  // Count, Speed and Label start away from zero and empty, so an untouched setting can be told
  // from a cleared one.
  int Count = 7;
  float Speed = 1.5f;
  bool Flag = false;
  std::string Label = "default";
  Color Tint = Color::White();
  Vec2 Offset;
  Vec3 Where;
  std::vector<int> Ints;
  std::vector<std::string> Words;
  std::string Record[3] = {"a", "b", "c"};
  int Mode = 0;
  // Holds calls in order with their argument, so Feed(3) adds "Feed 3". Reflect leaves it out, so
  // it is not a setting.
  std::vector<std::string> Calls;

  void Ping() { Calls.push_back("Ping"); }
  void Feed(int n) { Calls.push_back("Feed " + std::to_string(n)); }
  void Say(const std::string& s) { Calls.push_back("Say " + s); }

  void Reflect(Reflector& r) override {
    REFLECT(r, Count);
    REFLECT(r, Speed);
    REFLECT(r, Flag);
    REFLECT(r, Label);
    REFLECT(r, Tint);
    REFLECT(r, Offset);
    REFLECT(r, Where);
    REFLECT(r, Ints);
    REFLECT(r, Words);
    REFLECT(r, Record);
    static constexpr const char* kModes[] = {"off", "slow", "fast"};
    r.Choice("Mode", Mode, kModes);
  }
};

// References: one required, one optional, one list.
class Linker : public ComponentT<Linker> {
 public:
  static constexpr const char* kTypeName = "Linker";
  ObjRef Target;
  ObjRef Extra;
  std::vector<ObjRef> List;
  void Reflect(Reflector& r) override {
    REFLECT(r, Target);
    REFLECT_OPTIONAL(r, Extra);
    REFLECT(r, List);
  }
};

// Writes its lifecycle calls to the log as "<object>.<call>".
class Life : public ComponentT<Life> {
 public:
  static constexpr const char* kTypeName = "Life";
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what);
};

inline void RegisterTestComponents(ComponentRegistry& reg) {
  // Probe needs no Add: registering an action brings its type along.
  reg.Action<Probe>("Ping", &Probe::Ping);
  reg.Action<Probe>("Feed", &Probe::Feed);
  reg.Action<Probe>("Say", &Probe::Say);
  reg.Add<Linker>();
  reg.Add<Life>();
}

inline GameOptions TestOptions() {
  GameOptions o;
  o.headless = true;
  return o;
}

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() : game(TestOptions()) {
    game.Svc().log.SetEcho(false);
    RegisterPlatformComponents(game.Svc().registry);
    RegisterTestComponents(game.Svc().registry);
  }
  SceneLoadResult Load(std::string_view text, const std::string& file = "scene/test.json") {
    return LoadSceneText(game.GetScene(), game.Svc().registry, nullptr, text, file);
  }
  // Loads and fails the test with the loader's message when it does not load.
  void MustLoad(std::string_view text) {
    SceneLoadResult r = Load(text);
    // ASSERT_TRUE returns from this helper alone; the calling function still runs on after a
    // failed load.
    ASSERT_TRUE(r.ok) << r.error;
  }
  Scene& S() { return game.GetScene(); }
  GameObject& Obj(std::string_view name) {
    GameObject* o = S().Find(name);
    EXPECT_NE(o, nullptr) << name;
    // A missing name fails the test but still yields a valid reference, so the caller does not
    // dereference null.
    return o ? *o : S().Inert();
  }
  // Returns a copy, which a later Clear of the log leaves alone.
  std::vector<std::string> LogLines() const { return const_cast<Game&>(game).Svc().log.Lines(); }

  // GoogleTest builds a new fixture for each test, so no scene or log carries over.
  Game game;
};

// All Life components of a game share one log, which shows the order of calls across objects.
inline void Life::Note(const char* what) { Svc().log.Write(Object().Name + "." + what); }

}  // namespace testscene
