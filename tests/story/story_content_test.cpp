// The story and hint tables as a player reads them: every line, with its
// placeholder and line breaks applied, fits the story text box in at most
// three lines, every portrait and place exists, and every opening and ending
// has its short form.
#include <algorithm>
#include <set>
#include <string>

#include "run/run_play.h"
#include "story/story_controller.h"

namespace {

using StoryContent = RunPlay;

TEST_F(StoryContent, EveryLineFitsTheBalloonAndEveryPictureExists) {
  auto& story = *Comp<StoryController>();
  const Text& box = *Find("StoryMassage")->Get<Text>();
  const Vec2 room = Find("StoryMassage")->Rect.Size;
  const auto& fonts = game->Svc().fonts;
  ASSERT_TRUE(fonts.Loaded());
  St().StatG = 99999999;  // the widest money a run can show
  int lines = 0;
  for (const CsvGrid* table : {&St().StoryData, &St().EndHintData}) {
    std::set<std::string> keys;
    for (int r = 1; r < table->Rows(); ++r) keys.insert(table->At(r, 0));
    for (const std::string& key : keys) {
      story.StartStory(key);
      for (int row = 0; row < story.ReadCountMax; ++row) {
        SCOPED_TRACE(key + " line " + std::to_string(row + 1));
        if (row > 0) story.ReadLine();
        std::string shown = story.NowSerif;
        for (size_t at; (at = shown.find("＠")) != std::string::npos;) shown.erase(at, 3);
        const Vec2 m = fonts.Measure(shown, box.Size, box.LineSpacing);
        EXPECT_LE(m.x, room.x) << shown;
        EXPECT_LE(std::count(shown.begin(), shown.end(), '\n'), 2) << shown;
        for (const char* pic : {"Person1", "Person2", "Place"})
          EXPECT_TRUE(game->Svc().resources.HasSprite(Find(pic)->Get<Image>()->Sprite))
              << Find(pic)->Get<Image>()->Sprite;
        ++lines;
        story.SkipReadLine();
      }
      if (story.NowMode != 2 && key.rfind("Skip", 0) != 0) {
        EXPECT_TRUE(keys.count("Skip" + key)) << key << " has no short form";
      }
    }
  }
  EXPECT_GT(lines, 0);
  for (int n = 1; n <= 21; ++n) {
    story.StartStory("Hint" + std::to_string(n));
    EXPECT_GT(story.ReadCountMax, 0) << "Hint" << n;
  }
}

}  // namespace
