// The high-score screen: the five lines of the table, the glow on a line just
// ranked, and the details window of one run.
#include <string>

#include "effects/glower2.h"
#include "platform/game_object.h"
#include "platform/widgets.h"
#include "records/stat_player.h"

namespace {
void SetLabel(const ObjRef& r, const std::string& value) {
  if (auto* t = r.As<Text>()) t->Value = value;
}
void Show(const ObjRef& r, bool on) {
  if (r) r->SetActive(on);
}
Glower2* LineGlow(const ObjRef& line) { return line ? line->Get<Glower2>() : nullptr; }
}  // namespace

void StatPlayer::GoHighScore() {
  // With the all-zero current-run record the slots stay as they are.
  SortHighScore();
  for (int s = 0; s < 5; ++s) {
    SetLabel(TextMaxG[s], std::to_string(Slots[s][5]));
    SetLabel(TextMaxLv[s], std::to_string(Slots[s][0]));
    SetLabel(TextMaxDays[s], std::to_string(Slots[s][1]));
  }
  Show(Menu, false);
  Show(HighScore, true);
  Show(ScoreInfo, false);
  Show(Game, false);
  Show(Setting, false);
  for (const ObjRef& line : Score)
    if (Glower2* g = LineGlow(line)) g->GlowRareTypeStop();
  // A slot never used (days 0) has nothing to show.
  for (int s = 0; s < 5; ++s)
    if (auto* b = ScoreButton[s].As<Button>()) b->Interactable = Slots[s][1] != 0;
}

void StatPlayer::OpenScoreInfo(int ScoreNumber) {
  std::string picture;
  if (ScoreNumber >= 1 && ScoreNumber <= 5) {
    const auto& slot = Slots[ScoreNumber - 1];
    SetLabel(InfoRank, std::to_string(ScoreNumber));
    SetLabel(InfoResult, EndCardName(slot[8]));
    SetLabel(InfoG, std::to_string(slot[5]));
    SetLabel(InfoLv, std::to_string(slot[0]));
    SetLabel(InfoDays, std::to_string(slot[1]));
    SetLabel(InfoPlayCount, std::to_string(slot[7]));
    SetLabel(InfoGetG, std::to_string(slot[6]));
    SetLabel(InfoCustomerNumber, std::to_string(slot[3]));
    SetLabel(InfoVictory, std::to_string(slot[4]));
    SetLabel(InfoKill, std::to_string(slot[2]));
    picture = EndCardPass(slot[8]);
  }
  if (auto* card = ScoreEndCard.As<Image>()) {
    card->Sprite = "Endcard/" + picture;
    card->Visible = !picture.empty();  // no card rather than a missing-picture box
  }
  Show(ScoreInfo, true);
}

void StatPlayer::CloseScroreInfo() { Show(ScoreInfo, false); }

void StatPlayer::ScoreGlow() {
  if (RankInNumber < 1 || RankInNumber > 5) return;
  if (Glower2* g = LineGlow(Score[RankInNumber - 1])) g->GlowRareType();
}
