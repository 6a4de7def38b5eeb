#pragma once
// The platform services one Game owns. Components reach them through their scene
// (Component::Svc()); tests can make as many Games side by side as they like.
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/component_registry.h"
#include "platform/fonts.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scroll_view.h"
#include "platform/sequence.h"
#include "platform/store.h"
#include "platform/tween.h"

struct Services {
  Log log;
  Clock clock;
  Random random;
  Application app;
  Resources resources;
  Fonts fonts;
  Store store;
  Audio audio;
  Physics physics;
  Sequences seq;
  Tweens tweens;
  ScrollInput scroll;  // this frame's drags and wheel turns
  ComponentRegistry registry;
  bool headless = true;
  bool debug = false;  // started with --debug: the debug panel is offered
  // Set by a component that cannot go on (a missing or broken table): the game
  // stops before the menu with this message, and nothing is written to the store.
  std::string fatal;
  void Fail(const std::string& message) {
    if (fatal.empty()) fatal = message;
    log.Write(message);
  }

  Services() {
    seq.SetLog(&log);
    resources.SetLog(&log);
    audio.SetResources(&resources);
    audio.SetLog(&log);
  }
};
