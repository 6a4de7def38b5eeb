// The screens' references and actions of the player records.
#include <string>

#include "platform/component_registry.h"
#include "records/infomation.h"
#include "records/stat_player.h"

void StatPlayer::ReflectScreens(Reflector& r) {
  r.OptionalRef("Menu", Menu);
  r.OptionalRef("Game", Game);
  r.OptionalRef("HighScore", HighScore);
  r.OptionalRef("Library", Library);
  r.OptionalRef("Setting", Setting);
  // Names end in the slot number: "Score1", "ScoreButton1", "TextMaxG1" ...
  static const auto names = [] {
    std::array<std::array<std::string, 5>, 5> n;
    const char* stems[5] = {"Score", "ScoreButton", "TextMaxG", "TextMaxLv", "TextMaxDays"};
    for (int k = 0; k < 5; ++k)
      for (int s = 0; s < 5; ++s) n[k][s] = stems[k] + std::to_string(s + 1);
    return n;
  }();
  std::array<ObjRef, 5>* lists[5] = {&Score, &ScoreButton, &TextMaxG, &TextMaxLv, &TextMaxDays};
  for (int k = 0; k < 5; ++k)
    for (int s = 0; s < 5; ++s) r.OptionalRef(names[k][s].c_str(), (*lists[k])[s]);
  r.OptionalRef("ScoreInfo", ScoreInfo);
  r.OptionalRef("ScoreEndCard", ScoreEndCard);
  r.OptionalRef("InfoRank", InfoRank);
  r.OptionalRef("InfoResult", InfoResult);
  r.OptionalRef("InfoG", InfoG);
  r.OptionalRef("InfoLv", InfoLv);
  r.OptionalRef("InfoDays", InfoDays);
  r.OptionalRef("InfoPlayCount", InfoPlayCount);
  r.OptionalRef("InfoGetG", InfoGetG);
  r.OptionalRef("InfoCustomerNumber", InfoCustomerNumber);
  r.OptionalRef("InfoVictory", InfoVictory);
  r.OptionalRef("InfoKill", InfoKill);
  r.OptionalRef("LibraryField", LibraryField);
  r.OptionalRef("HatenaPrefab", HatenaPrefab);
  r.OptionalRef("LibCompleteNumber", LibCompleteNumber);
  r.OptionalRef("InfoWindow", InfoWindow);
  r.OptionalRef("LibName", LibName);
  r.OptionalRef("LibText", LibText);
  r.OptionalRef("LibDropName", LibDropName);
  r.OptionalRef("LibDropPower", LibDropPower);
  r.OptionalRef("LibDropSus", LibDropSus);
  r.OptionalRef("LibMeatName", LibMeatName);
  r.OptionalRef("LibMeatPower", LibMeatPower);
  r.OptionalRef("LibMeatSus", LibMeatSus);
  r.OptionalRef("LibDropG", LibDropG);
  r.OptionalRef("LibHp", LibHp);
  r.OptionalRef("LibSaveSus", LibSaveSus);
  r.OptionalRef("LibPopLv", LibPopLv);
  r.OptionalRef("LibDisLv", LibDisLv);
  r.OptionalRef("LibRare", LibRare);
  r.OptionalRef("LibImage", LibImage);
  r.OptionalRef("LibImageBase", LibImageBase);
  r.OptionalRef("LibDropImage", LibDropImage);
  r.OptionalRef("LibMeatImage", LibMeatImage);
}

void RegisterRecordsScreenActions(ComponentRegistry& reg) {
  using P = StatPlayer;
  reg.Action<P>("GoHighScore", &P::GoHighScore);
  reg.Action<P>("OpenScoreInfo", &P::OpenScoreInfo);
  reg.Action<P>("CloseScroreInfo", &P::CloseScroreInfo);
  reg.Action<P>("ScoreGlow", &P::ScoreGlow);
  reg.Action<P>("GoLibrary", &P::GoLibrary);
  reg.Action<P>("Infomation", &P::Infomation);
  reg.Action<P>("CloseInfomation", &P::CloseInfomation);
  using I = ::Infomation;
  reg.Add<I>();
  reg.Action<I>("OpenInfo", &I::OpenInfo);
  reg.Action<I>("SountOpenInfo", &I::SountOpenInfo);
  reg.Action<I>("Glow", &I::Glow);
  reg.Action<I>("GlowOff", &I::GlowOff);
}
