// Start-up, the main menu and leaving the program.
#include <string>

#include "run/run_access.h"
#include "story/story_controller.h"

void GameController::Awake() { Svc().app.TargetFrameRate = look.FPS; }

// Runs the one-time set-up and ends in GoMenu, so the menu is the first screen. The colours and
// the label filtering are in place before that screen opens.
void GameController::Start() {
  auto& app = Svc().app;
  auto& log = Svc().log;
  log.Write("Screen Width : " + std::to_string(app.ScreenWidth));
  log.Write("Screen  height: " + std::to_string(app.ScreenHeight));
  // Both sides are cast before dividing, because a division of whole numbers would give 0 for a
  // portrait screen such as 1080 by 1920.
  float ratio = static_cast<float>(app.ScreenWidth) / static_cast<float>(app.ScreenHeight);
  // 0.5625 is 9/16 and has an exact binary form, so 1080 by 1920 does reach the equality branch
  // below. A screen of 1536 by 2048 gives 0.75 and counts as wider. Only this wider case changes
  // the scaler; the other two just log.
  if (ratio > 0.5625f) {
    log.Write("横長");
    if (auto* scaler = screens.CanvasMain.As<CanvasScaler>()) scaler->Match = 1;
  } else if (ratio == 0.5625f) {
    log.Write("ちょうど");
  } else {
    log.Write("縦長");
  }

  BeforeStartAnim();

  // Channels are fractions of 255: 0.1764706 is 45/255. RunLinks::LabelColors reads these five
  // fields, so a label that asks for its colour before this point gets whatever they held earlier.
  look.SusGreen = {1, 0.1764706f, 0.22745098f, 1};
  look.ExpBlue = {0.09411765f, 1, 0.5882353f, 1};
  look.GYellow = {1, 0.8862745f, 0.5058824f, 1};
  look.GCopper = {0.7490196f, 0.49019608f, 0.4f, 1};
  look.GSilver = {0.84705883f, 0.84705883f, 0.84705883f, 1};

  app.AutorotatePortrait = false;
  app.AutorotatePortraitUpsideDown = false;
  app.AutorotateLandscapeLeft = false;
  app.AutorotateLandscapeRight = false;

  // The labels whose font textures are drawn with point filtering.
  for (const ObjRef* label :
       {&serving.PopupResultGTextG, &serving.PopupResultGTextExp, &serving.PopupResultGTextSus,
        &kill.PopupSaveSusName1,    &kill.PopupSaveSusName2,      &kill.PopupSaveSusValue,
        &outing.ActPlaceText,       &outing.ActMessageText,       &outing.PoliceCost1,
        &outing.PoliceReturn1,      &outing.PoliceCost2,          &outing.PoliceReturn2,
        &outing.ChurchReturn1,      &outing.ChurchReturn2,        &outing.HomeReturn1,
        &outing.HomeReturn2,        &kill.PopupDisposeText,       &kill.PopupGetText,
        &ending.PopupLvUpText,      &ending.PopupLvUpSusText,     &ending.PopupGameOverText,
        &screens.MessageText})
    Point(label->As<Text>());

  GoMenu();
}

// Accepts null, because the loop in Start passes the result of As<Text>() unchecked; a reference
// without a Text is skipped.
void GameController::Point(Text* TargetText) {
  if (TargetText) TargetText->PointFilter = true;
}

// Stops input while the screens are rearranged, by showing the tap block and disabling the event
// system. This is a plain switch and not a counter: raising twice still needs just one LowerBlock.
// A path that raises must also lower, or the event system stays disabled.
void GameController::RaiseBlock() {
  screens.TapBlock->SetActive(true);
  if (auto* es = screens.EventSystem.As<::EventSystem>()) es->SetEnabled(false);
}

void GameController::LowerBlock() {
  screens.TapBlock->SetActive(false);
  if (auto* es = screens.EventSystem.As<::EventSystem>()) es->SetEnabled(true);
}

// Brings the program to the menu from any of the other screens: at start-up, after a successful
// save and when a story asks for it through RunLinks::BackToMenu. The customers are removed first,
// so none of them outlives the day being left.
void GameController::GoMenu() {
  CustomerDestroy();
  screens.Menu->SetActive(true);
  screens.HighScore->SetActive(false);
  screens.Library->SetActive(false);
  screens.Game->SetActive(false);
  screens.Setting->SetActive(false);
  BeforeStartAnim();
}

// Opens the game screen with the status, story and tutorial parts hidden, then decides what fills
// it: the opening story, or GameStart at once.
void GameController::GameOpening() {
  screens.Menu->SetActive(false);
  screens.HighScore->SetActive(false);
  screens.Library->SetActive(false);
  screens.Game->SetActive(true);
  screens.Status->SetActive(false);
  screens.StoryAll->SetActive(false);
  screens.TutorialAll->SetActive(false);
  screens.Setting->SetActive(false);
  auto* player = run::Player(*this);
  auto* story = run::OnScript<StoryController>(*this);
  // A missing player record or story controller also leads straight to GameStart, so the game can
  // begin without the opening. The null tests must stay first, as the flag is read through the
  // pointer.
  if (!player || !story || player->FlagStoryOP != 0) {
    GameStart();
    return;
  }
  // Stored before the opening plays: it is shown once, even to a player who
  // leaves in the middle of it. Its end control starts the first run.
  player->FlagStoryOP = 1;
  player->SaveFlag();
  story->StartStory("Opening");
}

// Puts the day's screen into its starting state, resets the run and then either offers the saved
// run or begins a new one. It is reached from GameOpening and, after a story, through
// RunLinks::StartWorkingDay.
void GameController::GameStart() {
  screens.Status->SetActive(true);
  screens.StoryAll->SetActive(false);
  screens.TutorialAll->SetActive(false);
  RaiseBlock();
  auto* player = run::Player(*this);
  if (player) player->LoadCustomerList();
  for (ObjRef* r : {&day.ButtonSave, &day.Button4Items, &day.Button6Items,
                    &selection.ButtonSelectItem, &day.PopupResultG, &day.PopupDisposeItem})
    (*r)->SetActive(false);
  screens.Message->SetActive(true);
  day.CustomerField->SetActive(true);
  for (ObjRef* r : {&day.PopupGetItem, &day.PopupLvUp, &day.PopupGameOver, &day.ButtonGoResult,
                    &day.TapButton, &screens.PopupSave, &screens.PopupLoad, &day.PopupSaveSus,
                    &day.PopupAction, &day.PopupSelectAction, &day.PopupRankIn})
    (*r)->SetActive(false);
  day.PopupHand->SetActive(true);
  for (ObjRef* r : {&day.Hand, &day.HandButton, &day.Buns1, &day.Buns2, &day.Button6Items5,
                    &day.Button6Items6, &day.FieldBlock})
    (*r)->SetActive(false);
  day.CustomerFieldBack->SetActive(true);
  day.CustomerFieldCollider->SetActive(true);
  // These four are among the controls in RunLinks::TutorialLockedControls, so without this a lock
  // left on them would carry over into the new run.
  for (ObjRef* r : {&day.Button4Items1, &day.Button4Items2, &day.Button4Items3, &day.Button4Items4})
    run::SetInteractable(*r, true);
  // The reset comes before the HUD is drawn, so that the counters do not show the values of the
  // previous run.
  if (::StatGame* st = run::Run(*this)) st->ResetForRunStart();
  if (auto* hud = run::Hud(*this)) {
    hud->DrawAll();
    hud->DrawItem4();
    hud->DrawModify();
    hud->DrawYoubi();
  }
  run::SetText(screens.MessageText, "");
  // With a save the run waits here for the popup, whose choices lead to LoadStart or NoLoadStart.
  // Without a save, or without a player record, there is nothing to ask.
  if (player && player->ExistSave == 1) {
    screens.PopupLoad->SetActive(true);
  } else {
    NoLoadStart();
  }
  // For the load popup this is the call that lets its buttons be tapped. On the other branch
  // NoLoadStart has already lowered the block, and this repeats it.
  LowerBlock();
}

namespace {
// What a new and a resumed run both do once their values are in place: the
// level row and the customers of the level, and the counters redrawn.
void PrepareLevel(GameController& g) {
  auto* st = run::Run(g);
  if (auto* lv = run::Lv(g)) lv->GetLvDesignData();
  // The level selects the customers, so callers settle StatLv first: NoLoadStart writes 1, and
  // LoadStart calls Load before coming here.
  if (auto* cc = run::Customers(g); cc && st) cc->GetCustomerData(st->StatLv);
  if (auto* hud = run::Hud(g)) hud->DrawAll();
}
}  // namespace

// Begins a run from nothing. The stored run is deleted here, not at the next save, so turning down
// the load popup is final.
void GameController::NoLoadStart() {
  runState.LoadStartedFlag = 0;
  RaiseBlock();
  screens.PopupLoad->SetActive(false);
  if (auto* player = run::Player(*this)) player->SaveDelete();
  if (::StatGame* st = run::Run(*this)) {
    st->StatSus = 0;
    st->StatG = 0;
    st->StatLv = 1;
    st->StatExp = 0;
    st->StatDays = 0;
  }
  runState.MaxKill = runState.MaxCustomer = runState.MaxCustomerVictory = runState.MaxGetG = 0;
  // Only a new run makes its first items; LoadStart has no such step.
  if (auto* lv = run::Lv(*this)) lv->MakeItemFirst();
  PrepareLevel(*this);
  RoundStart(DayStart::NewRun);
  LowerBlock();
}

// Continues the stored run. Load must come first, since the maxima are copied from the player
// record it fills and PrepareLevel works on the restored values.
void GameController::LoadStart() {
  RaiseBlock();
  screens.PopupLoad->SetActive(false);
  auto* player = run::Player(*this);
  if (player) player->Load();
  runState.LoadStartedFlag = 1;
  if (player) {
    runState.MaxKill = player->MaxKill;
    runState.MaxCustomer = player->MaxCustomer;
    runState.MaxCustomerVictory = player->MaxCustomerVictory;
    runState.MaxGetG = player->MaxGetG;
  }
  PrepareLevel(*this);
  RoundStart(DayStart::Resumed);
  LowerBlock();
}

void GameController::OpenSavePopup() { screens.PopupSave->SetActive(true); }

void GameController::SelectSave() { SaveEnd(); }

// GetHighScore runs before the save and therefore also when the save fails. Only a save that
// succeeds may reach GoMenu, which tears the day down.
void GameController::SaveEnd() {
  GetHighScore();
  auto* player = run::Player(*this);
  if (player && !player->Save()) {
    // Nothing was kept: going to the menu would lose the day. The player
    // stays in it and is told, here rather than in the store's own notice.
    Svc().store.TakeNotice();
    Svc().log.Write("the save failed; the run goes on in the day");
    screens.PopupSave->SetActive(false);
    MessageDraw("セーブ できませんでした。つづけられます");
    return;
  }
  GoMenu();
}

void GameController::NotSaveContinue() { screens.PopupSave->SetActive(false); }

void GameController::MessageDraw(const std::string& Text) {
  run::SetText(screens.MessageText, Text);
}

void GameController::Quit() {
  Svc().app.RunInBackground = false;
  Svc().app.Quit();
}

// The run_access.h lookups go through Script, StatPlayer and StatGame, so these must stay listed
// for the scene to bind them.
void ScreenRefs::Reflect(Reflector& r) {
  REFLECT(r, Script);
  REFLECT(r, StatPlayer);
  REFLECT(r, StatGame);
  REFLECT(r, CanvasMain);
  REFLECT(r, Menu);
  REFLECT(r, Game);
  REFLECT(r, HighScore);
  REFLECT(r, Library);
  REFLECT(r, Setting);
  REFLECT(r, Status);
  REFLECT(r, StoryAll);
  REFLECT(r, TutorialAll);
  REFLECT(r, PopupLoad);
  REFLECT(r, PopupSave);
  REFLECT(r, Message);
  REFLECT(r, MessageText);
  REFLECT(r, TapBlock);
  REFLECT(r, EventSystem);
}

// Ties methods to the text names that buttons use, so changing a string cuts off the buttons that
// refer to it. SaveEnd is not listed; a button reaches it through SelectSave.
void RegisterStartupActions(ComponentRegistry& reg) {
  using G = GameController;
  reg.Action<G>("GoMenu", &G::GoMenu);
  reg.Action<G>("GameOpening", &G::GameOpening);
  reg.Action<G>("GameStart", &G::GameStart);
  reg.Action<G>("NoLoadStart", &G::NoLoadStart);
  reg.Action<G>("LoadStart", &G::LoadStart);
  reg.Action<G>("OpenSavePopup", &G::OpenSavePopup);
  reg.Action<G>("SelectSave", &G::SelectSave);
  reg.Action<G>("NotSaveContinue", &G::NotSaveContinue);
  reg.Action<G>("MessageDraw", &G::MessageDraw);
  reg.Action<G>("Quit", &G::Quit);
}
