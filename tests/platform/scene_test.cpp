// The scene tree rules the game leans on: destroy at once, handles that go
// empty, tag search, cloning with reference remapping, child paths and the
// enable/disable lifecycle.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace testscene {
namespace {

using SceneRules = SceneTest;

TEST_F(SceneRules, DestroyIsImmediateAndReferencesGoEmpty) {
  GameObject& a = S().Create("A");
  a.Tag = "Customer";
  GameObject& b = S().Create("B", &a);
  b.Tag = "Customer";
  a.Add<Life>();
  S().AwakeTree(S().Root());
  ObjRef refA(&a), refB(&b);

  S().Destroy(&a);

  EXPECT_EQ(S().Find("A"), nullptr);
  EXPECT_EQ(S().Find("B"), nullptr);
  EXPECT_EQ(S().FindWithTag("Customer"), nullptr);
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refB);
  // A reference to something destroyed still gives an object to talk to.
  EXPECT_EQ(refB->Name, "(missing)");
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnDestroy"}));

  // Freed at the end of the frame; a new object reusing the slot is not the old one.
  S().FlushDestroyed();
  GameObject& c = S().Create("C");
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refB);
  EXPECT_TRUE(ObjRef(&c));
}

TEST_F(SceneRules, TagSearchAfterDestroyKeepsTreeOrder) {
  GameObject& field = S().Create("Field");
  std::vector<GameObject*> made;
  for (const char* n : {"C1", "C2", "C3", "C4"}) {
    GameObject& o = S().Create(n, &field);
    o.Tag = "Customer";
    made.push_back(&o);
  }
  made[3]->SetActive(false);  // tags find active objects only
  ASSERT_EQ(S().FindAllWithTag("Customer").size(), 3u);

  S().Destroy(made[1]);
  auto left = S().FindAllWithTag("Customer");
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0]->Name, "C1");
  EXPECT_EQ(left[1]->Name, "C3");
  EXPECT_EQ(S().FindWithTag("Customer")->Name, "C1");

  // Destroying all of them in a loop over the search leaves none, right away.
  for (GameObject* o : S().FindAllWithTag("Customer")) S().Destroy(o);
  EXPECT_TRUE(S().FindAllWithTag("Customer").empty());
  made[3]->SetActive(true);
  EXPECT_EQ(S().FindWithTag("Customer"), made[3]);
}

TEST_F(SceneRules, CloneRemapsInsideReferencesAndKeepsOutsideOnes) {
  GameObject& outside = S().Create("Outside");
  GameObject& tpl = S().Create("Customer", &S().TemplateRoot());
  GameObject& face = S().Create("Face", &tpl);
  Linker& l = tpl.Add<Linker>();
  l.Target = ObjRef(&face);
  l.Extra = ObjRef(&outside);
  l.List = {ObjRef(&tpl), ObjRef(&outside)};

  GameObject& field = S().Create("Field");
  GameObject& copy = S().Instantiate(tpl, &field, Vec3{30, 40, 0});
  Linker* cl = copy.Get<Linker>();
  ASSERT_NE(cl, nullptr);
  EXPECT_EQ(copy.Parent(), &field);
  EXPECT_EQ(copy.WorldPosition(), (Vec3{30, 40, 0}));
  EXPECT_EQ(cl->Target.Get(), copy.Find("Face"));
  EXPECT_NE(cl->Target.Get(), &face);
  EXPECT_EQ(cl->Extra.Get(), &outside);
  ASSERT_EQ(cl->List.size(), 2u);
  EXPECT_EQ(cl->List[0].Get(), &copy);
  EXPECT_EQ(cl->List[1].Get(), &outside);
  // The template itself is untouched.
  EXPECT_EQ(l.Target.Get(), &face);
}

TEST_F(SceneRules, ChildPathLookup) {
  GameObject& panel = S().Create("Panel");
  GameObject& mask = S().Create("Mask", &panel);
  S().Create("AllColor", &S().Create("Mask", &S().Create("Other")));
  GameObject& all = S().Create("AllColor", &mask);

  EXPECT_EQ(panel.Find("Mask/AllColor"), &all);
  EXPECT_EQ(S().Find("Panel/Mask/AllColor"), &all);
  EXPECT_EQ(S().Find("Other/Mask/AllColor")->Parent()->Parent()->Name, "Other");
  EXPECT_EQ(panel.Find("Mask/Nothing"), nullptr);
  EXPECT_EQ(panel.Find("AllColor"), nullptr);  // a path starts at direct children
  EXPECT_EQ(S().Find("Mask/AllColor"), &all);  // the first "Mask" in tree order with that child
}

TEST_F(SceneRules, EnableAndDisableFollowTheHierarchy) {
  GameObject& parent = S().Create("P");
  GameObject& child = S().Create("C", &parent);
  GameObject& grandchild = S().Create("G", &child);
  parent.Add<Life>();
  child.Add<Life>();
  grandchild.Add<Life>();
  grandchild.SetActive(false);
  S().AwakeTree(S().Root());
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"P.Awake", "C.Awake", "G.Awake", "P.OnEnable",
                                                  "C.OnEnable"}));
  game.Svc().log.Clear();

  parent.SetActive(false);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"P.OnDisable", "C.OnDisable"}));
  game.Svc().log.Clear();

  grandchild.SetActive(true);  // still under an inactive parent: nothing
  EXPECT_TRUE(LogLines().empty());
  EXPECT_FALSE(grandchild.ActiveInHierarchy());

  parent.SetActive(true);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"P.OnEnable", "C.OnEnable", "G.OnEnable"}));
  game.Svc().log.Clear();

  // A component switched off on an active object gets OnDisable alone; it is
  // not told again when its object goes inactive.
  child.Get<Life>()->SetEnabled(false);
  parent.SetActive(false);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"C.OnDisable", "P.OnDisable", "G.OnDisable"}));
}

TEST_F(SceneRules, StartComesOnceBeforeTheFirstUpdate) {
  GameObject& a = S().Create("A");
  a.Add<Life>();
  GameObject& b = S().Create("B");
  b.Add<Life>();
  b.SetActive(false);
  S().AwakeTree(S().Root());
  game.Svc().log.Clear();

  game.Frame(1 / 60.f);
  game.Frame(1 / 60.f);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"A.Start", "A.Update", "A.Update"}));
  game.Svc().log.Clear();
  b.SetActive(true);
  game.Frame(1 / 60.f);
  // Every start of a frame comes before any update of it.
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"B.OnEnable", "B.Start", "A.Update", "B.Update"}));
}

}  // namespace
}  // namespace testscene
