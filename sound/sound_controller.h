#pragma once
// Every sound effect is played by name through this one component; buttons call
// the small handlers below, one per kind of control. Effects overlap freely.
#include <string>

#include "platform/component.h"
#include "platform/obj_ref.h"

class ComponentRegistry;

class SoundController : public ComponentT<SoundController> {
 public:
  static constexpr const char* kTypeName = "SoundController";

  // The 25 clips (names of "sound/<clip>.wav"), settings of the scene.
  std::string SEGGet = "SEGGet", SEDoorOpen = "SEDoorOpen", SEKill = "SEKill",
              SETapButton = "SETapButton", SETapButtonDai = "SETapButtonDai",
              SETapButtonHigh1 = "SETapButtonHigh1", SETapButtonHigh2 = "SETapButtonHigh2",
              SECustomerSelect = "SECustomerSelect", SEGGetOne = "SEGGetOne", SELvUp = "SELvUp",
              SEHeart = "SEHeart", SEBurger = "SEBurger", SEBans = "SEBans",
              SEBansSteam = "SEBansSteam", SEVoiceMan = "SEVoiceMan", SEVoiceMan2 = "SEVoiceMan2",
              SEVoiceWoman = "SEVoiceWoman", SEVoiceOld = "SEVoiceOld", SEMahou = "SEMahou",
              SEMahouHoly = "SEMahouHoly", SEGoodEnd = "SEGoodEnd", SEBadEnd = "SEBadEnd",
              SEWaku = "SEWaku", SENoVoice = "SENoVoice", SEKachi = "SEKachi";
  float SEVolume = 1.0f;
  float BgmVolume = 1.0f;
  int BgmFlag1 = 0, BgmFlag2 = 0;

  // Plays the named effect once, on top of whatever still sounds.
  void PlaySE(const std::string& SEName);
  // The clip of an effect name; an unknown name logs and gives "TapButton"'s clip.
  const std::string& GetNameSE(const std::string& SEName);
  // Kept for completeness: plays the effect as a plain one-shot (no caller in the game).
  void FadeInOutSE(const std::string& SEName, float FadeInTime, float MaxTime, float FadeOutTime,
                   float MaxVolume);

  // Button handlers.
  void ButtonMenuSE() { PlaySE("TapButtonDai"); }
  void ButtonCloseInfo() { PlaySE("TapButton"); }
  void ButtonOpenInfo() { PlaySE("TapButtonHigh1"); }
  void ButtonReset() { PlaySE("SEMahouHoly"); }
  void Button4ItemSE() { PlaySE("TapButton"); }
  void Button6ItemSE() { PlaySE("TapButton"); }
  void ButtonSaveSusOKSE() { PlaySE("TapButtonHigh1"); }
  void ButtonSelectOKSE() { PlaySE("TapButtonHigh1"); }
  void ButtonSelectWakuSE() { PlaySE("SEWaku"); }
  void ButtonHiroiItemOKSE() { PlaySE("TapButton"); }
  void ButtonDisposeOKSE() { PlaySE("TapButtonHigh1"); }
  void ButtonCancelSE() { PlaySE("TapButton"); }
  void ButtonResultOKSE() { PlaySE("TapButton"); }
  void ButtonNoSaveSE() { PlaySE("TapButton"); }
  void ButtonSaveSE() { PlaySE("TapButtonDai"); }
  void ButtonLvUpOKSE() { PlaySE("TapButtonHigh1"); }
  void ButtonGameOverOKSE() { PlaySE("TapButtonDai"); }
  void ButtonGoResultSE() { PlaySE("TapButtonHigh1"); }
  void ButtonLoadSE() { PlaySE("TapButtonDai"); }
  void ButtonNoLoadSE() { PlaySE("TapButton"); }
  void ButtonPlaceSE() { PlaySE("TapButton"); }
  void ButtonActionSE() { PlaySE("TapButtonHigh1"); }
  void ButtonStoryReadSE() { PlaySE("TapButton"); }
  void ButtonStoryEndSE() { PlaySE("TapButtonHigh1"); }
  void Buttontyuudan() { PlaySE("TapButton"); }
  void ButtonScoreBack() { PlaySE("TapButton"); }
  void ButtonHand() { PlaySE("SEKachi"); }
  void ButtonTutorialRead() { PlaySE("TapButtonHigh1"); }
  void ButtonRankIn() { PlaySE("TapButtonHigh1"); }

  void Reflect(Reflector& r) override;
};

void RegisterSoundComponents(ComponentRegistry& reg);
