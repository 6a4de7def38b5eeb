// The screens' references and actions of the player records.
#include <string>

#include "platform/component_registry.h"
#include "records/infomation.h"
#include "records/stat_player.h"

// Each reference is handed to the reflector one by one, so a field left out here is never offered
// for binding. The five per-slot arrays are spread out into 25 single references with numbered
// names.
void StatPlayer::ReflectScreens(Reflector& r) {
  REFLECT_OPTIONAL(r, Menu);
  REFLECT_OPTIONAL(r, Game);
  REFLECT_OPTIONAL(r, HighScore);
  REFLECT_OPTIONAL(r, Library);
  REFLECT_OPTIONAL(r, Setting);
  // Names end in the slot number: "Score1", "ScoreButton1", "TextMaxG1" ...
  static const auto names = [] {
    // Built on the first call and kept until the program ends, so the c_str() pointers passed
    // below stay valid after this method returns.
    std::array<std::array<std::string, 5>, 5> n;
    const char* stems[5] = {"Score", "ScoreButton", "TextMaxG", "TextMaxLv", "TextMaxDays"};
    for (int k = 0; k < 5; ++k)
      for (int s = 0; s < 5; ++s) n[k][s] = stems[k] + std::to_string(s + 1);
    return n;
  }();
  // Must keep the order of the stems above, since k indexes both: k = 2, s = 0 pairs "TextMaxG1"
  // with TextMaxG[0]. A swap would still compile but bind the wrong objects.
  std::array<ObjRef, 5>* lists[5] = {&Score, &ScoreButton, &TextMaxG, &TextMaxLv, &TextMaxDays};
  for (int k = 0; k < 5; ++k)
    for (int s = 0; s < 5; ++s) r.OptionalRef(names[k][s].c_str(), (*lists[k])[s]);
  REFLECT_OPTIONAL(r, ScoreInfo);
  REFLECT_OPTIONAL(r, ScoreEndCard);
  REFLECT_OPTIONAL(r, InfoRank);
  REFLECT_OPTIONAL(r, InfoResult);
  REFLECT_OPTIONAL(r, InfoG);
  REFLECT_OPTIONAL(r, InfoLv);
  REFLECT_OPTIONAL(r, InfoDays);
  REFLECT_OPTIONAL(r, InfoPlayCount);
  REFLECT_OPTIONAL(r, InfoGetG);
  REFLECT_OPTIONAL(r, InfoCustomerNumber);
  REFLECT_OPTIONAL(r, InfoVictory);
  REFLECT_OPTIONAL(r, InfoKill);
  REFLECT_OPTIONAL(r, LibraryField);
  REFLECT_OPTIONAL(r, HatenaPrefab);
  REFLECT_OPTIONAL(r, LibCompleteNumber);
  REFLECT_OPTIONAL(r, InfoWindow);
  REFLECT_OPTIONAL(r, LibName);
  REFLECT_OPTIONAL(r, LibText);
  REFLECT_OPTIONAL(r, LibDropName);
  REFLECT_OPTIONAL(r, LibDropPower);
  REFLECT_OPTIONAL(r, LibDropSus);
  REFLECT_OPTIONAL(r, LibMeatName);
  REFLECT_OPTIONAL(r, LibMeatPower);
  REFLECT_OPTIONAL(r, LibMeatSus);
  REFLECT_OPTIONAL(r, LibDropG);
  REFLECT_OPTIONAL(r, LibHp);
  REFLECT_OPTIONAL(r, LibSaveSus);
  REFLECT_OPTIONAL(r, LibPopLv);
  REFLECT_OPTIONAL(r, LibDisLv);
  REFLECT_OPTIONAL(r, LibRare);
  REFLECT_OPTIONAL(r, LibImage);
  REFLECT_OPTIONAL(r, LibImageBase);
  REFLECT_OPTIONAL(r, LibDropImage);
  REFLECT_OPTIONAL(r, LibMeatImage);
}

// Ties action names to methods. StatPlayer only gets its actions here and is not added as a
// component, while Infomation gets both.
void RegisterRecordsScreenActions(ComponentRegistry& reg) {
  using P = StatPlayer;
  reg.Action<P>("GoHighScore", &P::GoHighScore);
  reg.Action<P>("OpenScoreInfo", &P::OpenScoreInfo);
  reg.Action<P>("CloseScroreInfo", &P::CloseScroreInfo);
  reg.Action<P>("ScoreGlow", &P::ScoreGlow);
  reg.Action<P>("GoLibrary", &P::GoLibrary);
  // This is the member function taking an id, not the component type of the same name, which needs
  // the leading :: below.
  reg.Action<P>("Infomation", &P::Infomation);
  reg.Action<P>("CloseInfomation", &P::CloseInfomation);
  using I = ::Infomation;
  reg.Add<I>();
  reg.Action<I>("OpenInfo", &I::OpenInfo);
  reg.Action<I>("SountOpenInfo", &I::SountOpenInfo);
  reg.Action<I>("Glow", &I::Glow);
  reg.Action<I>("GlowOff", &I::GlowOff);
}
