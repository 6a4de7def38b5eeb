#pragma once
// The rule book of a run: the level row in force, the rarity draw, colour rate,
// victory point and rewards, level-ups, the Sunday offers and market goods, and
// the making of customers and the starting ingredients.
#include <memory>
#include <string>
#include <vector>

#include "data/csv_grid.h"
#include "data/item_record.h"
#include "data/links.h"
#include "platform/component.h"
#include "platform/obj_ref.h"

class StatGame;
class Log;

class LvDesignController : public ComponentT<LvDesignController>, public CustomerColumns {
 public:
  static constexpr const char* kTypeName = "LvDesignController";
  static constexpr int kLastLevel = 15;
  static constexpr int kMaxCustomersPerRound = 20;
  static constexpr float kArrivalInterval = 0.1f;

  ObjRef StatPlayer;
  ObjRef StatGame;
  ObjRef Script;  // the controllers' object: the status counters

  // Customer-table columns, copied in by the customer pools' header scan.
  // The customer-table column indices LowId ... LowText come from CustomerColumns.
  // Level-table columns.
  int LowNeedExp = 0, LowCustomerNum = 0, LowRateC = 0, LowRateUC = 0, LowRateR = 0, LowRateSus = 0,
      LowLvUpSus = 0, LowCommonItemPower = 0;
  // The level row in force.
  int NeedExp = 0;
  int CustomerNum = 0;
  float RateC = 0, RateUC = 0, RateR = 0, RateSus = 0;
  int LvUpSus = 0;
  int CommonItemPower = 0;
  int LvDesignDataGetCount = 0;
  int LvDesignLowNumber = 0;

  void SetCustomerColumns(const CustomerColumns& c);

  void GetLvDesignData();
  std::string GetRarerity();
  int GetRarerityInt(const std::string& Rarerity);
  static int GetRarerityInt(const std::string& Rarerity, Log& log);
  bool LvUpCondition();
  void LvUpSaveSus();
  int ColorCondition(const std::string& UseItemColor, const std::string& CustomerColor);
  float VictoryCondition(int UseItemPower, int CustomerHp, int RateColor);
  int VictoryDropG(int GetG, float VictoryPoint);
  int VictoryDropExp(int GetExp, float VictoryPoint);
  std::string StringGetExp(int GetExp);
  float FeedGetSus(float GetSus) { return GetSus; }
  int ActPolice(int type, int size);
  int ActChurch(int type);
  int ActHome(int type);
  // Name, picture, power, colour, karma, price.
  std::vector<std::string> ActMarket();
  ItemRecord GetMarketItem(int ItemType, const std::string& Rarerity);
  ItemRecord GetPickUpItem();

  // The pool for a rarity, with its fallback and messages; nullptr when even the
  // fallback holds nobody (a table the content check refuses).
  const CsvGrid* ChoosePool(const std::string& Rarerity);

  void MakeCustomerFirst() { MakeCustomerNormal(); }
  void MakeCustomerNormal();
  Co MakeCustomerNormalCoroutine();
  // One arrival: rarity, pool row, varied numbers, then the customer itself.
  GameObject* MakeArrival();
  GameObject* MakeCustomerId(int Id, const std::string& Color, int Mode);
  void MakeSavedCustomer();
  void MakeItemFirst();

  void Reflect(Reflector& r) override;

 private:
  ::StatGame& Run();
  std::shared_ptr<::StatGame> orphanRun_;  // stands in when the scene has no run state
};
