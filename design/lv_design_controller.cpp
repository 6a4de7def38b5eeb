/*
 * Turns the level table, the customer pools and the random source into the events of a run.
 * GetLvDesignData must load a level row before the rarity draw, the experience reward or a round
 * of arrivals uses its numbers, and SetCustomerColumns must supply the customer columns before a
 * pool row is read. An arrival then goes from GetRarerity through ChoosePool to a random row,
 * whose values pass to the CustomerController on the same object. Money, level and the pools live
 * in the StatGame that Run finds.
 */
#include "design/lv_design_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/color_getter.h"
#include "data/stat_game.h"
#include "design/customer_controller.h"
#include "platform/code_assets.h"
#include "platform/game_object.h"
#include "platform/numeric.h"
#include "platform/scene.h"
#include "platform/services.h"

namespace {
// Truncation that cannot overflow: non-finite or huge values (a zero divisor
// from a broken table) give a bounded int instead of undefined behaviour.
int SafeTrunc(float v) {
  if (!std::isfinite(v)) return 0;
  // Clamped as a double because a float cannot hold 2147483647 exactly; it would round up to
  // 2147483648, one past the int range.
  return numeric::TruncToInt(std::clamp(static_cast<double>(v), -2147483648.0, 2147483647.0));
}
int SafeRound(float v) {
  if (!std::isfinite(v)) return 0;
  return numeric::RoundToInt(std::clamp(static_cast<double>(v), -2147483648.0, 2147483647.0));
}
// Perceived brightness: channels are made linear with power 2.2, weighted with green heaviest,
// then brought back with 1/2.2. Black gives 0 and white about 1.
float Lightness(Color c) {
  return std::pow(0.222015f * std::pow(c.r, 2.2f) + 0.706655f * std::pow(c.g, 2.2f) +
                      0.07133f * std::pow(c.b, 2.2f),
                  0.45454544f);
}
}  // namespace

::StatGame& LvDesignController::Run() {
  if (auto* g = StatGame.As<::StatGame>()) return *g;
  if (auto* g = GetScene().FindComponent<::StatGame>()) return *g;
  if (!orphanRun_) {
    Svc().log.Write("LvDesignController: no run state (StatGame) in the scene");
    orphanRun_ = std::make_shared<::StatGame>();
  }
  return *orphanRun_;
}

void LvDesignController::SetCustomerColumns(const CustomerColumns& c) {
  // The cast limits the assignment to the CustomerColumns base, leaving the level columns and the
  // row in force untouched.
  static_cast<CustomerColumns&>(*this) = c;
}

void LvDesignController::GetLvDesignData() {
  ::StatGame& run = Run();
  const CsvGrid& t = run.LvDesignData;
  // The header is scanned only while this count is 0; later calls reuse the column indices found
  // then. A heading that is missing leaves its index as it was.
  if (LvDesignDataGetCount == 0) {
    for (int j = 0; j < t.Cols(); ++j) {
      const std::string& h = t.At(0, j);
      if (h == "Lv") continue;
      if (h == "NeedExp")
        LowNeedExp = j;
      else if (h == "CustomerNum")
        LowCustomerNum = j;
      else if (h == "RateC")
        LowRateC = j;
      else if (h == "RateUC")
        LowRateUC = j;
      else if (h == "RateR")
        LowRateR = j;
      else if (h == "RateSus")
        LowRateSus = j;
      else if (h == "LvUpSus")
        LowLvUpSus = j;
      else if (h == "CommonItemPower")
        LowCommonItemPower = j;
      else
        Svc().log.Write("Customerデータの行の取得に失敗しました Low=" + std::to_string(j));
    }
    LvDesignDataGetCount = 1;
    LvDesignLowNumber = t.Cols();
  }
  // Row 0 is the header, so the level number serves directly as the row index. The Lv column is
  // never compared, which means the table must list levels in order from 1 without gaps.
  int row = run.StatLv;
  if (row < 1 || row >= t.Rows()) {
    // The content check demands a row for every level; keep the row in force.
    Svc().log.Write("レベルデザインの行がありません Lv=" + std::to_string(row));
    return;
  }
  NeedExp = numeric::ParseInt(t.At(row, LowNeedExp));
  CustomerNum = numeric::ParseInt(t.At(row, LowCustomerNum));
  RateC = numeric::ParseFloat(t.At(row, LowRateC));
  RateUC = numeric::ParseFloat(t.At(row, LowRateUC));
  RateR = numeric::ParseFloat(t.At(row, LowRateR));
  RateSus = numeric::ParseFloat(t.At(row, LowRateSus));
  LvUpSus = numeric::ParseInt(t.At(row, LowLvUpSus));
  CommonItemPower = numeric::ParseInt(t.At(row, LowCommonItemPower));
}

std::string LvDesignController::GetRarerity() {
  // Rates are cut to whole numbers, then summed into thresholds. With 60, 25, 10 and 5 these are
  // 60, 85, 95 and 100: a draw of 60 is still C, 61 is UC, 86 is R and 96 is SUS.
  int c = SafeTrunc(RateC), u = SafeTrunc(RateUC), r = SafeTrunc(RateR), s = SafeTrunc(RateSus);
  int a = c + u, b = a + r, t = b + s;
  int d = Svc().random.Range(0, t);
  // Inclusive bounds on both sides: the first matching test wins.
  if (0 <= d && d <= c) return "C";
  if (c <= d && d <= a) return "UC";
  if (a <= d && d <= b) return "R";
  if (b <= d && d <= t) return "SUS";
  Svc().log.Write("レアリティの出現確率調整に失敗しました。Cにしました");
  return "C";
}

int LvDesignController::GetRarerityInt(const std::string& Rarerity, Log& log) {
  if (Rarerity == "C") return 0;
  if (Rarerity == "UC") return 1;
  if (Rarerity == "R") return 2;
  if (Rarerity == "SUS") return 3;
  log.Write("レアリティを数字に変換できません。Cにしました");
  return 0;
}

int LvDesignController::GetRarerityInt(const std::string& Rarerity) {
  return GetRarerityInt(Rarerity, Svc().log);
}

bool LvDesignController::LvUpCondition() {
  ::StatGame& run = Run();
  // StatExp is measured against a fixed 100, since VictoryDropExp already scales rewards to a
  // percentage of NeedExp. At kLastLevel the answer is false whatever the experience.
  return run.StatLv < kLastLevel && run.StatExp >= 100;
}

void LvDesignController::LvUpSaveSus() {
  // The amount is negated, so a positive LvUpSus reaches the counter as a reduction.
  if (StatusLink* status = LinkOn<StatusLink>(Script.Get()))
    status->SusUp(static_cast<float>(-LvUpSus));
  else
    Svc().log.Write("LvUpSaveSus: no status counters on the object named Script");
}

// Returns a percentage that VictoryCondition multiplies the power by. The distance d adds the
// channel differences on a 0 to 255 scale and twice the lightness difference, then divides by 100.
// Equal colours have d = 0 and give 425, d = 1 gives 151, and anything beyond 3.5 gets a flat 50.
int LvDesignController::ColorCondition(const std::string& UseItemColor,
                                       const std::string& CustomerColor) {
  Color a = ColorGetter::ToColor(UseItemColor);
  Color b = ColorGetter::ToColor(CustomerColor);
  float d = (std::fabs(a.r - b.r) * 255.f + std::fabs(a.g - b.g) * 255.f +
             std::fabs(a.b - b.b) * 255.f + 2.f * std::fabs(Lightness(a) - Lightness(b))) /
            100.f;
  if (d > 3.5f) return 50;
  return SafeTrunc(100.f * (d / 30.f + 4.f / std::pow(3.25f, d) + 0.25f));
}

// The surplus of colour-adjusted power over hp, as a share of hp. Power 30 at rate 150 counts as
// 45, so against hp 20 the point is 1.25. An exact match gives 0 and a shortfall is negative. Hp 0
// gives a non-finite point, which the two reward methods turn into 0.
float LvDesignController::VictoryCondition(int UseItemPower, int CustomerHp, int RateColor) {
  float hp = static_cast<float>(CustomerHp);
  return (static_cast<float>(UseItemPower) * static_cast<float>(RateColor) / 100.f - hp) / hp;
}

int LvDesignController::VictoryDropG(int GetG, float VictoryPoint) {
  float g = static_cast<float>(GetG);
  // Each whole victory point adds a tenth of the base: 100 with a point of 1.25 makes 112.5, cut
  // to 112.
  return SafeTrunc(VictoryPoint / 10.f * g + g);
}

int LvDesignController::VictoryDropExp(int GetExp, float VictoryPoint) {
  float e = static_cast<float>(GetExp);
  // The same bonus, then expressed as a percentage of NeedExp: 8 experience at point 0 with
  // NeedExp 40 gives 20. A NeedExp of 0 ends as 0 through SafeTrunc.
  return SafeTrunc((VictoryPoint / 10.f * e + e) * 100.f / static_cast<float>(NeedExp));
}

std::string LvDesignController::StringGetExp(int GetExp) {
  return std::to_string(GetExp * Run().StatLv);
}

// Type 0 is a random percentage of the money held, type 1 depends on the level alone; other
// combinations give 0. With 1000 money and r = 3 the small size gives 31. The added 1 or 5 keeps
// the amount above zero when there is no money.
int LvDesignController::ActPolice(int type, int size) {
  ::StatGame& run = Run();
  Random& rnd = Svc().random;
  // 64-bit products: r x money overflows an int long before the 999999 cap.
  if (type == 0 && size == 0) {
    int64_t r = rnd.RangeInclusive(2, 4);
    return static_cast<int>(std::min<int64_t>(r * run.StatG / 100 + 1, 999999));
  }
  if (type == 1 && size == 0) return std::min(run.StatLv, 15);
  if (type == 0 && size == 1) {
    int64_t r = rnd.RangeInclusive(8, 14);
    return static_cast<int>(std::min<int64_t>(r * run.StatG / 100 + 5, 999999));
  }
  if (type == 1 && size == 1) return std::min(run.StatLv * 3, 30);
  return 0;
}

int LvDesignController::ActChurch(int type) {
  ::StatGame& run = Run();
  // The halving is done in integers first: level 5 counts as 2 and gives 8 to 14, while level 1
  // gives 0.
  if (type == 0) return (run.StatLv / 2) * Svc().random.RangeInclusive(4, 7);
  if (type == 1) return run.StatLv * Svc().random.RangeInclusive(2, 6);
  return 0;
}

int LvDesignController::ActHome(int type) {
  if (type == 0) return Svc().random.RangeInclusive(70, 99);
  if (type == 1) return Svc().random.RangeInclusive(40, 69);
  return 0;
}

std::vector<std::string> LvDesignController::ActMarket() {
  Random& rnd = Svc().random;
  int x = rnd.RangeInclusive(0, 99);
  std::string rare = x >= 50 ? "R" : "UC";
  int y = rnd.RangeInclusive(0, 99);
  int type = y >= 50 ? 1 : 0;
  ItemRecord rec = GetMarketItem(type, rare);
  float m = rnd.Range(1.5f, 4.f);
  float k = rnd.Range(0.1f, 0.5f);
  // Power and karma are scaled separately and rounded before the cap, so both stay at or below 99.
  int power = SafeRound(numeric::ParseFloat(rec.Power()) * m);
  int sus = SafeRound(numeric::ParseFloat(rec.Sus()) * k);
  if (power >= 100) power = 99;
  if (sus >= 100) sus = 99;
  // The price is a share of the money held, higher for a stronger power multiplier and for a lower
  // karma multiplier. With m = 3.2, k = 0.2 and 1000 money the rate is 0.07 and the price 70.
  float rate = m < 2.f ? 0.01f : (m < 3.f ? 0.03f : 0.06f);
  if (k < 0.3f)
    rate += 0.01f;
  else if (k < 0.5f)
    rate += 0.005f;
  int price = SafeRound(rate * static_cast<float>(Run().StatG));
  return {rec.Name(), rec.Picture(),       std::to_string(power),
          rec.Col(),  std::to_string(sus), std::to_string(price)};
}

const CsvGrid* LvDesignController::ChoosePool(const std::string& Rarerity) {
  ::StatGame& run = Run();
  const CsvGrid* pool = nullptr;
  // Returns a pointer into the run state's own grids, not a copy, so callers should finish with it
  // before the pools are rebuilt.
  auto fallback = [&](const CsvGrid& first, const CsvGrid& second, const char* message) {
    if (!first.IsNonePool()) return &first;
    Svc().log.Write(message);
    return &second;
  };
  if (Rarerity == "C")
    pool = fallback(run.CustmerC, run.CustmerUC, "CがいないのでUCにしました");
  else if (Rarerity == "UC")
    pool = fallback(run.CustmerUC, run.CustmerC, "UCがいないのでCにしました");
  else if (Rarerity == "R")
    pool = fallback(run.CustmerR, run.CustmerC, "RがいないのでCにしました");
  else if (Rarerity == "SUS")
    pool = fallback(run.CustmerSus, run.CustmerC, "SUSがいないのでCにしました");
  else {
    Svc().log.Write("レアリティが変です。Cにしました");
    pool = &run.CustmerC;
  }
  // The fallback is used without a second test by the rules; an empty one would
  // make a customer out of the "None" cell, so it is refused here instead.
  if (pool->IsNonePool() || pool->Rows() == 0) {
    Svc().log.Write("出せる客がいません Rarerity=" + Rarerity);
    return nullptr;
  }
  return pool;
}

ItemRecord LvDesignController::GetMarketItem(int ItemType, const std::string& Rarerity) {
  Random& rnd = Svc().random;
  const CsvGrid* pool = ChoosePool(Rarerity);
  if (!pool) return ItemRecord::None();
  // Every row of the pool can be drawn, the last one included.
  int i = rnd.Range(0, pool->Rows());
  // The colour is drawn afresh rather than read from the table; keeping channels between 50 and
  // 200 avoids near-black and near-white goods.
  float r = rnd.Range(50.f / 255.f, 200.f / 255.f);
  float g = rnd.Range(50.f / 255.f, 200.f / 255.f);
  float b = rnd.Range(50.f / 255.f, 200.f / 255.f);
  std::string col = "#" + ColorGetter::ToColorString({r, g, b, 1});
  if (ItemType != 0)
    return {pool->At(i, LowMeatName), pool->At(i, LowMeatImage), pool->At(i, LowMeatPower), col,
            pool->At(i, LowMeatSus)};
  return {pool->At(i, LowDropName), pool->At(i, LowDropImage), pool->At(i, LowDropPower), col,
          pool->At(i, LowDropSus)};
}

ItemRecord LvDesignController::GetPickUpItem() { return GetMarketItem(0, "UC"); }

void LvDesignController::MakeCustomerNormal() {
  StartSequence(MakeCustomerNormalCoroutine(), "MakeCustomerNormalCoroutine");
}

Co LvDesignController::MakeCustomerNormalCoroutine() {
  if (CustomerNum > kMaxCustomersPerRound) {
    Svc().log.Write("20人いるので20人にします");
    // Written back to the field, so the lowered number stays until a level row is loaded again.
    // The loop below rereads the field after each wait.
    CustomerNum = kMaxCustomersPerRound;
  }
  for (int n = 0; n < CustomerNum; ++n) {
    // The result is ignored: an arrival that could not be made still uses up its turn and its
    // interval.
    MakeArrival();
    co_await Wait(kArrivalInterval);
  }
}

GameObject* LvDesignController::MakeArrival() {
  Random& rnd = Svc().random;
  std::string rare = GetRarerity();
  const CsvGrid* pool = ChoosePool(rare);
  if (!pool) return nullptr;
  const CsvGrid& p = *pool;
  // Every row of the pool can come, the last one included.
  int i = rnd.Range(0, p.Rows());
  // Each call draws its own factor, so the numbers of one customer vary independently. A table
  // value of 50 gives 40 to 60.
  auto vary = [&](int col) {
    float v = numeric::ParseFloat(p.At(i, col));
    return SafeRound(rnd.Range(0.8f * v, 1.2f * v));
  };
  int hp = vary(LowHp);
  int g = vary(LowDropG);
  // Power and karma are held to 99 after variation, as for market goods; hp and money are not
  // capped.
  int meatPower = std::min(vary(LowMeatPower), 99);
  int meatSus = std::min(vary(LowMeatSus), 99);
  int dropPower = std::min(vary(LowDropPower), 99);
  int dropSus = std::min(vary(LowDropSus), 99);
  ItemRecord drop(p.At(i, LowDropName), p.At(i, LowDropImage), std::to_string(dropPower), "",
                  std::to_string(dropSus));
  ItemRecord meat(p.At(i, LowMeatName), p.At(i, LowMeatImage), std::to_string(meatPower), "",
                  std::to_string(meatSus));
  auto* customers = Object().Get<CustomerController>();
  if (!customers) {
    Svc().log.Write("LvDesignController: no CustomerController beside it");
    return nullptr;
  }
  return customers->MakeCustomer(numeric::ParseInt(p.At(i, LowId)), p.At(i, LowName),
                                 p.At(i, LowImage), hp, p.At(i, LowCoreColor), "", g, drop, meat,
                                 numeric::ParseInt(p.At(i, LowSaveSus)), p.At(i, LowRare),
                                 numeric::ParseInt(p.At(i, LowPopLv)),
                                 numeric::ParseInt(p.At(i, LowDisLv)), 0);
}

// Uses the table's numbers unvaried, unlike MakeArrival. Mode is passed on as the Field of
// MakeCustomer: 0 for the game screen, 1 for the library.
GameObject* LvDesignController::MakeCustomerId(int Id, const std::string& Color, int Mode) {
  const CsvGrid& t = Run().CustomerAllData;
  if (t.Rows() < 2) {
    Svc().log.Write("客の表に客がいません");
    return nullptr;
  }
  std::string key = std::to_string(Id);
  int row = 0;
  // Ids are compared as text, so a cell must be written exactly as std::to_string prints the
  // number. The search stops at the first match; 0 means none, as that row is the header.
  for (int r = 1; r < t.Rows() && row == 0; ++r)
    if (t.At(r, LowId) == key) row = r;
  if (row == 0) {
    Svc().log.Write("指定されたidの客は存在しません。一列目の客の情報を入れます");
    row = 1;
  }
  ItemRecord drop(t.At(row, LowDropName), t.At(row, LowDropImage), t.At(row, LowDropPower), "",
                  t.At(row, LowDropSus));
  ItemRecord meat(t.At(row, LowMeatName), t.At(row, LowMeatImage), t.At(row, LowMeatPower), "",
                  t.At(row, LowMeatSus));
  auto* customers = Object().Get<CustomerController>();
  if (!customers) {
    Svc().log.Write("LvDesignController: no CustomerController beside it");
    return nullptr;
  }
  return customers->MakeCustomer(
      numeric::ParseInt(t.At(row, LowId)), t.At(row, LowName), t.At(row, LowImage),
      numeric::ParseInt(t.At(row, LowHp)), t.At(row, LowCoreColor), Color,
      numeric::ParseInt(t.At(row, LowDropG)), drop, meat, numeric::ParseInt(t.At(row, LowSaveSus)),
      t.At(row, LowRare), numeric::ParseInt(t.At(row, LowPopLv)),
      numeric::ParseInt(t.At(row, LowDisLv)), Mode);
}

void LvDesignController::MakeSavedCustomer() {
  PlayerRecordsLink* records = LinkOn<PlayerRecordsLink>(StatPlayer.Get());
  if (!records) {
    Svc().log.Write("MakeSavedCustomer: no player records");
    return;
  }
  // Copies: making a customer must not be able to disturb the arrays read.
  std::vector<int> ids(records->SavedCustomerIds().begin(), records->SavedCustomerIds().end());
  std::vector<std::string> colors(records->SavedCustomerColors().begin(),
                                  records->SavedCustomerColors().end());
  // Id 0 marks an empty slot and is skipped. The two arrays are paired by index, and the colour
  // list may be the shorter one.
  for (size_t n = 0; n < ids.size(); ++n)
    if (ids[n] != 0) MakeCustomerId(ids[n], n < colors.size() ? colors[n] : std::string(), 0);
}

namespace {
// The starting hand's pictures ("Item/<name>"), in hand order.
const CodePictures kStartingHand("Item/", {"NikuSyou", "Retasu", "CheezeSyou", "CheeseTyuu"});
// Drops the five characters of "Item/", because ItemController::MakeItem puts that folder in front
// of the picture name itself.
std::string StartingPicture(size_t slot) { return kStartingHand[slot].substr(5); }
}  // namespace

void LvDesignController::MakeItemFirst() {
  ::StatGame& run = Run();
  // Fields run name, picture, power, colour, karma. All four slots are overwritten, whatever they
  // held.
  run.Item1 = {"にく", StartingPicture(0), "3", "#dd6645", "2"};
  run.Item2 = {"レタス", StartingPicture(1), "1", "#88cc66", "0"};
  run.Item3 = {"チーズ", StartingPicture(2), "3", "#dddd77", "2"};
  run.Item4 = {"チーズ", StartingPicture(3), "2", "#ebebdd", "1"};
}

void LvDesignController::Reflect(Reflector& r) {
  REFLECT(r, StatPlayer);
  REFLECT(r, StatGame);
  REFLECT(r, Script);
  ReflectCustomerColumns(r, *this);
  REFLECT(r, LowNeedExp);
  REFLECT(r, LowCustomerNum);
  REFLECT(r, LowRateC);
  REFLECT(r, LowRateUC);
  REFLECT(r, LowRateR);
  REFLECT(r, LowRateSus);
  REFLECT(r, LowLvUpSus);
  REFLECT(r, LowCommonItemPower);
  REFLECT(r, NeedExp);
  REFLECT(r, CustomerNum);
  REFLECT(r, RateC);
  REFLECT(r, RateUC);
  REFLECT(r, RateR);
  REFLECT(r, RateSus);
  REFLECT(r, LvUpSus);
  REFLECT(r, CommonItemPower);
  // Belongs with the column indices above: a nonzero count makes GetLvDesignData skip the scan and
  // use them as they are.
  REFLECT(r, LvDesignDataGetCount);
  REFLECT(r, LvDesignLowNumber);
}
