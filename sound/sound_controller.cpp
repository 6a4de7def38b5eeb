/*
 * Turns an effect name into a clip name and plays that clip as a one-shot through the shared audio
 * service. The button handlers in the header call PlaySE with a fixed name; PlaySE sets the
 * volume, gets the clip from GetNameSE and hands both to the service. An unknown name falls back
 * to a tap sound, so a wrong name is heard and logged instead of stopping the game.
 */
#include "sound/sound_controller.h"

#include "platform/component_registry.h"
#include "platform/services.h"

// The volume is set on every call because it belongs to the shared service, where FadeInOutSE may
// have left another value.
void SoundController::PlaySE(const std::string& SEName) {
  auto& audio = Svc().audio;
  audio.SetVolume(1.0f);
  audio.PlayOneShot(GetNameSE(SEName), audio.Volume());
}

// The table holds pointers to this component's fields, so clip names set by the scene are used
// without further work. The result refers to a field, not a copy, and is valid only as long as the
// component. Case counts: "Kill" finds SEKill, while "kill" ends in the fallback.
const std::string& SoundController::GetNameSE(const std::string& SEName) {
  // Effect names in their fixed order; the first exact match wins. Note that
  // "SEVoiceNone" selects the clip field SENoVoice.
  const std::pair<const char*, const std::string*> table[] = {
      {"GGet", &SEGGet},
      {"DoorOpen", &SEDoorOpen},
      {"Kill", &SEKill},
      {"TapButton", &SETapButton},
      {"TapButtonDai", &SETapButtonDai},
      {"TapButtonHigh1", &SETapButtonHigh1},
      {"TapButtonHigh2", &SETapButtonHigh2},
      {"CustomerSelect", &SECustomerSelect},
      {"GGetOne", &SEGGetOne},
      {"LvUp", &SELvUp},
      {"Heart", &SEHeart},
      {"Burger", &SEBurger},
      {"Bans", &SEBans},
      {"BansSteam", &SEBansSteam},
      {"SEVoiceMan", &SEVoiceMan},
      {"SEVoiceMan2", &SEVoiceMan2},
      {"SEVoiceWoman", &SEVoiceWoman},
      {"SEVoiceOld", &SEVoiceOld},
      {"SEMahou", &SEMahou},
      {"SEMahouHoly", &SEMahouHoly},
      {"SEGoodEnd", &SEGoodEnd},
      {"SEBadEnd", &SEBadEnd},
      {"SEWaku", &SEWaku},
      {"SEVoiceNone", &SENoVoice},
      {"SEKachi", &SEKachi},
  };
  // With a std::string on the left, this compares the text and not the addresses.
  for (auto& [name, clip] : table)
    if (SEName == name) return *clip;
  Svc().log.Write("指定された番号のSEはありません");
  return SETapButton;
}

void SoundController::FadeInOutSE(const std::string& SEName, float, float, float, float MaxVolume) {
  // Nothing in the game calls this. A faded one-shot would need a per-voice
  // envelope the effect source does not have; play it at the peak volume.
  auto& audio = Svc().audio;
  // This value stays in the service after the call, until PlaySE puts it back to 1.
  audio.SetVolume(MaxVolume);
  audio.PlayOneShot(GetNameSE(SEName), audio.Volume());
}

// The clip fields start with their own names as defaults, so "Kill" plays the clip "SEKill" unless
// the scene gives that field another value.
void SoundController::Reflect(Reflector& r) {
  REFLECT(r, SEGGet);
  REFLECT(r, SEDoorOpen);
  REFLECT(r, SEKill);
  REFLECT(r, SETapButton);
  REFLECT(r, SETapButtonDai);
  REFLECT(r, SETapButtonHigh1);
  REFLECT(r, SETapButtonHigh2);
  REFLECT(r, SECustomerSelect);
  REFLECT(r, SEGGetOne);
  REFLECT(r, SELvUp);
  REFLECT(r, SEHeart);
  REFLECT(r, SEBurger);
  REFLECT(r, SEBans);
  REFLECT(r, SEBansSteam);
  REFLECT(r, SEVoiceMan);
  REFLECT(r, SEVoiceMan2);
  REFLECT(r, SEVoiceWoman);
  REFLECT(r, SEVoiceOld);
  REFLECT(r, SEMahou);
  REFLECT(r, SEMahouHoly);
  REFLECT(r, SEGoodEnd);
  REFLECT(r, SEBadEnd);
  REFLECT(r, SEWaku);
  REFLECT(r, SENoVoice);
  REFLECT(r, SEKachi);
  REFLECT(r, SEVolume);
  REFLECT(r, BgmVolume);
  REFLECT(r, BgmFlag1);
  REFLECT(r, BgmFlag2);
}

// A new handler in the header also needs a line here before a button can reach it by name. PlaySE
// is the one entry that takes an argument; the others carry their effect name inside.
void RegisterSoundComponents(ComponentRegistry& reg) {
  using S = SoundController;
  reg.Add<S>();
  reg.Action<S>("PlaySE", &S::PlaySE);
  reg.Action<S>("ButtonMenuSE", &S::ButtonMenuSE);
  reg.Action<S>("ButtonCloseInfo", &S::ButtonCloseInfo);
  reg.Action<S>("ButtonOpenInfo", &S::ButtonOpenInfo);
  reg.Action<S>("ButtonReset", &S::ButtonReset);
  reg.Action<S>("Button4ItemSE", &S::Button4ItemSE);
  reg.Action<S>("Button6ItemSE", &S::Button6ItemSE);
  reg.Action<S>("ButtonSaveSusOKSE", &S::ButtonSaveSusOKSE);
  reg.Action<S>("ButtonSelectOKSE", &S::ButtonSelectOKSE);
  reg.Action<S>("ButtonSelectWakuSE", &S::ButtonSelectWakuSE);
  reg.Action<S>("ButtonHiroiItemOKSE", &S::ButtonHiroiItemOKSE);
  reg.Action<S>("ButtonDisposeOKSE", &S::ButtonDisposeOKSE);
  reg.Action<S>("ButtonCancelSE", &S::ButtonCancelSE);
  reg.Action<S>("ButtonResultOKSE", &S::ButtonResultOKSE);
  reg.Action<S>("ButtonNoSaveSE", &S::ButtonNoSaveSE);
  reg.Action<S>("ButtonSaveSE", &S::ButtonSaveSE);
  reg.Action<S>("ButtonLvUpOKSE", &S::ButtonLvUpOKSE);
  reg.Action<S>("ButtonGameOverOKSE", &S::ButtonGameOverOKSE);
  reg.Action<S>("ButtonGoResultSE", &S::ButtonGoResultSE);
  reg.Action<S>("ButtonLoadSE", &S::ButtonLoadSE);
  reg.Action<S>("ButtonNoLoadSE", &S::ButtonNoLoadSE);
  reg.Action<S>("ButtonPlaceSE", &S::ButtonPlaceSE);
  reg.Action<S>("ButtonActionSE", &S::ButtonActionSE);
  reg.Action<S>("ButtonStoryReadSE", &S::ButtonStoryReadSE);
  reg.Action<S>("ButtonStoryEndSE", &S::ButtonStoryEndSE);
  reg.Action<S>("Buttontyuudan", &S::Buttontyuudan);
  reg.Action<S>("ButtonScoreBack", &S::ButtonScoreBack);
  reg.Action<S>("ButtonHand", &S::ButtonHand);
  reg.Action<S>("ButtonTutorialRead", &S::ButtonTutorialRead);
  reg.Action<S>("ButtonRankIn", &S::ButtonRankIn);
}
