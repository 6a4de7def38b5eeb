#pragma once
// A whole game from the real assets, headless, on a hand-stepped clock, with its
// own in-memory store: the harness of the run controller's tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/game.h"
#include "platform/game_object.h"
#include "platform/widgets.h"
#include "run/register.h"

class RunFixture : public ::testing::Test {
 protected:
  std::unique_ptr<Game> game;
  bool debugPanel = false;  // the next Start is a game started with --debug

  void SetUp() override { Start(); }

  // A fresh game; with a store file, a later Start on the same file is a later launch.
  // A store that cannot take everything (read-only, full), for the next Start.
  Store::Limits storeLimits;
  void Start(uint64_t seed = 7, int screenW = 720, int screenH = 1280,
             std::optional<std::filesystem::path> store = std::nullopt) {
    game.reset();
    GameOptions o;
    o.screenWidth = screenW;
    o.screenHeight = screenH;
    o.store = store;
    o.assets = BURGER_ASSET_OUT;
    o.seed = seed;
    o.debug = debugPanel;
    o.registerComponents = RegisterGameComponents;
    game = std::make_unique<Game>(o);
    game->Svc().log.SetEcho(false);
    game->Svc().store.SetLimits(storeLimits);
    std::string error;
    ASSERT_TRUE(game->Load(&error)) << error;
    game->RunFrames(2);
  }

  Scene& S() { return game->GetScene(); }
  GameObject* Find(const std::string& name) { return S().Find(name); }
  template <class T>
  T* Comp() {
    return S().FindComponent<T>();
  }
  bool Visible(const std::string& name) {
    GameObject* o = Find(name);
    return o && o->ActiveInHierarchy();
  }
  // A tap at the object's centre, through the real input path.
  void Tap(const std::string& name) {
    GameObject* o = Find(name);
    ASSERT_NE(o, nullptr) << name;
    game->Tap(o->WorldRect().center);
    game->RunFrames(1);
  }
  void Seconds(double s) { game->RunSeconds(s); }
  // Runs until the object shows (false after `limit` seconds of game time).
  bool Until(const std::string& name, double limit = 10) {
    for (double t = 0; t < limit; t += 1.0 / 60) {
      if (Visible(name)) return true;
      game->RunFrames(1);
    }
    return Visible(name);
  }
};
