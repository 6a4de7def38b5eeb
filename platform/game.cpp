#include "platform/game.h"

#include <algorithm>
#include <cmath>

#include "platform/platform_components.h"
#include "platform/renderer.h"
#include "platform/scene_loader.h"
#include "platform/widgets.h"

Game::Game(GameOptions options) : options_(std::move(options)) {
  services_ = std::make_unique<Services>();
  Services& s = *services_;
  s.headless = options_.headless;
  s.debug = options_.debug;
  s.random.Seed(options_.seed);
  s.app.ScreenWidth = options_.screenWidth;
  s.app.ScreenHeight = options_.screenHeight;
  s.resources.SetRoot(options_.assets);
  scene_ = std::make_unique<Scene>(s);
}

// The scene's objects reach the services while they are torn down.
Game::~Game() { scene_.reset(); }

bool Game::Load(std::string* error) {
  Services& s = *services_;
  auto fail = [&](const std::string& message) {
    s.log.Write(message);
    if (error) *error = message;
    return false;
  };
  s.resources.SetRoot(options_.assets);
  s.resources.LoadSpriteManifest();
  // Headless tests may run without generated fonts; a window cannot.
  if (!s.fonts.Load(s.resources, &s.log) && !s.headless)
    return fail("no font could be loaded from " + (options_.assets / "fonts").string());
  RegisterPlatformComponents(s.registry);
  if (options_.registerComponents) options_.registerComponents(s.registry);
  s.seq.SetClock(s.clock.Time, s.clock.Frame);
  SceneLoadResult r = LoadSceneFile(*scene_, s.registry, s.resources, options_.scene);
  if (!r.ok) return fail(r.error);
  if (!s.fatal.empty()) {
    if (error) *error = s.fatal;
    return false;
  }
  // The store opens only once the scene and its tables stand: a game that
  // cannot start leaves the player's saves exactly as they were. Components
  // read it from their start-up on, which comes with the first frame.
  const std::filesystem::path store =
      options_.store ? *options_.store : std::filesystem::path(":memory:");
  if (!s.store.Open(store, &s.log))
    return fail("the store " + store.string() + " cannot be opened");
  return true;
}

void Game::Frame(float dt) {
  Services& s = *services_;
  s.clock.DeltaTime = dt;
  s.clock.Time += dt;
  ++s.clock.Frame;
  s.seq.SetClock(s.clock.Time, s.clock.Frame);
  s.audio.SetFrame(s.clock.Frame);

  // Components start before anything of the frame reaches them, taps included:
  // a control must never act on a component that has not done its start-up.
  scene_->StartComponents();
  std::vector<PointerEvent> events;
  events.swap(pending_);
  for (const PointerEvent& e : events) Deliver(e);
  // A held control that went away or stopped taking taps (input switched off,
  // hidden, made not interactable) loses the press: its release does nothing.
  if (!pressed_.IsNull() && !PressedButton()) {
    if (GameObject* o = scene_->Resolve(pressed_))
      if (Button* b = o->Get<Button>()) b->Pressed = false;
    pressed_ = {};
  }
  s.scroll.events.swap(pendingScrolls_);
  pendingScrolls_.clear();

  scene_->UpdateComponents();
  s.scroll.events.clear();
  s.seq.Tick(s.clock.Time, s.clock.Frame);
  s.tweens.Tick(dt);
  s.physics.Step(dt);
  scene_->LateUpdateComponents();
  if (renderer_ && renderer_->ShouldRender()) renderer_->Render(*this);
  scene_->PostRender();
  scene_->FlushDestroyed();
}

float Game::FixedDelta() const {
  return 1.f / static_cast<float>(std::max(1, services_->app.TargetFrameRate));
}

void Game::RunFrames(int n) {
  for (int i = 0; i < n; ++i) Frame(FixedDelta());
}

void Game::RunSeconds(double seconds) {
  // The frame rate may change on the way (the game sets its own).
  const double end = services_->clock.Time + seconds;
  while (services_->clock.Time + 1e-6 < end) Frame(FixedDelta());
}

void Game::Press(Vec2 p) { pending_.push_back({PointerEvent::Kind::Press, p}); }
void Game::Move(Vec2 p) { pending_.push_back({PointerEvent::Kind::Move, p}); }
void Game::Release(Vec2 p) { pending_.push_back({PointerEvent::Kind::Release, p}); }

void Game::Tap(Vec2 p) {
  Press(p);
  Release(p);
}

void Game::Scroll(Vec2 canvasPoint, float drag, float wheel) {
  pendingScrolls_.push_back({canvasPoint, drag, wheel});
}

namespace {
bool CatchesTaps(const GameObject& o) {
  const Image* im = o.Get<Image>();
  if (im && im->Enabled() && im->CatchTaps) return true;
  const Button* b = o.Get<Button>();
  return b && b->Enabled();
}
}  // namespace

GameObject* Game::HitTest(Vec2 canvasPoint) const {
  if (!InputEnabled()) return nullptr;
  // Later in draw order is on top, so the last hit wins.
  GameObject* top = nullptr;
  for (ObjectHandle h : scene_->ActiveObjects()) {
    GameObject& o = *scene_->Resolve(h);
    if (!CatchesTaps(o)) continue;
    // A rect shrunk to nothing (scrolled out of its view) has no place to tap.
    const Bounds r = o.WorldRect();
    if (r.size.x != 0 && r.size.y != 0 && r.Contains(canvasPoint)) top = &o;
  }
  return top;
}

bool Game::InputEnabled() const {
  const EventSystem* es = scene_->FindComponent<EventSystem>();
  return !es || (es->Enabled() && es->Object().ActiveInHierarchy());
}

Button* Game::PressedButton() const {
  GameObject* o = pressed_.IsNull() ? nullptr : scene_->Resolve(pressed_);
  Button* b = o ? o->Get<Button>() : nullptr;
  if (!b || !b->Enabled() || !b->Interactable || !o->ActiveInHierarchy() || !InputEnabled())
    return nullptr;
  return b;
}

void Game::Deliver(const PointerEvent& e) {
  using K = PointerEvent::Kind;
  GameObject* hit = HitTest(e.at);
  if (e.kind == K::Press) {
    if (Button* was = PressedButton()) was->Pressed = false;  // a release that never came
    // Only a control that takes taps right now is armed; anything else that
    // catches taps (a blocker, a control that is not interactable) swallows it.
    pressed_ = hit ? hit->Handle() : ObjectHandle{};
    if (Button* b = PressedButton())
      b->Pressed = true;
    else
      pressed_ = {};
    return;
  }
  Button* b = PressedButton();
  if (e.kind == K::Release && swallowTap_) {
    // The press became a drag (a scroll): letting go is no tap.
    swallowTap_ = false;
    if (b) b->Pressed = false;
    pressed_ = {};
    return;
  }
  if (!b) {
    if (e.kind == K::Release) pressed_ = {};
    return;
  }
  const bool over = hit == &b->Object();
  if (e.kind == K::Move) {
    b->Pressed = over;
    return;
  }
  b->Pressed = false;
  pressed_ = {};
  if (over) b->Click();
}

Vec2 Game::CanvasSize() const {
  const CanvasScaler* cs = scene_->FindComponent<CanvasScaler>();
  if (!cs) return {720, 1280};
  const Vec2 ref = cs->Reference;
  const double w = services_->app.ScreenWidth, h = services_->app.ScreenHeight;
  if (w <= 0 || h <= 0 || ref.x <= 0 || ref.y <= 0) return ref;
  // Blend the width and height fits in log space, so that a match of 0.5
  // treats a screen twice as wide and one twice as tall alike.
  const double match = std::clamp(static_cast<double>(cs->Match), 0.0, 1.0);
  const double logW = std::log2(w / ref.x), logH = std::log2(h / ref.y);
  const double scale = std::exp2(logW + (logH - logW) * match);
  return {static_cast<float>(w / scale), static_cast<float>(h / scale)};
}

void Game::SetScreenSize(int w, int h) {
  services_->app.ScreenWidth = w;
  services_->app.ScreenHeight = h;
}
