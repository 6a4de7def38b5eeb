// What the end controls of a scene do: after the opening the first run begins,
// after an ending its end card shows, after a hint the menu returns.
#include <array>
#include <string>
#include <vector>

#include "data/links.h"
#include "platform/code_assets.h"
#include "platform/component_registry.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "records/stat_player.h"
#include "sound/sound_controller.h"
#include "story/run_link.h"
#include "story/story_controller.h"

namespace {

// The end card of each ending: a key and its "Skip" form give the same card.
struct EndingCard {
  const char* key;
  const char* message;
  const char* picture;
  int number;
  const char* sound;  // empty: none
  int bad;
};
constexpr std::array<EndingCard, 6> kCards = {{
    {"EndingKarma1", "ゲームオーバー！", "arrest", 1, "SEBadEnd", 1},
    {"EndingKarma2", "ゲームクリア…？", "tabi", 4, "SEGoodEnd", 0},
    {"Ending1", "ゲームオーバー！", "dorei", 2, "SEBadEnd", 1},
    {"Ending2", "スコア０クリア！", "tabi", 3, "SEGoodEnd", 0},
    {"Ending3", "ゲームクリア！", "shop", 5, "SEGoodEnd", 0},
    {"Ending4", "パーフェクトクリア！", "win", 6, "SEGoodEnd", 0},
}};
constexpr EndingCard kNoCard = {"", "", "mu", 0, "", 0};
// Every end card's picture ("Endcard/<picture>"), for the content check.
const CodePictures kEndCardPictures("Endcard/", [] {
  std::vector<std::string> names;
  for (const EndingCard& c : kCards) names.push_back(c.picture);
  names.push_back(kNoCard.picture);
  return names;
}());

const EndingCard& CardFor(const std::string& key) {
  for (const EndingCard& c : kCards)
    if (key == c.key || key == std::string("Skip") + c.key) return c;
  return kNoCard;
}

}  // namespace

void StoryController::End0() {
  StoryAll->SetActive(false);
  if (auto* run = LinkOn<StoryRunLink>(Script.Get())) run->StartWorkingDay();
}

void StoryController::End1() {
  StoryAll->SetActive(false);
  const EndingCard& card = CardFor(NowStoryKey);
  if (*card.sound)
    if (auto* s = Script.As<SoundController>()) s->PlaySE(card.sound);
  if (auto* p = StatPlayer.As<::StatPlayer>()) p->EndCard = card.number;
  auto* run = LinkOn<StoryRunLink>(Script.Get());
  EndFine = run ? run->EndingFine(NowStoryKey) : 0;
  // The counter runs down by the ending's money and stops at 0.
  if (auto* status = LinkOn<StatusLink>(Script.Get())) status->GUp(-EndFine);
  if (run) run->ShowEndCard(card.message, card.bad, card.picture);
}

void StoryController::End2() {
  StoryAll->SetActive(false);
  if (auto* run = LinkOn<StoryRunLink>(Script.Get())) run->BackToMenu();
}

void StoryController::RandomEndHint() {
  const int n = Svc().random.Range(0, 19);
  StartStory("Hint" + std::to_string(n + 1));
}

void RegisterEndingActions(ComponentRegistry& reg) {
  using S = StoryController;
  reg.Action<S>("End0", &S::End0);
  reg.Action<S>("End1", &S::End1);
  reg.Action<S>("End2", &S::End2);
}
