/*
 * Keeps the volume, mute and full-screen settings and carries out the confirmed resets. Start
 * reads the stored values, applies them and draws the labels; each later change updates its field,
 * puts it into effect, stores all three settings and redraws. A reset takes two steps that share
 * AskedReset: AskReset notes the code and opens the pop-up, then ResetOK performs it or
 * ResetCancel drops it.
 */
#include "credits/settings.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/widgets.h"
#include "records/stat_player.h"
#include "sound/sound_controller.h"

namespace {
void SetLabel(const ObjRef& r, const std::string& value) {
  if (auto* t = r.As<Text>()) t->Value = value;
}
}  // namespace

void Settings::Start() {
  auto& st = Svc().store;
  // Full volume until the player sets another.
  Volume = st.Has(SettingVolumeKey) ? std::clamp(st.GetInt(SettingVolumeKey), 0, kVolumeSteps)
                                    : kVolumeSteps;
  // Any stored value other than 1 counts as off, so the field holds only 0 or 1.
  Mute = st.GetInt(SettingMuteKey) == 1 ? 1 : 0;
  FullScreen = st.GetInt(SettingFullScreenKey) == 1 ? 1 : 0;
  Apply();
  // Has to come before Draw, which overwrites FullScreen with the window's real state.
  if (FullScreen == 1) Svc().app.SetFullscreen(true);
  Draw();
}

void Settings::Apply() {
  auto& audio = Svc().audio;
  // Volume 7 becomes 0.7. Without the cast, integer division would give 0 for every step below 10.
  audio.SetEffectsVolume(static_cast<float>(Volume) / kVolumeSteps);
  audio.SetMuted(Mute == 1);
}

void Settings::Persist() {
  auto& st = Svc().store;
  ::Store::Batch batch(st);
  st.SetInt(SettingVolumeKey, Volume);
  st.SetInt(SettingMuteKey, Mute);
  st.SetInt(SettingFullScreenKey, FullScreen);
  batch.Commit();
}

void Settings::Draw() {
  // The window decides, not the field: if a switch did not take, the label still tells the truth.
  FullScreen = Svc().app.Fullscreen() ? 1 : 0;
  SetLabel(SettingVolumeText, std::to_string(Volume));
  SetLabel(SettingMuteText, Mute == 1 ? "なし" : "あり");
  SetLabel(SettingFullScreenText, FullScreen == 1 ? "オン" : "オフ");
  SetLabel(SettingNotice, "");  // what the last reset did is news only once
}

void Settings::VolumeUp() {
  Volume = std::min(Volume + 1, kVolumeSteps);
  Mute = 0;  // turning it up is asking to hear it
  Apply();
  Persist();
  Draw();
}

void Settings::VolumeDown() {
  // Stops at 0 and, unlike VolumeUp, leaves Mute as it is.
  Volume = std::max(Volume - 1, 0);
  Apply();
  Persist();
  Draw();
}

void Settings::ToggleMute() {
  Mute = Mute == 1 ? 0 : 1;
  Apply();
  Persist();
  Draw();
}

void Settings::ToggleFullScreen() {
  // Starts from the window's present state, since the field is only as fresh as the last Draw.
  FullScreen = Svc().app.Fullscreen() ? 0 : 1;
  Svc().app.SetFullscreen(FullScreen == 1);
  Persist();
  Draw();
}

std::string Settings::ResetQuestion(int Kind) const {
  // Inside this class StatPlayer names the ObjRef member, so the type needs the leading "::".
  auto* player = StatPlayer.As<::StatPlayer>();
  const bool saved = player && player->ExistSave == 1;
  const std::string save = saved ? "\nセーブした とちゅうの ゲームも きえます。" : "";
  switch (Kind) {
    case kResetTutorial:
      return "チュートリアルを さいしょから\nまた みられるように します。" + save;
    case kResetOpening:
      return "オープニングを つぎの ゲームで\nまた みられるように します。" + save;
    case kResetScore:
      return "ハイスコアの 5つの きろくと\nプレイかいすうを すべて けします。";
    case kResetAll:
      return "ずかんで であった おきゃくさんと\nチュートリアル、オープニングの\nきろくを すべて "
             "けします。" +
             save;
    default:
      return "";
  }
}

void Settings::AskReset(int Kind) {
  if (Kind < kResetTutorial || Kind > kResetAll) return;
  AskedReset = Kind;
  SetLabel(PopupResetText, ResetQuestion(Kind) + "\nよろしいですか？");
  SetLabel(SettingNotice, "");
  if (PopupReset) PopupReset->SetActive(true);
}

void Settings::ResetOK() {
  auto* player = StatPlayer.As<::StatPlayer>();
  // The code is copied and cleared before any return, so one question allows one reset at most. A
  // second ResetOK finds kResetNone and leaves through the default case without sound or notice.
  const int kind = AskedReset;
  AskedReset = kResetNone;
  if (PopupReset) PopupReset->SetActive(false);
  if (!player) return;
  const char* done = "";
  switch (kind) {
    case kResetTutorial:
      player->ResetTutorial();
      done = "チュートリアルを もどしました";
      break;
    case kResetOpening:
      player->ResetOpening();
      done = "オープニングを もどしました";
      break;
    case kResetScore:
      player->ScoreReset();
      done = "ハイスコアを けしました";
      break;
    case kResetAll:
      player->ResetFlag();
      done = "ずかんと きろくを けしました";
      break;
    default:
      return;
  }
  if (auto* sound = Script.As<SoundController>()) sound->ButtonReset();
  SetLabel(SettingNotice, done);
}

void Settings::ResetCancel() {
  AskedReset = kResetNone;
  if (PopupReset) PopupReset->SetActive(false);
}

void Settings::Reflect(Reflector& r) {
  REFLECT_OPTIONAL(r, SettingVolumeText);
  REFLECT_OPTIONAL(r, SettingMuteText);
  REFLECT_OPTIONAL(r, SettingFullScreenText);
  REFLECT_OPTIONAL(r, SettingNotice);
  REFLECT_OPTIONAL(r, PopupReset);
  REFLECT_OPTIONAL(r, PopupResetText);
  REFLECT(r, StatPlayer);
  REFLECT(r, Script);
  REFLECT(r, Volume);
  REFLECT(r, Mute);
  REFLECT(r, FullScreen);
  REFLECT(r, AskedReset);
  REFLECT(r, SettingVolumeKey);
  REFLECT(r, SettingMuteKey);
  REFLECT(r, SettingFullScreenKey);
}
