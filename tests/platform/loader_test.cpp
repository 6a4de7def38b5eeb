// Scene files: what a file builds, how references and button actions bind, and
// that every fault stops the load with a message naming the file, the object
// and the name, leaving the scene as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/particles.h"
#include "platform/widgets.h"
#include "scene_fixture.h"

namespace testscene {
namespace {

using SceneFile = SceneTest;

// One scene text covers the widget blocks, the component fields and a template, and the checks
// then reach the built objects through slash paths such as "Popup/Label". The "//" line inside the
// text is there on purpose: the reader has to skip comments, which standard JSON does not have.
TEST_F(SceneFile, BuildsObjectsWidgetsComponentsAndTemplates) {
  MustLoad(R"J({
    // comments are allowed
    "objects": [
      { "name": "Popup", "tag": "Window", "active": false,
        "rect": { "pos": [10, -20], "size": [600, 420], "scale": [2, 0.5] },
        "image": { "sprite": "UI/window", "color": "#ff000080", "catchTaps": true },
        "children": [
          { "name": "Label", "rect": { "pos": [0, 5, 1] },
            "text": { "value": "つづきから", "size": 32, "color": "#112233", "align": "left", "valign": "bottom" },
            "shadow": { "color": [0, 0, 0, 0.25], "offset": [0, 0], "spread": 5, "enabled": false } } ] },
      { "name": "Settings",
        "components": [ { "type": "Probe", "Count": 60, "Speed": 2, "Flag": true, "Label": "",
                          "Tint": "#00ff00ff", "Offset": [1, 2], "Where": [3, 4, 5], "Ints": [1, 2],
                          "Words": ["x"], "Record": ["n", "p", "q"], "Mode": "fast" },
                        { "type": "ParticleEmitter", "MaxParticles": 5 } ] },
      { "name": "Defaults", "components": [ { "type": "Probe" } ] } ],
    "templates": [ { "name": "Coin", "image": { "sprite": "UI/coin" } } ] })J");

  GameObject& popup = Obj("Popup");
  EXPECT_EQ(popup.Tag, "Window");
  EXPECT_FALSE(popup.ActiveSelf());
  // Two numbers in "pos" leave the depth at 0, while the label's three numbers set it to 1.
  // "scale" works the same way except that the depth left out becomes 1, not 0, so [2, 0.5] reads
  // as {2, 0.5, 1}.
  EXPECT_EQ(popup.Rect.LocalPosition, (Vec3{10, -20, 0}));
  EXPECT_EQ(popup.Rect.Size, (Vec2{600, 420}));
  EXPECT_EQ(popup.Rect.LocalScale, (Vec3{2, 0.5f, 1}));
  Image* im = popup.Get<Image>();
  ASSERT_NE(im, nullptr);
  EXPECT_EQ(im->Sprite, "UI/window");
  // Eight hex digits are read as red, green, blue, alpha, so the closing 80 is the alpha: hex 80
  // is 128.
  EXPECT_EQ(im->Col, Color::Rgb255(255, 0, 0, 128));
  EXPECT_TRUE(im->CatchTaps);

  GameObject& label = Obj("Popup/Label");
  EXPECT_EQ(label.Rect.LocalPosition, (Vec3{0, 5, 1}));
  Text* t = label.Get<Text>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Value, "つづきから");
  EXPECT_EQ(t->Size, 32);
  EXPECT_EQ(t->Col, Color::Rgb255(0x11, 0x22, 0x33));
  EXPECT_EQ(t->Align, HAlign::Left);
  EXPECT_EQ(t->VAlignment, VAlign::Bottom);
  Shadow* sh = label.Get<Shadow>();
  ASSERT_NE(sh, nullptr);
  // "enabled": false switches the component off but does not leave it out: the Shadow is still
  // created and the block's other fields are still read.
  EXPECT_FALSE(sh->Enabled());
  // A colour may also be a list of numbers, and these are taken as they stand on a 0 to 1 scale:
  // 0.25 stays 0.25 and is not divided by 255.
  EXPECT_EQ(sh->Col, (Color{0, 0, 0, 0.25f}));
  EXPECT_EQ(sh->Spread, 5);

  Probe* p = Obj("Settings").Get<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Count, 60);
  EXPECT_EQ(p->Speed, 2.f);
  EXPECT_TRUE(p->Flag);
  EXPECT_EQ(p->Label, "");
  // An alpha of ff gives the same colour as Rgb255 called with three arguments, so both stand for
  // a fully opaque green.
  EXPECT_EQ(p->Tint, Color::Rgb255(0, 255, 0));
  EXPECT_EQ(p->Offset, (Vec2{1, 2}));
  EXPECT_EQ(p->Where, (Vec3{3, 4, 5}));
  EXPECT_EQ(p->Ints, (std::vector<int>{1, 2}));
  EXPECT_EQ(p->Words, (std::vector<std::string>{"x"}));
  EXPECT_EQ(p->Record[2], "q");
  // The file gives this choice as a word while the component holds a number: "fast" arrives as 2.
  EXPECT_EQ(p->Mode, 2);
  ASSERT_NE(Obj("Settings").Get<ParticleEmitter>(), nullptr);
  // Platform components go through the same "type" entry as the test's own Probe, and their fields
  // are set by name in the same way.
  EXPECT_EQ(Obj("Settings").Get<ParticleEmitter>()->MaxParticles, 5);

  Probe* d = Obj("Defaults").Get<Probe>();  // unset fields keep their C++ defaults
  EXPECT_EQ(d->Count, 7);
  EXPECT_EQ(d->Label, "default");

  GameObject* coin = S().Template("Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(S().Find("Coin"), nullptr);  // templates stay out of the tree
}

// Every Life component logs its calls as "object.call", so the log's order is the order of waking.
// Both Awake lines come before the one OnEnable: waking runs over all new objects first and
// enabling follows as a second pass. Hidden is inactive, so it gets Awake alone, and the template
// gets neither call.
TEST_F(SceneFile, AwakensTheNewObjectsAfterBindingEnablingOnlyActiveOnes) {
  MustLoad(R"J({ "objects": [
      { "name": "Shown", "components": [ { "type": "Life" } ] },
      { "name": "Hidden", "active": false, "components": [ { "type": "Life" } ] } ],
    "templates": [ { "name": "Tpl", "components": [ { "type": "Life" } ] } ] })J");
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"Shown.Awake", "Hidden.Awake", "Shown.OnEnable"}));
}

// A reference field the file does not mention is looked up under the field's own name, so ByName's
// Target finds the object called "Target". A string in the file takes the place of that name, and
// slashes make it a path. "Target" stands last in the file, after the objects that refer to it, so
// references can be bound only once all the objects exist.
TEST_F(SceneFile, BindsReferencesByNameMappingAndPath) {
  MustLoad(R"J({ "objects": [
      { "name": "NextButton" },
      { "name": "StoryNextButton" },
      { "name": "Story", "children": [ { "name": "Panel", "children": [ { "name": "Mark" } ] } ] },
      { "name": "ByName", "components": [ { "type": "Linker", "List": ["NextButton", "Story/Panel/Mark"] } ] },
      { "name": "Mapped", "components": [ { "type": "Linker", "Target": "StoryNextButton", "Extra": "Story/Panel" } ] },
      { "name": "Unbound", "components": [ { "type": "Linker", "Extra": null } ] },
      { "name": "Target" } ] })J");
  Linker* byName = Obj("ByName").Get<Linker>();
  EXPECT_EQ(byName->Target.Get(), S().Find("Target"));
  EXPECT_FALSE(byName->Extra);  // optional and nobody is called "Extra"
  // Each entry of a reference list is bound by itself and keeps its place, so a plain name and a
  // path can stand in one list. The size is asserted first because the next checks index into the
  // list.
  ASSERT_EQ(byName->List.size(), 2u);
  EXPECT_EQ(byName->List[0].Get(), S().Find("NextButton"));
  EXPECT_EQ(byName->List[1].Get(), S().Find("Story/Panel/Mark"));
  Linker* mapped = Obj("Mapped").Get<Linker>();
  EXPECT_EQ(mapped->Target.Get(), S().Find("StoryNextButton"));
  EXPECT_EQ(mapped->Extra.Get(), S().Find("Story/Panel"));
  EXPECT_FALSE(Obj("Unbound").Get<Linker>()->Extra);  // optional, left unbound on purpose
}

// An optional reference that names no object reads as empty; used anyway, it
// does nothing and says so once, naming the object and the field. A reference
// to an object destroyed during play stands in quietly.
TEST_F(SceneFile, AnUnboundReferenceUsedAnywayIsLoggedOnceAndDoesNothing) {
  // The two Linkers reach the same empty state in different ways: Ctl leaves "Extra" out and no
  // object has that name, while Off sets it to null.
  MustLoad(R"J({ "objects": [
      { "name": "Target" },
      { "name": "Hud", "children": [
        { "name": "Ctl", "components": [ { "type": "Linker" } ] },
        { "name": "Off", "components": [ { "type": "Linker", "Extra": null } ] } ] } ] })J");
  Linker* ctl = S().Find("Hud/Ctl")->Get<Linker>();
  Linker* off = S().Find("Hud/Off")->Get<Linker>();
  // The reference is tested before the log is cleared, so the lines compared further down can come
  // only from the uses through the arrow.
  ASSERT_FALSE(ctl->Extra);
  game.Svc().log.Clear();

  ctl->Extra->SetActive(true);
  ctl->Extra->SetActive(false);
  ObjRef copy = ctl->Extra;  // a copy is the same reference: still one line
  copy->SetActive(true);
  off->Extra->SetActive(true);
  // Four uses give two lines. The three through Ctl, one of them by way of the copy, count as one
  // reference, while Off's field of the same name is reported separately. "Once" therefore means
  // once for each owning object's reference, not once for each field name.
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{
                "scene: object \"Hud/Ctl\" uses reference \"Linker.Extra\", which names no "
                "object; the use does nothing",
                "scene: object \"Hud/Off\" uses reference \"Linker.Extra\", which names no "
                "object; the use does nothing"}));
  // An empty reference yields the scene's inert object when it is dereferenced. Calls such as
  // SetActive therefore land on a real object and need no null check by the caller.
  EXPECT_EQ(&*ctl->Extra, &S().Inert());

  game.Svc().log.Clear();
  // Nothing flushes destroyed objects between this call and the use below, so the reference has to
  // stop leading to the old object as soon as Destroy returns.
  S().Destroy(S().Find("Target"));
  ctl->Target->SetActive(true);
  EXPECT_EQ(&*ctl->Target, &S().Inert());
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(SceneFile, TemplateReferencesLookInsideTheTemplateFirst) {
  // Two objects are called "Target", one in the tree and one inside the template. For the
  // template's own Linker the inner one wins and the pair does not count as ambiguous. "Field"
  // exists only in the tree, so that lookup falls back to it.
  MustLoad(R"J({ "objects": [ { "name": "Target" }, { "name": "Field" } ],
    "templates": [
      { "name": "Customer", "components": [ { "type": "Linker", "Extra": "Field" } ],
        "children": [ { "name": "Target" } ] } ] })J");
  GameObject* customer = S().Template("Customer");
  Linker* l = customer->Get<Linker>();
  EXPECT_EQ(l->Target.Get(), customer->Find("Target"));
  EXPECT_EQ(l->Extra.Get(), S().Find("Field"));

  // A clone points at its own child and still at the shared field.
  GameObject& c = S().Instantiate(*customer, S().Find("Field"));
  // Cloning has to redirect a reference that points inside the template to the matching object of
  // the copy. Copied unchanged, it would still lead to the template's child, and the clone would
  // act on an object outside the tree.
  EXPECT_EQ(c.Get<Linker>()->Target.Get(), c.Find("Target"));
  EXPECT_EQ(c.Get<Linker>()->Extra.Get(), S().Find("Field"));
}

// "onClick" may be one string with actions separated by semicolons, or a list with one action in
// each string. The part before the dot names a component type. Neither button object carries a
// Probe, so the calls go to Controller, the one object that does.
TEST_F(SceneFile, ButtonActionsRunWithTheirArguments) {
  MustLoad(R"J({ "objects": [
      { "name": "Controller", "tag": "Script", "components": [ { "type": "Probe" } ] },
      { "name": "Top2", "tag": "Top2",
        "button": { "onClick": "Probe.Feed(3); Probe.Say(self.tag) ;Probe.Ping" } },
      { "name": "Story", "button": { "onClick": ["Probe.Say(\"Opening; again\")", "Probe.Feed(-2)", "Probe.Say(self.name)"] } } ] })J");
  Probe* controller = Obj("Controller").Get<Probe>();
  Button* top = Obj("Top2").Get<Button>();
  ASSERT_EQ(top->OnClick.size(), 3u);
  // The stored text is the action as written, without the blanks around it: the space before the
  // second semicolon is gone.
  EXPECT_EQ(top->OnClick[1].text, "Probe.Say(self.tag)");
  top->Click();
  EXPECT_EQ(controller->Calls, (std::vector<std::string>{"Feed 3", "Say Top2", "Ping"}));

  // self.tag is read when the button is pressed, not when the scene loads.
  Obj("Top2").Tag = "Top0";
  controller->Calls.clear();
  top->Click();
  // Only the middle action depends on the tag, so it alone is compared here. Had "Top2" been
  // copied into the action at load, this would still say "Say Top2".
  EXPECT_EQ(controller->Calls[1], "Say Top0");

  controller->Calls.clear();
  Obj("Story").Get<Button>()->Click();
  // The semicolon in "Opening; again" is inside quotes and so does not split the action. The entry
  // stays one call with the whole text as its argument.
  EXPECT_EQ(controller->Calls,
            (std::vector<std::string>{"Say Opening; again", "Feed -2", "Say Story"}));
}

// Two objects carry a Probe here, which stops the load when the button's object has none itself,
// as the "two action targets" case below shows. Own carries one, and that settles the choice
// before any other object is considered.
TEST_F(SceneFile, AButtonOnACarrierCallsItsOwnObject) {
  MustLoad(R"J({ "objects": [
      { "name": "Controller", "components": [ { "type": "Probe" } ] },
      { "name": "Own", "components": [ { "type": "Probe" } ], "button": { "onClick": "Probe.Ping()" } } ] })J");
  Obj("Own").Get<Button>()->Click();
  EXPECT_TRUE(Obj("Controller").Get<Probe>()->Calls.empty());
  EXPECT_EQ(Obj("Own").Get<Probe>()->Calls, (std::vector<std::string>{"Ping"}));
}

TEST_F(SceneFile, ClickWithTheTargetGoneOnlyLogs) {
  MustLoad(R"J({ "objects": [
      { "name": "Controller", "components": [ { "type": "Probe" } ] },
      { "name": "B", "button": { "onClick": "Probe.Ping" } } ] })J");
  // The button was bound while Controller existed, so the load succeeds and the target is lost
  // only afterwards. From then on a press has nothing to call and must leave a log line instead.
  S().Destroy(S().Find("Controller"));
  game.Svc().log.Clear();
  Obj("B").Get<Button>()->Click();
  // The exact count matters twice: a press logs one line and no more, and the checks below may
  // read the first entry only if there is one.
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_NE(LogLines()[0].find("Probe.Ping"), std::string::npos);
  EXPECT_NE(LogLines()[0].find("gone"), std::string::npos);
}

// The button sits on the child "Hit" and the Probe on its parent, so the action points from one
// object of the template to another. Each clone needs that link moved to its own Probe. Two clones
// are made, and the press on the second must leave both the first and the template untouched.
TEST_F(SceneFile, ClonedTemplateButtonsCallTheClone) {
  MustLoad(R"J({ "objects": [ { "name": "Field" } ],
    "templates": [ { "name": "Item", "components": [ { "type": "Probe" } ],
                     "children": [ { "name": "Hit", "button": { "onClick": "Probe.Feed(1)" } } ] } ] })J");
  GameObject& a = S().Instantiate(*S().Template("Item"), S().Find("Field"));
  GameObject& b = S().Instantiate(*S().Template("Item"), S().Find("Field"));
  b.Find("Hit")->Get<Button>()->Click();
  EXPECT_TRUE(a.Get<Probe>()->Calls.empty());
  EXPECT_EQ(b.Get<Probe>()->Calls, (std::vector<std::string>{"Feed 1"}));
  EXPECT_TRUE(S().Template("Item")->Get<Probe>()->Calls.empty());
}

// Each broken file fails with a message holding all the given pieces, and the
// scene keeps only what it had.
TEST_F(SceneFile, FaultsStopTheLoadWithAClearMessage) {
  // One row is one broken scene file. The label is printed when a check fails, the text is the
  // whole file, and every piece must occur somewhere in the error. Listing pieces keeps the test
  // independent of the wording between them, while escaped quotes inside a piece require the
  // message to quote that name.
  struct Case {
    const char* what;
    const char* text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"missing reference",
       R"J({"objects": [{"name": "Story", "children": [
          {"name": "Ctl", "components": [{"type": "Linker", "Target": "StoryNextButton"}]}]}]})J",
       {"scene/broken.json", "\"Story/Ctl\"", "Linker", "\"Target\"", "\"StoryNextButton\""}},
      {"reference by field name missing",
       R"J({"objects": [{"name": "Ctl", "components": [{"type": "Linker"}]}]})J",
       {"scene/broken.json", "\"Ctl\"", "no object named \"Target\""}},
      {"ambiguous reference",
       R"J({"objects": [{"name": "A", "children": [{"name": "Target"}]},
          {"name": "B", "children": [{"name": "Target"}]},
          {"name": "Ctl", "components": [{"type": "Linker"}]}]})J",
       {"scene/broken.json", "\"Ctl\"", "\"Target\"", "2 objects", "A/Target", "B/Target"}},
      {"null for a required reference",
       R"J({"objects": [{"name": "Target"},
          {"name": "Ctl", "components": [{"type": "Linker", "Target": null}]}]})J",
       {"scene/broken.json", "\"Ctl\"", "\"Target\" is null"}},
      {"ambiguous optional reference",
       R"J({"objects": [{"name": "Extra"}, {"name": "Extra"},
          {"name": "Target"}, {"name": "Ctl", "components": [{"type": "Linker"}]}]})J",
       {"\"Ctl\"", "\"Extra\"", "2 objects"}},
      {"unknown component type",
       R"J({"objects": [{"name": "Ctl", "components": [{"type": "GameControler"}]}]})J",
       {"scene/broken.json", "\"Ctl\"", "unknown component type \"GameControler\""}},
      {"unknown action",
       R"J({"objects": [{"name": "P", "components": [{"type": "Probe"}]},
          {"name": "Btn", "button": {"onClick": "Probe.Fed(1)"}}]})J",
       {"scene/broken.json", "\"Btn\"", "\"Probe.Fed(1)\"", "unknown action \"Probe.Fed\""}},
      {"action of an unknown type",
       R"J({"objects": [{"name": "Btn", "button": {"onClick": "Nobody.Feed(1)"}}]})J",
       {"\"Btn\"", "unknown component type \"Nobody\""}},
      {"string for an int",
       R"J({"objects": [{"name": "P", "components": [{"type": "Probe"}]},
          {"name": "Btn", "button": {"onClick": "Probe.Feed(\"one\")"}}]})J",
       {"\"Btn\"", "Probe.Feed takes an int, given a string"}},
      {"self.tag for an int",
       R"J({"objects": [{"name": "P", "components": [{"type": "Probe"}]},
          {"name": "Btn", "button": {"onClick": "Probe.Feed(self.tag)"}}]})J",
       {"\"Btn\"", "Probe.Feed takes an int, given self.tag"}},
      {"argument for none",
       R"J({"objects": [{"name": "P", "components": [{"type": "Probe"}]},
          {"name": "Btn", "button": {"onClick": "Probe.Ping(2)"}}]})J",
       {"\"Btn\"", "Probe.Ping takes no argument, given an int"}},
      {"no argument for an int",
       R"J({"objects": [{"name": "P", "components": [{"type": "Probe"}]},
          {"name": "Btn", "button": {"onClick": "Probe.Feed"}}]})J",
       {"\"Btn\"", "Probe.Feed takes an int, given no argument"}},
      {"action syntax",
       R"J({"objects": [{"name": "Btn", "button": {"onClick": "Probe.Feed(1"}}]})J",
       {"\"Btn\"", "expected ')'", "Probe.Feed(1"}},
      {"no action target",
       R"J({"objects": [{"name": "Btn", "button": {"onClick": "Probe.Ping"}}]})J",
       {"\"Btn\"", "no object carries a Probe"}},
      {"two action targets",
       R"J({"objects": [{"name": "P1", "components": [{"type": "Probe"}]},
          {"name": "P2", "components": [{"type": "Probe"}]},
          {"name": "Btn", "button": {"onClick": "Probe.Ping"}}]})J",
       {"\"Btn\"", "2 objects carry a Probe", "P1", "P2"}},
      {"malformed JSON",
       "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
       {"scene/broken.json", "malformed JSON", "line 2"}},
      {"wrong value kind",
       R"J({"objects": [{"name": "P", "components": [{"type": "Probe", "Count": "sixty"}]}]})J",
       {"\"P\"", "component \"Probe\"", "field \"Count\" wants an int, got \"sixty\""}},
      {"fraction for an int",
       R"J({"objects": [{"name": "P", "components": [{"type": "Probe", "Count": 1.5}]}]})J",
       {"\"P\"", "\"Count\"", "wants an int"}},
      {"int out of range",
       R"J({"objects": [{"name": "P", "components": [{"type": "Probe", "Count": 3000000000}]}]})J",
       {"\"Count\"", "wants an int"}},
      {"bad colour",
       R"J({"objects": [{"name": "P", "image": {"color": "#12345"}}]})J",
       {"\"P\"", "image", "\"color\"", "colour"}},
      {"bad choice",
       R"J({"objects": [{"name": "L", "text": {"align": "middle"}}]})J",
       {"\"L\"", "\"align\"", "\"left\", \"center\", \"right\""}},
      {"fixed array length",
       R"J({"objects": [{"name": "P", "components": [{"type": "Probe", "Record": ["a"]}]}]})J",
       {"\"Record\"", "3 strings"}},
      {"unknown field",
       R"J({"objects": [{"name": "P", "components": [{"type": "Probe", "FSP": 60}]}]})J",
       {"\"P\"", "unknown field \"FSP\""}},
      {"unknown widget field",
       R"J({"objects": [{"name": "P", "image": {"sprit": "UI/x"}}]})J",
       {"\"P\"", "image", "unknown field \"sprit\""}},
      {"unknown object key",
       R"J({"objects": [{"name": "P", "childs": []}]})J",
       {"\"P\"", "unknown key \"childs\""}},
      {"nameless object",
       R"J({"objects": [{"name": "P", "children": [{"tag": "x"}]}]})J",
       {"scene/broken.json", "\"P\"", "\"children\" entry 1", "\"name\""}},
      {"rect of the wrong kind",
       R"J({"objects": [{"name": "P", "rect": {"pos": "0,0"}}]})J",
       {"\"P\"", "rect", "\"pos\""}},
      {"reference of the wrong kind",
       R"J({"objects": [{"name": "P", "components": [{"type": "Linker", "Target": 3}]}]})J",
       {"\"P\"", "\"Target\"", "object name"}},
      {"doubled widget",
       R"J({"objects": [{"name": "P", "image": {}, "components": [{"type": "Image"}]}]})J",
       {"\"P\"", "a second Image component"}},
      {"a template's renamed child, with a same-named child in another template",
       R"J({"templates": [
          {"name": "Customer", "components": [{"type": "Linker"}], "children": [{"name": "Targte"}]},
          {"name": "Library", "children": [{"name": "Target"}]}]})J",
       {"template \"Customer\"", "no object named \"Target\""}},
      {"template fault",
       R"J({"templates": [{"name": "Customer", "children": [{"name": "Face",
          "components": [{"type": "Linker", "Target": "Nose"}]}]}]})J",
       {"template \"Customer/Face\"", "\"Nose\""}},
      {"not an object", R"J([1, 2])J", {"scene/broken.json", "one JSON object"}},
      {"include without resources",
       R"J({"include": ["menu.json"]})J",
       {"scene/menu.json", "cannot be read"}},
  };
  // This object stands for a scene already in use. It carries a Life component, so a failed load
  // that woke old objects along with new ones would show in the log.
  GameObject& before = S().Create("Existing");
  before.Add<Life>();
  // The count is taken after "Existing" was added and then serves all rows. They share one scene,
  // so anything a failed load left behind would also upset the rows after it.
  const size_t rootChildren = S().Root().Children().size();
  for (const Case& c : cases) {
    // Clearing at the start of each pass drops what adding the Life component or an earlier row
    // may have logged, so the last check sees this load alone.
    game.Svc().log.Clear();
    // Load hands back its result, which suits a test that wants the failure and its message.
    // MustLoad is for the texts that have to succeed.
    SceneLoadResult r = Load(c.text, "scene/broken.json");
    EXPECT_FALSE(r.ok) << c.what;
    for (const std::string& piece : c.pieces)
      EXPECT_NE(r.error.find(piece), std::string::npos)
          << c.what << ": \"" << piece << "\" not in: " << r.error;
    EXPECT_EQ(S().Root().Children().size(), rootChildren) << c.what;
    // Templates hang under a root of their own, so the child count of the scene root would not
    // reveal one left over from a failed load.
    EXPECT_TRUE(S().TemplateRoot().Children().empty()) << c.what;
    EXPECT_TRUE(LogLines().empty()) << c.what << ": nothing may wake up";
  }
}

// Files on disk: includes are read relative to the including file.
class SceneFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder, so two tests of this class do not share files. The
    // folder is also emptied before use, since a run that was cut short may have left scene files
    // that a later include could find.
    root = std::filesystem::temp_directory_path() /
           ("burger_scene_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scene");
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  // The path is relative to the test's folder, and its directory must already exist, because a
  // file stream does not create directories. The stream is a temporary that closes at the end of
  // the statement, so the text is on disk before a Game reads it.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  // The caller owns the game and calls Load itself, so each test can check the result and the
  // message. The registration function is passed in so that scene files can name test types such
  // as Probe and Linker. Echo is turned off to keep the game's log lines out of the test output.
  std::unique_ptr<Game> MakeGame(const std::string& scene) {
    GameOptions o;
    o.assets = root;
    o.scene = scene;
    o.registerComponents = RegisterTestComponents;
    auto g = std::make_unique<Game>(o);
    g->Svc().log.SetEcho(false);
    return g;
  }
  std::filesystem::path root;
};

TEST_F(SceneFiles, GameLoadReadsIncludesInOrder) {
  // The objects of included files come first, in the order of the list, and the including file's
  // own come last, hence Menu, Game, Controller. The names are relative to scene/main.json, so
  // "menu.json" means scene/menu.json.
  Write("scene/main.json", R"J({ "include": ["menu.json", "game.json"],
                                 "objects": [ { "name": "Controller", "components": [ { "type": "Probe" } ] } ] })J");
  Write("scene/menu.json", R"J({ "objects": [ { "name": "Menu", "children": [
                                   { "name": "ButtonStart", "button": { "onClick": "Probe.Feed(1)" } } ] } ] })J");
  Write(
      "scene/game.json",
      R"J({ "objects": [ { "name": "Game", "components": [ { "type": "Linker", "Target": "Menu" } ] } ],
                                 "templates": [ { "name": "Coin" } ] })J");
  auto g = MakeGame("scene/main.json");
  std::string error;
  ASSERT_TRUE(g->Load(&error)) << error;
  const auto& top = g->GetScene().Root().Children();
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0]->Name, "Menu");
  EXPECT_EQ(top[1]->Name, "Game");
  EXPECT_EQ(top[2]->Name, "Controller");
  // Binding spans files: this reference stands in game.json and its object in menu.json. The
  // button goes further still, since its Probe is in main.json, whose objects are added last.
  // Actions, like references, can therefore be bound only after all files are read.
  EXPECT_EQ(g->GetScene().Find("Game")->Get<Linker>()->Target.Get(), g->GetScene().Find("Menu"));
  EXPECT_NE(g->GetScene().Template("Coin"), nullptr);
  // A bare name also finds an object deeper in the tree: ButtonStart is a child of Menu, yet no
  // path is given.
  g->GetScene().Find("ButtonStart")->Get<Button>()->Click();
  EXPECT_EQ(g->GetScene().Find("Controller")->Get<Probe>()->Calls,
            (std::vector<std::string>{"Feed 1"}));
}

TEST_F(SceneFiles, IncludeFaultsNameTheFiles) {
  // The map goes from path to content. Its sorted order has no effect, because all files of a row
  // are written before the game loads.
  struct Case {
    std::map<std::string, std::string> files;
    std::vector<std::string> pieces;
  };
  // A cycle is reported as the whole chain, back to the file that closes it. For the path with two
  // "..", the first step leads from scene/ up to the assets folder and the second out of it, so
  // the load is refused. A fault inside an included file names that file, while a missing one is
  // named together with the file that asked for it.
  const Case cases[] = {
      {{{"scene/main.json", R"J({"include": ["a.json"]})J"},
        {"scene/a.json", R"J({"include": ["main.json"]})J"}},
       {"include cycle", "scene/main.json -> scene/a.json -> scene/main.json"}},
      {{{"scene/main.json", R"J({"include": ["missing.json"]})J"}},
       {"scene/missing.json", "cannot be read", "included from scene/main.json"}},
      {{{"scene/main.json", R"J({"include": ["../../etc/passwd"]})J"}},
       {"scene/main.json", "leaves the assets folder"}},
      {{{"scene/main.json", R"J({"include": ["a.json"]})J"},
        {"scene/a.json", R"J({"objects": [{"name": "X", "components": [{"type": "Linker"}]}]})J"}},
       {"scene/a.json", "\"X\"", "\"Target\""}},
      {{{"scene/main.json", R"J({"include": ["a.json", "a.json"]})J"}, {"scene/a.json", R"J({})J"}},
       {"scene/a.json", "included twice"}},
  };
  for (const Case& c : cases) {
    for (auto& [file, text] : c.files) Write(file, text);
    // Each row gets a new game, so the check for an empty tree concerns this load alone.
    auto g = MakeGame("scene/main.json");
    std::string error;
    EXPECT_FALSE(g->Load(&error));
    for (const std::string& piece : c.pieces)
      EXPECT_NE(error.find(piece), std::string::npos) << "\"" << piece << "\" not in: " << error;
    EXPECT_TRUE(g->GetScene().Root().Children().empty());
    // Without this, the files of one row would still be there for the next, and an include meant
    // to be missing could be found.
    std::filesystem::remove_all(root / "scene");
    std::filesystem::create_directories(root / "scene");
  }
}

TEST(ActionText, ParsesEveryArgumentKind) {
  std::vector<Action> out;
  std::string error;
  // The text mixes the spellings allowed: blanks around actions, a plus sign, an escaped quote and
  // a closing semicolon. The last semicolon does not add an empty sixth action.
  ASSERT_TRUE(ParseActions(R"J( A.B ; C_1.D(+12);E.F("x\"y"); G.H(self.tag);I.J(self.name); )J",
                           out, &error))
      << error;
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0].component, "A");
  EXPECT_EQ(out[0].method, "B");
  EXPECT_EQ(out[0].arg.kind, ActionArg::Kind::None);
  EXPECT_EQ(out[1].arg.kind, ActionArg::Kind::Int);
  EXPECT_EQ(out[1].arg.i, 12);
  // The raw string passes the backslash on unchanged, so it is the action parser that turns the
  // escaped quote into a plain one, leaving x"y.
  EXPECT_EQ(out[2].arg.s, "x\"y");
  EXPECT_EQ(out[3].arg.kind, ActionArg::Kind::SelfTag);
  EXPECT_EQ(out[4].arg.kind, ActionArg::Kind::SelfName);
  EXPECT_EQ(out[4].text, "I.J(self.name)");
  // These cover missing parts, unclosed brackets and quotes, a number too large for an int,
  // unknown words as arguments, and text left over after a complete action. "A.B C.D" fails
  // because only a semicolon separates actions. Only the return value is checked, not what a
  // failed parse leaves in the list.
  for (const char* bad : {"A", "A.", ".B", "A.B(", "A.B(1", "A.B(\"x)", "A.B(99999999999)",
                          "A.B(self.colour)", "A.B(x)", "A.B C.D", "A.B(1)x"})
    EXPECT_FALSE(ParseActions(bad, out, &error)) << bad;
}

}  // namespace
}  // namespace testscene
