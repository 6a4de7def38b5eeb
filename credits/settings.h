#pragma once
// The player's settings on the settings screen: the sound effects' volume and
// mute, full screen (desktop), and the resets of the records, each behind a
// pop-up that says what will be lost. The settings are kept in the store under
// keys of their own and applied at every start.
#include <string>

#include "platform/component.h"
#include "platform/obj_ref.h"

class Settings : public ComponentT<Settings> {
 public:
  static constexpr const char* kTypeName = "Settings";
  static constexpr int kVolumeSteps = 10;

  // What a reset pop-up is asking about.
  enum Reset {
    kResetNone = 0,
    kResetTutorial = 1,
    kResetOpening = 2,
    kResetScore = 3,
    kResetAll = 4
  };

  ObjRef SettingVolumeText, SettingMuteText, SettingFullScreenText, SettingNotice;
  ObjRef PopupReset, PopupResetText;
  ObjRef StatPlayer, Script;  // the player records' object and the controllers' (sounds)

  int Volume = kVolumeSteps;  // 0 .. kVolumeSteps
  int Mute = 0;               // 0/1
  int FullScreen = 0;         // 0/1
  int AskedReset = kResetNone;
  std::string SettingVolumeKey = "SettingSEVolume", SettingMuteKey = "SettingSEMute",
              SettingFullScreenKey = "SettingFullScreen";

  void Start() override;
  void VolumeUp();
  void VolumeDown();
  void ToggleMute();
  void ToggleFullScreen();
  // Opens the confirmation pop-up of one reset (Reset codes above).
  void AskReset(int Kind);
  void ResetOK();
  void ResetCancel();
  // The labels redrawn from the settings (and the window's real state).
  void Draw();
  // What the pop-up of a reset says will be lost.
  std::string ResetQuestion(int Kind) const;

  void Reflect(Reflector& r) override;

 private:
  void Apply();
  void Persist();
};
