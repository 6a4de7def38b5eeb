// Start-up, the main menu and leaving the program.
#include <string>

#include "platform/component_registry.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/widgets.h"
#include "run/game_controller.h"

namespace {
// The labels whose font textures the controller switches to point filtering.
constexpr const char* kPointLabels[] = {
    "PopupResultGTextG", "PopupResultGTextExp", "PopupResultGTextSus", "PopupSaveSusName1",
    "PopupSaveSusName2", "PopupSaveSusValue",   "ActPlaceText",        "ActMessageText",
    "PoliceCost1",       "PoliceReturn1",       "PoliceCost2",         "PoliceReturn2",
    "ChurchReturn1",     "ChurchReturn2",       "HomeReturn1",         "HomeReturn2",
    "PopupDisposeText",  "PopupGetText",        "PopupLvUpText",       "PopupLvUpSusText",
    "PopupGameOverText", "MessageText"};
}  // namespace

void GameController::Awake() { Svc().app.TargetFrameRate = FPS; }

void GameController::Start() {
  auto& app = Svc().app;
  auto& log = Svc().log;
  log.Write("Screen Width : " + std::to_string(app.ScreenWidth));
  log.Write("Screen  height: " + std::to_string(app.ScreenHeight));
  float ratio = static_cast<float>(app.ScreenWidth) / static_cast<float>(app.ScreenHeight);
  if (ratio > 0.5625f) {
    log.Write("横長");
    if (auto* scaler = CanvasMain.As<CanvasScaler>()) scaler->Match = 1;
  } else if (ratio == 0.5625f) {
    log.Write("ちょうど");
  } else {
    log.Write("縦長");
  }

  BeforeStartAnim();

  SusGreen = {1, 0.1764706f, 0.22745098f, 1};
  ExpBlue = {0.09411765f, 1, 0.5882353f, 1};
  GYellow = {1, 0.8862745f, 0.5058824f, 1};
  GCopper = {0.7490196f, 0.49019608f, 0.4f, 1};
  GSilver = {0.84705883f, 0.84705883f, 0.84705883f, 1};

  app.AutorotatePortrait = false;
  app.AutorotatePortraitUpsideDown = false;
  app.AutorotateLandscapeLeft = false;
  app.AutorotateLandscapeRight = false;

  for (const char* name : kPointLabels)
    if (GameObject* o = GetScene().Find(name)) Point(o->Get<Text>());

  GoMenu();
}

void GameController::Point(Text* TargetText) {
  if (TargetText) TargetText->PointFilter = true;
}

void GameController::RaiseBlock() {
  TapBlock->SetActive(true);
  if (auto* es = EventSystem.As<::EventSystem>()) es->SetEnabled(false);
}

void GameController::LowerBlock() {
  TapBlock->SetActive(false);
  if (auto* es = EventSystem.As<::EventSystem>()) es->SetEnabled(true);
}

void GameController::GoMenu() {
  CustomerDestroy();
  Menu->SetActive(true);
  HighScore->SetActive(false);
  Library->SetActive(false);
  Game->SetActive(false);
  Setting->SetActive(false);
  BeforeStartAnim();
}

void GameController::GameOpening() {
  Menu->SetActive(false);
  HighScore->SetActive(false);
  Library->SetActive(false);
  Game->SetActive(true);
  Setting->SetActive(false);
}

void GameController::Quit() {
  Svc().app.RunInBackground = false;
  Svc().app.Quit();
}

void RegisterStartupActions(ComponentRegistry& reg) {
  using G = GameController;
  reg.Action<G>("GoMenu", &G::GoMenu);
  reg.Action<G>("GameOpening", &G::GameOpening);
  reg.Action<G>("Quit", &G::Quit);
}
