#pragma once
// A button action: a registered operation of a component, named in the scene as
// "GameController.Feed(1)", "GameController.SelectItem(self.tag)" or
// "StoryController.StartStory(\"Opening\")". The target object is resolved when
// the scene loads (the button's own object if it carries the component, else the
// one object of the scene that does).
#include <string>

#include "platform/obj_ref.h"

struct ActionArg {
  enum class Kind { None, Int, String, SelfTag, SelfName };
  Kind kind = Kind::None;
  int i = 0;
  std::string s;
};

struct Action {
  std::string text;       // as written in the scene file, for messages
  std::string component;  // component type name
  std::string method;
  ActionArg arg;
  ObjRef target;  // the object carrying the component
};
