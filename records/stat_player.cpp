/*
 * Keeps the player's lasting records in the key-value store: one resumable run, the opening and
 * tutorial flags, the customers met and the five best runs. Start copies the records into members
 * and withholds a saved run whose values are out of range; Save and Load then move the run between
 * the store and the StatGame component. The run counters are shared by saving and scoring:
 * WriteHighScore zeroes them, so whatever needs them must read them first, and Load puts four of
 * them back. Customers met live in two lists, the one read from the store and the one in use,
 * which LoadCustomerList merges.
 */
#include "records/stat_player.h"

#include <nlohmann/json.hpp>

#include "data/color_getter.h"
#include "data/csv_grid.h"
#include "data/stat_game.h"
#include "design/stat_customer.h"
#include "platform/component_registry.h"
#include "platform/game_object.h"
#include "platform/numeric.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/widgets.h"
#include "records/store_notice.h"

namespace {
// Names of the nine high-score columns, as their field and key names begin.
constexpr const char* kSlotKeyStems[9] = {
    "MaxLv", "MaxDays", "MaxKill",   "MaxCustomer", "MaxCustomerVictory",
    "MaxG",  "MaxgetG", "CountPlay", "EndCard"};
// Same order as the key stems, which is also the column order of Slots. Only column 6 differs, by
// the case of one letter. The key spelling decides which stored entries are found, so making the
// two tables alike by changing the key would lose sight of scores already stored.
constexpr const char* kSlotFieldStems[9] = {
    "MaxLv", "MaxDays", "MaxKill",   "MaxCustomer", "MaxCustomerVictory",
    "MaxG",  "MaxGetG", "CountPlay", "EndCard"};
}  // namespace

StatPlayer::StatPlayer() {
  // The position in this list is the index into an ItemRecord: Save and Load copy part p under key
  // p, and SavedRunPlayable picks out 2 (Power) and 4 (Sus) by number. Reordering it would mix up
  // the parts. The first key comes out as "Item1NameKey".
  const char* places[5] = {"Name", "image", "Power", "Color", "Sus"};
  for (int i = 0; i < 4; ++i)
    for (int p = 0; p < 5; ++p) ItemKeys[i][p] = "Item" + std::to_string(i + 1) + places[p] + "Key";
  // The space that begins the market keys is part of their names. Save and Load both take the keys
  // from this array, so they agree; without the space, values already stored would no longer be
  // found.
  const char* market[5] = {"Name", "PicturePath", "Power", "Color", "Sus"};
  for (int i = 0; i < 2; ++i)
    for (int p = 0; p < 5; ++p)
      MarketItemKeys[i][p] = " MarketItem" + std::to_string(i + 1) + market[p] + "Key";
  for (int n = 0; n < 20; ++n) {
    CIDKey[n] = "CID" + std::to_string(n + 1) + "Key";
    CColorKey[n] = "CColor" + std::to_string(n + 1) + "Key";
  }
  // Score keys have no "Key" ending: slot 0, column 0 gives "MaxLv1" and slot 4, column 8 gives
  // "EndCard5".
  for (int s = 0; s < 5; ++s)
    for (int c = 0; c < 9; ++c) SlotKeys[s][c] = kSlotKeyStems[c] + std::to_string(s + 1);
}

::StatGame* StatPlayer::Run() const { return StatGame.As<::StatGame>(); }

void StatPlayer::Point(Text* TargetText) {
  if (TargetText) TargetText->PointFilter = true;
}

void StatPlayer::Start() {
  for (const ObjRef& label : PointLabels) Point(label.As<Text>());
  Store& st = Svc().store;
  ExistSave = st.GetInt(ExistSaveKey);
  TotalCountPlay = st.GetInt(TotalCountPlayKey);
  // The play count only grows by one a run: a stored count no game reaches
  // would overflow at the next run's end.
  if (TotalCountPlay < 0 || TotalCountPlay > kMaxPlays) {
    Svc().log.Write("\"" + TotalCountPlayKey + "\" is " + std::to_string(TotalCountPlay) +
                    ", outside 0.." + std::to_string(kMaxPlays) + "; counting on from " +
                    std::to_string(TotalCountPlay < 0 ? 0 : kMaxPlays));
    // A count of -3 becomes 0 and one above kMaxPlays becomes kMaxPlays. Only the member changes
    // here; the store gets the new count when WriteHighScoreKeys next runs.
    TotalCountPlay = TotalCountPlay < 0 ? 0 : kMaxPlays;
  }
  for (int s = 0; s < 5; ++s)
    for (int c = 0; c < 9; ++c) Slots[s][c] = st.GetInt(SlotKeys[s][c]);
  if (ExistSave == 1) {
    // A run whose stored values no game could have written (a day of -5, karma
    // NaN, a level of 9999) is not offered for resume; the store is left as it is.
    std::string fault;
    // Clearing the member is enough to block a resume, since Load refuses unless it is 1. The
    // stored mark stays set, so the next start checks the run again unless something has cleared
    // or replaced it.
    if (!SavedRunPlayable(&fault)) {
      ExistSave = 0;
      Svc().log.Write("saved run not offered for resume: " + fault);
    }
  }
  FlagStoryOP = st.GetInt(FSOPKey);
  FlagTutorialFirstFeed = st.GetInt(FT1FeedKey);
  FlagTutorialSecondFeed = st.GetInt(FT2FeedKey);
  FlagTutorialThirdFeed = st.GetInt(FT3FeedKey);
  FlagTutorialFirstSelect = st.GetInt(FT1SelectKey);
  FlagTutorialFirstRare = st.GetInt(FT1RareKey);
  FlagTutorialFirstSaveSus = st.GetInt(FT1SaveSusKey);
  FlagTutorialFirstDispose = st.GetInt(FT1DisposeKey);
  FlagTutorialFirstHolyday = st.GetInt(FT1HolydayKey);
  FlagTutorialFirstLvup = st.GetInt(FT1LvupKey);
  // The stored met-customer list: {"List": [ints]}. Absent or unreadable text
  // leaves it empty (then the merge does nothing).
  LoadedCustomerList.clear();
  std::string text = st.GetString(CustomerListKey);
  if (!text.empty()) {
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so ends in the log branch instead of throwing.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_object() && j.contains("List") && j["List"].is_array()) {
      // The position in the array is the customer id, so an entry that is not an integer is kept
      // as 0; skipping it would shift every later mark to the wrong customer.
      for (auto& v : j["List"])
        LoadedCustomerList.push_back(v.is_number_integer() ? v.get<int>() : 0);
    } else {
      Svc().log.Write("CustomerListKey: stored list unreadable, starting with no customers met");
    }
  }
}

// ---- The saved run ----

bool StatPlayer::Save() {
  ::StatGame* run = Run();
  // Without a run nothing is written, and an earlier save stays as it was.
  if (!run) return false;
  // Step 1: everything is read before the high-score write clears the counters.
  const ::StatGame& v = *run;
  const int kills = MaxKill, served = MaxCustomer, victories = MaxCustomerVictory, earned = MaxGetG;
  Store& st = Svc().store;
  // The whole save lands in one transaction: record, high-score keys and the
  // "ExistSave" mark are there together or not at all, so an interrupted save
  // can never resume with stale or missing values.
  Store::Batch batch(st);
  std::vector<GameObject*> customers = GetScene().FindAllWithTag("Customer");
  // A larger crowd is only logged: the save goes on with the first 20 found.
  if (customers.size() > 20) Svc().log.Write("20人いてセーブできません");
  // All 20 slots are written, the unused ones with id 0 and no colour. Otherwise, after a save
  // with 8 customers, one with 3 would leave the old customers 4 to 8 in the store.
  for (int n = 0; n < 20; ++n) {
    GameObject* o = n < static_cast<int>(customers.size()) ? customers[n] : nullptr;
    int id = 0;
    std::string color;
    if (auto* rec = o ? o->Get<StatCustomer>() : nullptr) {
      id = rec->Id;
      color = rec->Color;
    }
    CID[n] = id;
    CColor[n] = color;
    st.SetInt(CIDKey[n], CID[n]);
    st.SetString(CColorKey[n], CColor[n]);
  }
  // Writes Slots as they stand; the run in progress is not ranked by a save. The call also zeroes
  // the run counters, so the saved values below come from the copies taken at the top.
  WriteHighScore();
  st.SetInt(ExistSaveKey, 1);
  st.SetInt(SaveLvKey, v.StatLv);
  st.SetInt(SaveDaysKey, v.StatDays);
  st.SetFloat(SaveSusKey, v.StatSus);
  st.SetInt(SaveExpKey, v.StatExp);
  st.SetInt(SaveKillKey, kills);
  st.SetInt(SaveCustomerKey, served);
  st.SetInt(SaveCustomerVictoryKey, victories);
  st.SetInt(SaveGKey, v.StatG);
  st.SetInt(SaveGetGKey, earned);
  const ItemRecord* hand[4] = {&v.Item1, &v.Item2, &v.Item3, &v.Item4};
  for (int i = 0; i < 4; ++i)
    for (int p = 0; p < 5; ++p) st.SetString(ItemKeys[i][p], (*hand[i])[p]);
  st.SetInt(ModifyGKey, v.ModifyG);
  st.SetInt(ModifySusKey, v.ModifySus);
  st.SetInt(PoliceCost1Key, v.PoliceCost1);
  st.SetInt(PoliceReturn1Key, v.PoliceReturn1);
  st.SetInt(PoliceCost2Key, v.PoliceCost2);
  st.SetInt(PoliceReturn2Key, v.PoliceReturn2);
  st.SetInt(ChurchReturn1Key, v.ChurchReturn1);
  st.SetInt(ChurchReturn2Key, v.ChurchReturn2);
  st.SetInt(HomeReturn1Key, v.HomeReturn1);
  st.SetInt(HomeReturn2Key, v.HomeReturn2);
  st.SetInt(MarketItem1CostKey, v.MarketCost1);
  st.SetInt(MarketItem2CostKey, v.MarketCost2);
  const ItemRecord* market[2] = {&v.MarketItem1, &v.MarketItem2};
  for (int i = 0; i < 2; ++i)
    for (int p = 0; p < 5; ++p) st.SetString(MarketItemKeys[i][p], (*market[i])[p]);
  // The run counts as saved only once the store holds it: a failed save (a
  // full disk, a read-only file) offers no resume of what is not there.
  if (!batch.Commit()) return false;
  ExistSave = 1;
  return true;
}

// Checks the values in the store, not the members, and reports the first one that fails: once why
// holds text, the later checks are skipped. The fault pointer may be null; on success it receives
// an empty string.
bool StatPlayer::SavedRunPlayable(std::string* fault) const {
  Store& st = Svc().store;
  const ::StatGame* run = Run();
  // Without a run the day limit falls back to 30, and any stored customer fails further down
  // because there is no table to find it in.
  const int maxDays = run ? run->MaxDays : 30;
  std::string why;
  // Both limits are allowed values. With a limit of 30 days, a stored day of -5 gives the text "is
  // -5, outside 1..30" after the key's name.
  auto whole = [&](const std::string& key, long long lo, long long hi) {
    if (!why.empty()) return;
    long long v = st.GetInt(key);
    if (v < lo || v > hi)
      why = "\"" + key + "\" is " + std::to_string(v) + ", outside " + std::to_string(lo) + ".." +
            std::to_string(hi);
  };
  // The money limit stays below the largest 32-bit int, 2147483647, which leaves a loaded run
  // about 147 million to gain before it would overflow.
  constexpr long long kMoney = 2000000000, kCount = 1000000;
  // Read on its own because the experience limit depends on it: at level 14 experience may reach
  // 99, at level 15 it may reach kMoney. A level above 15 has already failed by then, so its
  // experience is not judged.
  const int lv = st.GetInt(SaveLvKey);
  whole(SaveLvKey, 1, 15);
  whole(SaveDaysKey, 1, maxDays);
  // Experience is a percentage of the level's need below the last level, and
  // grows on at the last one.
  whole(SaveExpKey, 0, lv < 15 ? 99 : kMoney);
  whole(SaveGKey, 0, kMoney);
  whole(SaveGetGKey, 0, kMoney);
  whole(SaveKillKey, 0, kCount);
  whole(SaveCustomerKey, 0, kCount);
  whole(SaveCustomerVictoryKey, 0, kCount);
  whole(ModifyGKey, -100, 1000);
  whole(ModifySusKey, -100, 1000);
  for (const std::string* k :
       {&PoliceCost1Key, &PoliceCost2Key, &MarketItem1CostKey, &MarketItem2CostKey})
    whole(*k, 0, kMoney);
  for (const std::string* k :
       {&PoliceReturn1Key, &PoliceReturn2Key, &HomeReturn1Key, &HomeReturn2Key})
    whole(*k, 0, 100);
  // Unlike the police and home returns, these two may be negative.
  for (const std::string* k : {&ChurchReturn1Key, &ChurchReturn2Key}) whole(*k, -100, 1000);
  if (why.empty()) {
    // The upper end is excluded: 99.5 passes and 100 does not.
    float sus = st.GetFloat(SaveSusKey);
    if (!(sus >= 0.f && sus < 100.f))  // NaN fails too
      why = "\"" + SaveSusKey + "\" is " + numeric::FloatText(sus) + ", outside 0..100";
  }
  // The hand: four slots, each empty ("None") or an ingredient whose power and
  // karma are numbers.
  for (int i = 0; i < 4 && why.empty(); ++i) {
    // An empty slot is spelled "None". Empty text is a fault, not another way of writing an empty
    // slot.
    const std::string name = st.GetString(ItemKeys[i][0]);
    if (name.empty()) {
      why = "\"" + ItemKeys[i][0] + "\" is empty";
      break;
    }
    if (name == "None") continue;  // an empty slot
    // 2 and 4 are the Power and Sus parts in the order of ItemKeys. The picture and colour parts
    // are not checked here.
    for (int p : {2, 4}) {
      bool ok = false;
      float v = numeric::ParseFloat(st.GetString(ItemKeys[i][p]), &ok);
      if (!ok || !(v >= 0.f && v <= 1000000.f)) {
        why = "\"" + ItemKeys[i][p] + "\" is \"" + st.GetString(ItemKeys[i][p]) +
              "\", not a number in range";
        break;
      }
    }
  }
  // The customers of the saved day: none, or ids of the customer table.
  for (int n = 0; n < 20 && why.empty(); ++n) {
    int id = st.GetInt(CIDKey[n]);
    // Save writes id 0 for an unused slot, so its colour is not looked at.
    if (id == 0) continue;
    bool known = false;
    if (run) {
      const CsvGrid& t = run->CustomerAllData;
      // The id column is found by its heading; if no heading matches, column 0 is used.
      int idCol = 0;
      for (int c = 0; c < t.Cols(); ++c)
        if (t.At(0, c) == "Id") idCol = c;
      for (int r = 1; r < t.Rows() && !known; ++r) known = numeric::ParseInt(t.At(r, idCol)) == id;
    }
    // Both halves must hold: the id stands in the table and the stored colour can be read as one.
    if (!known || !ColorGetter::IsColor(st.GetString(CColorKey[n])))
      why = "\"" + CIDKey[n] + "\" is customer " + std::to_string(id) + " with colour \"" +
            st.GetString(CColorKey[n]) + "\", not one of the table";
  }
  if (fault) *fault = why;
  return why.empty();
}

void StatPlayer::Load() {
  // ExistSave is set once a stored run has passed SavedRunPlayable or Save has committed one,
  // which is why the values below are taken without further checks.
  if (ExistSave != 1) {
    Svc().log.Write("ExistSaveが1でないのに叩かれています。Loadはしません");
    return;
  }
  ::StatGame* run = Run();
  // Leaving here keeps the mark set, so the saved run is not used up by a failed attempt.
  if (!run) return;
  Store& st = Svc().store;
  run->StatLv = st.GetInt(SaveLvKey);
  run->StatDays = st.GetInt(SaveDaysKey);
  run->StatSus = st.GetFloat(SaveSusKey);
  run->StatExp = st.GetInt(SaveExpKey);
  run->StatG = st.GetInt(SaveGKey);
  // Only the ids and colours are brought back into CID and CColor; no customer object is created
  // here.
  for (int n = 0; n < 20; ++n) {
    CID[n] = st.GetInt(CIDKey[n]);
    CColor[n] = st.GetString(CColorKey[n]);
  }
  ItemRecord* hand[4] = {&run->Item1, &run->Item2, &run->Item3, &run->Item4};
  for (int i = 0; i < 4; ++i) {
    ItemRecord r;
    for (int p = 0; p < 5; ++p) r[p] = st.GetString(ItemKeys[i][p]);
    *hand[i] = r;
  }
  // Save left the counters at zero through WriteHighScore, so the run's tallies have to be put
  // back before it goes on. MaxLv, MaxDays, MaxG and EndCard are not restored here.
  MaxKill = st.GetInt(SaveKillKey);
  MaxCustomer = st.GetInt(SaveCustomerKey);
  MaxCustomerVictory = st.GetInt(SaveCustomerVictoryKey);
  MaxGetG = st.GetInt(SaveGetGKey);
  run->ModifyG = st.GetInt(ModifyGKey);
  run->ModifySus = st.GetInt(ModifySusKey);
  run->PoliceCost1 = st.GetInt(PoliceCost1Key);
  run->PoliceReturn1 = st.GetInt(PoliceReturn1Key);
  run->PoliceCost2 = st.GetInt(PoliceCost2Key);
  run->PoliceReturn2 = st.GetInt(PoliceReturn2Key);
  run->ChurchReturn1 = st.GetInt(ChurchReturn1Key);
  run->ChurchReturn2 = st.GetInt(ChurchReturn2Key);
  run->HomeReturn1 = st.GetInt(HomeReturn1Key);
  run->HomeReturn2 = st.GetInt(HomeReturn2Key);
  run->MarketCost1 = st.GetInt(MarketItem1CostKey);
  run->MarketCost2 = st.GetInt(MarketItem2CostKey);
  ItemRecord* market[2] = {&run->MarketItem1, &run->MarketItem2};
  for (int i = 0; i < 2; ++i) {
    ItemRecord r;
    for (int p = 0; p < 5; ++p) r[p] = st.GetString(MarketItemKeys[i][p]);
    *market[i] = r;
  }
  // A saved run can be resumed once. After this, leaving the game without another Save leaves
  // nothing to resume.
  ExistSave = 0;
  st.SetInt(ExistSaveKey, 0);
}

// Only the mark is cleared. The run's values stay in the store, but Start and Load pass them over
// until a new Save replaces them and sets the mark again.
void StatPlayer::SaveDelete() {
  ExistSave = 0;
  Svc().store.SetInt(ExistSaveKey, 0);
}

void StatPlayer::SaveFlag() {
  Store& st = Svc().store;
  Store::Batch batch(st);
  st.SetInt(FSOPKey, FlagStoryOP);
  st.SetInt(FT1FeedKey, FlagTutorialFirstFeed);
  st.SetInt(FT2FeedKey, FlagTutorialSecondFeed);
  st.SetInt(FT3FeedKey, FlagTutorialThirdFeed);
  st.SetInt(FT1SelectKey, FlagTutorialFirstSelect);
  st.SetInt(FT1RareKey, FlagTutorialFirstRare);
  st.SetInt(FT1SaveSusKey, FlagTutorialFirstSaveSus);
  st.SetInt(FT1DisposeKey, FlagTutorialFirstDispose);
  st.SetInt(FT1HolydayKey, FlagTutorialFirstHolyday);
  st.SetInt(FT1LvupKey, FlagTutorialFirstLvup);
  batch.Commit();
}

// Changes the members only; the callers follow it with SaveFlag to make the change last.
void StatPlayer::ResetFlagsOnly(bool opening, bool tutorials) {
  if (opening) FlagStoryOP = 0;
  if (tutorials) {
    FlagTutorialFirstFeed = FlagTutorialSecondFeed = FlagTutorialThirdFeed = 0;
    FlagTutorialFirstSelect = FlagTutorialFirstRare = FlagTutorialFirstSaveSus = 0;
    FlagTutorialFirstDispose = FlagTutorialFirstHolyday = FlagTutorialFirstLvup = 0;
  }
}

// The saved run goes too, here and in the other two resets: SaveDelete clears its mark, so play
// cannot resume in the middle of a run after the flags have changed.
void StatPlayer::ResetTutorial() {
  ResetFlagsOnly(false, true);
  SaveFlag();
  SaveDelete();
}

void StatPlayer::ResetOpening() {
  ResetFlagsOnly(true, false);
  SaveFlag();
  SaveDelete();
}

// LoadedCustomerList has to be blanked along with CustomerList: left as it was, the next
// LoadCustomerList would merge the old marks straight back in. High scores and the play count are
// not touched.
void StatPlayer::ResetFlag() {
  ResetFlagsOnly(true, true);
  MakeCustomerList();
  LoadedCustomerList = CustomerList;
  WriteCustomerList();
  SaveFlag();
  SaveDelete();
}

// ---- Customers met ----

void StatPlayer::MakeCustomerList() {
  int rows = 0;
  if (::StatGame* run = Run()) rows = run->CustomerAllData.Rows();
  // The header counts as a row, so the last index is the number of customers plus 4;
  // LibraryAllOpen skips an id beyond that. All marks are wiped, so LoadCustomerList must run
  // afterwards to bring the stored ones back.
  CustomerList.assign(static_cast<size_t>(rows + 4), 0);
}

// The merge only adds marks and never clears one, so running it again does no harm. It needs
// MakeCustomerList first: while CustomerList is empty, n is 0 and nothing is copied.
void StatPlayer::LoadCustomerList() {
  size_t n = std::min(LoadedCustomerList.size(), CustomerList.size());
  for (size_t i = 0; i < n; ++i)
    if (LoadedCustomerList[i] == 1) CustomerList[i] = 1;
}

void StatPlayer::WriteCustomerList() {
  // Only CustomerList is written. A mark that is still only in LoadedCustomerList drops out of the
  // store here, so the merge has to come before the write. With customer 5 alone met, the list
  // begins 0,0,0,0,0,1.
  nlohmann::json j;
  j["List"] = CustomerList;
  Svc().store.SetString(CustomerListKey, j.dump());
}

void StatPlayer::LibraryAllOpen() {
  ::StatGame* run = Run();
  if (!run) return;
  const CsvGrid& t = run->CustomerAllData;
  for (int r = 1; r < t.Rows(); ++r) {
    int id = numeric::ParseInt(t.At(r, Columns.LowId));
    if (id >= 0 && id < static_cast<int>(CustomerList.size())) CustomerList[id] = 1;
  }
  WriteCustomerList();
}

// ---- High scores ----

void StatPlayer::WriteHighScoreKeys() {
  // Writes the play count and all 45 slot values. It opens no batch itself; both callers do, so
  // that the table is replaced as a whole.
  Store& st = Svc().store;
  st.SetInt(TotalCountPlayKey, TotalCountPlay);
  for (int s = 0; s < 5; ++s)
    for (int c = 0; c < 9; ++c) st.SetInt(SlotKeys[s][c], Slots[s][c]);
}

void StatPlayer::WriteHighScore() {
  {
    Store::Batch batch(Svc().store);
    WriteHighScoreKeys();
    batch.Commit();
  }
  // Without this the finished run would be entered a second time, because GoHighScore sorts the
  // counters in again whenever the screen opens. Slots and TotalCountPlay keep their values.
  EndCard = MaxLv = MaxDays = MaxKill = MaxCustomer = MaxCustomerVictory = MaxG = MaxGetG = 0;
}

// Works on its own copy and returns it with the largest rows first. Key2 decides only when Key1 is
// equal, and Key3 only when both are.
StatPlayer::ScoreGrid StatPlayer::BubbleSort(ScoreGrid Array, int Key1, int Key2, int Key3) {
  Svc().log.Write(std::to_string(Array.size()) + "-10");
  auto beats = [&](const std::array<int, 10>& a, const std::array<int, 10>& b) {
    if (a[Key1] != b[Key1]) return a[Key1] > b[Key1];
    if (a[Key2] != b[Key2]) return a[Key2] > b[Key2];
    return a[Key3] > b[Key3];
  };
  int rows = static_cast<int>(Array.size());
  // Each pass carries the best remaining row up to position i. Rows swap only on a strict win, so
  // equal rows keep their order, and a new run, which starts at the bottom, ranks below an older
  // one it ties with.
  for (int i = 0; i <= rows - 2; ++i)
    for (int j = rows - 1; j >= i + 1; --j)
      if (beats(Array[j], Array[j - 1])) std::swap(Array[j], Array[j - 1]);
  return Array;
}

int StatPlayer::SortHighScore() {
  // Six rows compete for five places: the stored slots and the current run. Column 9 is 1 for the
  // current run alone, which is how it is found again after the sort.
  ScoreGrid grid(6);
  for (int s = 0; s < 5; ++s) {
    for (int c = 0; c < 9; ++c) grid[s][c] = Slots[s][c];
    grid[s][9] = 0;
  }
  grid[5] = {MaxLv, MaxDays, MaxKill,        MaxCustomer, MaxCustomerVictory,
             MaxG,  MaxGetG, TotalCountPlay, EndCard,     1};
  // Ranks by column 5 (MaxG), then 1 (MaxDays), then 6 (MaxGetG). With slots at 900, 700, 500, 300
  // and 100, a run of 600 lands in row 2, so place becomes 3 and the 100 drops out.
  grid = BubbleSort(grid, 5, 1, 6);
  // Stays 0 when the current run ends up sixth. An all-zero run cannot pass an unused slot, since
  // it only ties with it.
  int place = 0;
  for (int s = 0; s < 5; ++s) {
    for (int c = 0; c < 9; ++c) Slots[s][c] = grid[s][c];
    if (grid[s][9] == 1) place = s + 1;
  }
  return place;
}

// The order matters: the sort reads the counters that WriteHighScore then clears. A rank of 0
// means the run did not make the table, and ScoreGlow then lights no line.
int StatPlayer::CheckHighScore() {
  int place = SortHighScore();
  WriteHighScore();
  RankInNumber = place;
  return place;
}

void StatPlayer::ScoreReset() {
  // The members are zeroed first because WriteHighScoreKeys stores whatever they hold. Flags,
  // customers met and the saved run are left alone.
  TotalCountPlay = 0;
  for (auto& s : Slots) s.fill(0);
  EndCard = MaxLv = MaxDays = MaxKill = MaxCustomer = MaxCustomerVictory = MaxG = MaxGetG = 0;
  Store::Batch batch(Svc().store);
  WriteHighScoreKeys();
  batch.Commit();
}

// Puts the current run at the given place without comparing scores. Nothing is written to the
// store here and the counters keep their values, unlike in CheckHighScore.
void StatPlayer::HighScoreRankIn(int place) {
  if (place < 1 || place > 5) return;
  RankInNumber = place;
  // Moves from the bottom up, so that no row is overwritten before it has been copied. For place
  // 3, slot 4 goes to 5 and slot 3 to 4; the old fifth is lost.
  for (int s = 4; s >= place; --s) Slots[s] = Slots[s - 1];
  Slots[place - 1] = {MaxLv, MaxDays, MaxKill,        MaxCustomer, MaxCustomerVictory,
                      MaxG,  MaxGetG, TotalCountPlay, EndCard};
}

// Gives the picture name that OpenScoreInfo puts after "Endcard/". The codes are kept in the
// EndCard column of stored scores, so renumbering them would change how old runs are shown.
std::string StatPlayer::EndCardPass(int EndNumber) {
  switch (EndNumber) {
    case 1:
      return "arrest";
    case 2:
      return "dorei";
    case 3:
      return "tabi";
    case 4:
      return "tabi";
    case 5:
      return "shop";
    case 6:
      return "win";
    default:
      return "mu";
  }
}

// Must cover the same codes as EndCardPass. Endings 1 and 2 share a text but not a picture; 3 and
// 4 share a picture but not a text. A slot never used holds 0 and gets the default.
std::string StatPlayer::EndCardName(int EndNumber) {
  switch (EndNumber) {
    case 1:
      return "ゲームオーバー";
    case 2:
      return "ゲームオーバー";
    case 3:
      return "たびだち（タイムアップ）";
    case 4:
      return "たびだち（カルマオーバー）";
    case 5:
      return "ゲームクリア";
    case 6:
      return "パーフェクトクリア";
    default:
      return "データなし";
  }
}

void StatPlayer::Reflect(Reflector& r) {
  REFLECT(r, StatGame);
  REFLECT(r, Script);
  REFLECT(r, PointLabels);
  REFLECT(r, ExistSave);
  r.Field("CID", std::span<int>(CID));
  r.Field("CColor", std::span<std::string>(CColor));
  REFLECT(r, ExistSaveKey);
  REFLECT(r, SaveLvKey);
  REFLECT(r, SaveDaysKey);
  REFLECT(r, SaveSusKey);
  REFLECT(r, SaveExpKey);
  REFLECT(r, SaveGKey);
  REFLECT(r, SaveKillKey);
  REFLECT(r, SaveCustomerKey);
  REFLECT(r, SaveCustomerVictoryKey);
  REFLECT(r, SaveGetGKey);
  REFLECT(r, FlagStoryOP);
  REFLECT(r, FlagTutorialFirstFeed);
  REFLECT(r, FlagTutorialSecondFeed);
  REFLECT(r, FlagTutorialThirdFeed);
  REFLECT(r, FlagTutorialFirstSelect);
  REFLECT(r, FlagTutorialFirstRare);
  REFLECT(r, FlagTutorialFirstSaveSus);
  REFLECT(r, FlagTutorialFirstDispose);
  REFLECT(r, FlagTutorialFirstHolyday);
  REFLECT(r, FlagTutorialFirstLvup);
  REFLECT(r, CustomerList);
  REFLECT(r, LoadedCustomerList);
  REFLECT(r, EndCard);
  REFLECT(r, MaxLv);
  REFLECT(r, MaxDays);
  REFLECT(r, MaxKill);
  REFLECT(r, MaxCustomer);
  REFLECT(r, MaxCustomerVictory);
  REFLECT(r, MaxG);
  REFLECT(r, MaxGetG);
  REFLECT(r, TotalCountPlay);
  REFLECT(r, RankInNumber);
  for (int s = 0; s < 5; ++s)
    for (int c = 0; c < 9; ++c) {
      // Field names end in the slot number ("MaxLv1", "MaxGetG1").
      static thread_local std::string name;
      // One buffer serves all 45 names, so the pointer handed to Field carries this text only
      // until the next turn of the loop.
      name = kSlotFieldStems[c] + std::to_string(s + 1);
      r.Field(name.c_str(), Slots[s][c]);
    }
  ReflectScreens(r);
}

void RegisterRecordsComponents(ComponentRegistry& reg) {
  using P = StatPlayer;
  reg.Add<P>();
  RegisterStoreNotice(reg);
  reg.Action<P>("ResetTutorial", &P::ResetTutorial);
  reg.Action<P>("ResetOpening", &P::ResetOpening);
  reg.Action<P>("ResetFlag", &P::ResetFlag);
  reg.Action<P>("LibraryAllOpen", &P::LibraryAllOpen);
  reg.Action<P>("ScoreReset", &P::ScoreReset);
  RegisterRecordsScreenActions(reg);
  // These actions take no argument, so each place gets its own name, "HighScoreRankIn1" to
  // "HighScoreRankIn5". The number is captured by value because the function outlives the loop
  // variable.
  for (int k = 1; k <= 5; ++k)
    reg.Action<P>(("HighScoreRankIn" + std::to_string(k)).c_str(), ComponentRegistry::ArgKind::None,
                  std::function<void(P&, const ActionArg&)>(
                      [k](P& p, const ActionArg&) { p.HighScoreRankIn(k); }));
}
