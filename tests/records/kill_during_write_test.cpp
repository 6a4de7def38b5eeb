// The game killed (kill -9) at random moments while it writes — the saved run,
// the story and tutorial flags, the customer list, the high-score table — a
// few hundred times over one store file. After every kill the store opens
// without being set aside (it passes the full integrity check the store runs
// at open), and each of the four holds the state before or after the write
// under way, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "data/stat_game.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "records/stat_player.h"

namespace {

namespace fs = std::filesystem;

// A bare scene with the run state and the player records on a store file.
struct Records {
  Services svc;
  std::unique_ptr<Scene> scene;
  StatGame* run = nullptr;
  StatPlayer* player = nullptr;

  explicit Records(const std::string& file) {
    svc.log.SetEcho(false);
    svc.store.Open(file, &svc.log);
    scene = std::make_unique<Scene>(svc);
    auto& g = scene->Create("StatGame");
    run = &g.Add<StatGame>();
    auto& p = scene->Create("StatPlayer");
    p.Tag = "StatPlayer";
    player = &p.Add<StatPlayer>();
    player->StatGame = ObjRef(&g);
    run->CustomerAllData = CsvGrid(41, 19);
    scene->AwakeTree(scene->Root());
    player->Start();
    player->MakeCustomerList();
  }

  std::array<int*, 10> Flags() {
    StatPlayer& p = *player;
    return {&p.FlagStoryOP,
            &p.FlagTutorialFirstFeed,
            &p.FlagTutorialSecondFeed,
            &p.FlagTutorialThirdFeed,
            &p.FlagTutorialFirstSelect,
            &p.FlagTutorialFirstRare,
            &p.FlagTutorialFirstSaveSus,
            &p.FlagTutorialFirstDispose,
            &p.FlagTutorialFirstHolyday,
            &p.FlagTutorialFirstLvup};
  }

  // Every value of generation g, written as the game writes them.
  void WriteAll(int g) {
    StatGame& r = *run;
    r.StatDays = 1 + g % 30;
    r.StatLv = 1 + g % 15;
    r.StatSus = static_cast<float>(g % 100);
    r.StatExp = g % 100;
    r.StatG = g;
    r.Item1 = {"G" + std::to_string(g), "NikuSyou", "12", "#DD6645FF", "2.5"};
    player->MaxKill = g % 1000;
    player->MaxGetG = g;
    for (auto& slot : player->Slots) slot.fill(g);
    player->TotalCountPlay = g;
    player->Save();
    for (int* f : Flags()) *f = g;
    player->SaveFlag();
    player->CustomerList.at(0) = g;
    player->WriteCustomerList();
    player->WriteHighScore();
  }
};

// The generation each of the four holds, or -1 for a mix (or nothing yet: 0).
struct Held {
  int save = 0, flags = 0, list = 0, scores = 0;
};

Held Read(Records& a) {
  Held h;
  Store& st = a.svc.store;
  StatPlayer& p = *a.player;
  if (st.GetInt(p.ExistSaveKey) == 1) {
    const int g = st.GetInt(p.SaveGKey);
    const bool whole =
        st.GetInt(p.SaveDaysKey) == 1 + g % 30 && st.GetInt(p.SaveLvKey) == 1 + g % 15 &&
        st.GetFloat(p.SaveSusKey) == static_cast<float>(g % 100) &&
        st.GetInt(p.SaveExpKey) == g % 100 && st.GetInt(p.SaveKillKey) == g % 1000 &&
        st.GetInt(p.SaveGetGKey) == g && st.GetString(p.ItemKeys[0][0]) == "G" + std::to_string(g);
    h.save = whole ? g : -1;
  }
  h.flags = *a.Flags()[0];  // as read back by the records' start-up
  for (int* f : a.Flags())
    if (*f != h.flags) h.flags = -1;
  const std::string list = st.GetString(p.CustomerListKey);
  if (!list.empty()) {
    nlohmann::json j = nlohmann::json::parse(list, nullptr, false);
    h.list = j.is_object() && j.contains("List") && j["List"].is_array() && !j["List"].empty() &&
                     j["List"][0].is_number_integer()
                 ? j["List"][0].get<int>()
                 : -1;
  }
  h.scores = st.GetInt(p.TotalCountPlayKey);
  for (const auto& slot : p.SlotKeys)
    for (const std::string& k : slot)
      if (st.GetInt(k) != h.scores) h.scores = -1;
  return h;
}

TEST(KillDuringWrite, EveryWriteIsWholeBeforeOrAfterAndTheStoreAlwaysOpens) {
  const fs::path dir = fs::temp_directory_path() / ("burger-kill-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string file = (dir / "store.sqlite").string();
  std::mt19937 rng(20261225);
  constexpr int kRounds = 300;
  Held before;
  int killedMidRound = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    int ack[2];
    ASSERT_EQ(pipe(ack), 0);
    const int base = round * 100000;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ack[0]);
      Records a(file);
      for (int g = base + 1;; ++g) {
        a.WriteAll(g);
        if (write(ack[1], &g, sizeof g) != sizeof g) _exit(1);
      }
    }
    close(ack[1]);
    // From the start-up (the store's open and its write check) to many rounds in.
    usleep(std::uniform_int_distribution<useconds_t>(500, 40000)(rng));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    int last = 0, g = 0;
    while (read(ack[0], &g, sizeof g) == sizeof g) last = g;
    close(ack[0]);

    Records check(file);
    for (const std::string& line : check.svc.log.Lines())
      ASSERT_EQ(line.find("store file"), std::string::npos) << line;  // never set aside
    ASSERT_TRUE(check.svc.store.Writable());
    Held now = Read(check);
    // Before this round's first whole write: the old state or the first new one;
    // after it, the last acknowledged state or the one being written.
    auto allowed = [&](int held, int old) {
      return last == 0 ? held == old || held == base + 1 : held == last || held == last + 1;
    };
    EXPECT_TRUE(allowed(now.save, before.save)) << now.save << " after " << last;
    EXPECT_TRUE(allowed(now.flags, before.flags)) << now.flags << " after " << last;
    EXPECT_TRUE(allowed(now.list, before.list)) << now.list << " after " << last;
    EXPECT_TRUE(allowed(now.scores, before.scores)) << now.scores << " after " << last;
    if (now.save != now.flags || now.flags != now.list) ++killedMidRound;
    before = now;
    if (HasFailure()) break;
  }
  // The kills landed inside the rounds of writes, not only between them.
  EXPECT_GT(killedMidRound, 0);
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec))
    EXPECT_EQ(e.path().filename().string().find("unreadable"), std::string::npos) << e.path();
  fs::remove_all(dir);
  std::cout << "[ figures  ] " << kRounds << " kills, " << killedMidRound
            << " inside a round of writes; no store set aside, no write mixed\n";
}

}  // namespace
