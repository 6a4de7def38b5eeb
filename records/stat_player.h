#pragma once
// The player records: everything that outlives a launch of the game, kept in
// the platform's key-value store. The one saved run (resumed at most once), the
// story and tutorial flags, the list of customers met (the library's data) and
// the five-place high-score table.
#include <array>
#include <string>
#include <vector>

#include "data/links.h"
#include "platform/component.h"
#include "platform/obj_ref.h"

class ComponentRegistry;
class Text;
class StatGame;  // the run state (data/stat_game.h)

class StatPlayer : public ComponentT<StatPlayer>, public PlayerRecordsLink {
 public:
  static constexpr const char* kTypeName = "StatPlayer";
  StatPlayer();

  ObjRef StatGame;  // the object that carries the run state
  ObjRef Script;    // the controllers' object
  // The labels of the library, the high-score table and its details window,
  // set to point filtering when it starts (listed in the scene).
  std::vector<ObjRef> PointLabels;

  // ---- The saved run ----
  int ExistSave = 0;
  std::array<int, 20> CID{};
  std::array<std::string, 20> CColor;

  std::string ExistSaveKey = "ExistSave", SaveLvKey = " SaveLvKey", SaveDaysKey = "SaveDaysKey",
              SaveSusKey = "SaveSusKey", SaveExpKey = "SaveExpKey", SaveGKey = "SaveGKey",
              SaveKillKey = "SaveKillKey", SaveCustomerKey = "SaveCustomerKey",
              SaveCustomerVictoryKey = "SaveCustomerVicvoryKey", SaveGetGKey = "SaveGetGKey";
  // Held ingredients 1..4: name, picture, power, colour, karma keys.
  std::array<std::array<std::string, 5>, 4> ItemKeys;
  std::string ModifyGKey = " ModifyGKey", ModifySusKey = " ModifySusKey",
              PoliceCost1Key = " PoliceCost1Key", PoliceReturn1Key = " PoliceReturn1Key",
              PoliceCost2Key = " PoliceCost2Key", PoliceReturn2Key = " PoliceReturn2Key",
              ChurchReturn1Key = " ChurchReturn1Key", ChurchReturn2Key = " ChurchReturn2Key",
              HomeReturn1Key = " HomeReturn1Key", HomeReturn2Key = " HomeReturn2Key";
  // Market offers 1..2: name, picture, power, colour, karma keys, then the cost key.
  std::array<std::array<std::string, 5>, 2> MarketItemKeys;
  std::string MarketItem1CostKey = " MarketItem1CostKey",
              MarketItem2CostKey = " MarketItem2CostKey";
  std::array<std::string, 20> CIDKey, CColorKey;

  // ---- Story and tutorial flags (0 = not seen yet) ----
  int FlagStoryOP = 0, FlagTutorialFirstFeed = 0, FlagTutorialSecondFeed = 0,
      FlagTutorialThirdFeed = 0, FlagTutorialFirstSelect = 0, FlagTutorialFirstRare = 0,
      FlagTutorialFirstSaveSus = 0, FlagTutorialFirstDispose = 0, FlagTutorialFirstHolyday = 0,
      FlagTutorialFirstLvup = 0;
  std::string FSOPKey = " FSOPKey", FT1FeedKey = "FT1FeedKey", FT2FeedKey = "FT2FeedKey",
              FT3FeedKey = "FT3FeedKey", FT1SelectKey = "FT1SelectKey", FT1RareKey = "FT1RareKey",
              FT1SaveSusKey = "FT1SaveSusKey", FT1DisposeKey = "FT1DisposeKey",
              FT1HolydayKey = "FT1HolydayKey", FT1LvupKey = "FT1LvupKey";

  // ---- Customers met ----
  std::vector<int> CustomerList;
  std::vector<int> LoadedCustomerList;
  std::string CustomerListKey = "CustomerListKey";
  CustomerColumns Columns;

  // ---- The current run's record and the high-score table ----
  int EndCard = 0, MaxLv = 0, MaxDays = 0, MaxKill = 0, MaxCustomer = 0, MaxCustomerVictory = 0,
      MaxG = 0, MaxGetG = 0;
  int TotalCountPlay = 0;
  static constexpr int kMaxPlays = 1000000000;
  int RankInNumber = 0;
  // Slot s (0..4 for slots 1..5), in the column order of the sort grid:
  // level, days, kills, customers served, customers satisfied, money, money
  // earned, play number, ending code.
  std::array<std::array<int, 9>, 5> Slots{};
  std::array<std::array<std::string, 9>, 5> SlotKeys;
  std::string TotalCountPlayKey = "TotalCountPlay";

  // ---- Operations ----
  void Start() override;
  // False when the store did not take the save (nothing of it is kept).
  bool Save();
  // Whether the stored run could be played as it is: every value read back in
  // its range. Otherwise the key and value at fault, for the log.
  bool SavedRunPlayable(std::string* fault) const;
  void Load();
  void SaveDelete();
  void SaveFlag();
  void ResetTutorial();
  void ResetOpening();
  void ResetFlag();
  void MakeCustomerList() override;
  void LoadCustomerList();
  void WriteCustomerList();
  void Point(Text* TargetText);

  int CheckHighScore();
  int SortHighScore();
  using ScoreGrid = std::vector<std::array<int, 10>>;
  ScoreGrid BubbleSort(ScoreGrid Array, int Key1, int Key2, int Key3);
  void WriteHighScore();
  void ScoreReset();
  static std::string EndCardPass(int EndNumber);
  static std::string EndCardName(int EndNumber);
  void HighScoreRankIn(int place);  // HighScoreRankIn1 .. HighScoreRankIn5
  void LibraryAllOpen();

  // PlayerRecordsLink
  void SetCustomerColumns(const CustomerColumns& columns) override { Columns = columns; }
  std::span<const int> SavedCustomerIds() const override { return CID; }
  std::span<const std::string> SavedCustomerColors() const override { return CColor; }
  std::vector<int>& CustomerListData() override { return CustomerList; }

  void Reflect(Reflector& r) override;

  // ---- The menu's screens: the high-score table with its details window, and
  // the customer library with its information window (records/*_screen.cpp).
  // Every reference is optional: a scene without these screens still loads.
  ObjRef Menu, Game, HighScore, Library, Setting;
  std::array<ObjRef, 5> Score, ScoreButton, TextMaxG, TextMaxLv, TextMaxDays;
  ObjRef ScoreInfo, ScoreEndCard, InfoRank, InfoResult, InfoG, InfoLv, InfoDays, InfoPlayCount,
      InfoGetG, InfoCustomerNumber, InfoVictory, InfoKill;
  ObjRef LibraryField, HatenaPrefab, LibCompleteNumber, InfoWindow;
  ObjRef LibName, LibText, LibDropName, LibDropPower, LibDropSus, LibMeatName, LibMeatPower,
      LibMeatSus, LibDropG, LibHp, LibSaveSus, LibPopLv, LibDisLv, LibRare;
  ObjRef LibImage, LibImageBase, LibDropImage, LibMeatImage;

  void GoHighScore();
  void OpenScoreInfo(int ScoreNumber);
  void CloseScroreInfo();
  void ScoreGlow();
  void GoLibrary();
  void Infomation(int Id);
  void CloseInfomation();
  // The number of met customers (entries from index 5 up) and of table rows.
  int MetCount() const;
  int TableCount() const;

 private:
  void ReflectScreens(Reflector& r);
  ::StatGame* Run() const;
  void WriteHighScoreKeys();
  void ResetFlagsOnly(bool opening, bool tutorials);
};

void RegisterRecordsComponents(ComponentRegistry& reg);
// The screens' actions and the library figure's component (records/stat_player_screens.cpp).
void RegisterRecordsScreenActions(ComponentRegistry& reg);
