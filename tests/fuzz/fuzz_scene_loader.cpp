// Scene files come from outside the program: whatever bytes a file holds, the
// loader either builds the scene or says why not, and never crashes. A
// loaded scene also runs a few frames and presses its buttons, so bound
// references and actions are exercised too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component_registry.h"
#include "platform/game.h"
#include "platform/game_object.h"
#include "platform/platform_components.h"
#include "platform/scene_loader.h"
#include "platform/widgets.h"

namespace {

// Fields of every kind the loader reads, references of every kind it binds,
// and actions of every argument kind.
class FuzzProbe : public ComponentT<FuzzProbe> {
 public:
  static constexpr const char* kTypeName = "Probe";
  int Count = 0;
  float Speed = 0;
  bool Flag = false;
  std::string Label;
  Color Tint;
  Vec2 Offset;
  Vec3 Where;
  std::vector<int> Ints;
  std::vector<std::string> Words;
  std::string Record[3];
  int FixedInts[2] = {0, 0};
  int Mode = 0;
  ObjRef Target;
  ObjRef Extra;
  std::vector<ObjRef> List;
  int Calls = 0;

  void Ping() { ++Calls; }
  void Feed(int n) { Calls += n & 1; }
  void Say(const std::string& s) { Calls += static_cast<int>(s.size() & 1); }
  void Update() override {
    // Touch what was bound, as game code would.
    if (Target) Target->Rect.LocalPosition.x += 1;
    for (ObjRef& r : List)
      if (r) r->Tag = Label;
  }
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
    REFLECT(r, FixedInts);
    static constexpr const char* kModes[] = {"off", "on"};
    r.Choice("Mode", Mode, kModes);
    REFLECT_OPTIONAL(r, Target);
    REFLECT_OPTIONAL(r, Extra);
    REFLECT(r, List);
  }
};

// A required reference, so binding errors are reachable.
class FuzzLinker : public ComponentT<FuzzLinker> {
 public:
  static constexpr const char* kTypeName = "Linker";
  ObjRef Target;
  void Reflect(Reflector& r) override { REFLECT(r, Target); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameOptions options;
  options.headless = true;
  Game game(options);
  game.Svc().log.SetEcho(false);
  ComponentRegistry& reg = game.Svc().registry;
  RegisterPlatformComponents(reg);
  reg.Action<FuzzProbe>("Ping", &FuzzProbe::Ping);
  reg.Action<FuzzProbe>("Feed", &FuzzProbe::Feed);
  reg.Action<FuzzProbe>("Say", &FuzzProbe::Say);
  reg.Add<FuzzLinker>();

  std::string_view text(reinterpret_cast<const char*>(data), size);
  SceneLoadResult r = LoadSceneText(game.GetScene(), reg, nullptr, text, "scene/fuzz.json");
  if (!r.ok) {
    if (r.error.empty()) __builtin_trap();  // a failed load always says why
    if (!game.GetScene().Root().Children().empty()) __builtin_trap();  // and leaves nothing behind
    return 0;
  }
  game.Tap({0, 0});
  game.RunFrames(2);
  std::vector<ObjRef> buttons;
  game.GetScene().VisitAll([&](GameObject& o) {
    if (o.Get<Button>()) buttons.emplace_back(&o);
  });
  for (ObjRef& b : buttons)
    if (Button* button = b.As<Button>()) button->Click();
  for (auto& t : game.GetScene().TemplateRoot().Children()) game.GetScene().Instantiate(*t);
  game.RunFrames(1);
  return 0;
}
