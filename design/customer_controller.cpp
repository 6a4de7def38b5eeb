/*
 * Sorts the customer rows allowed at a level into rarity pools in the run state, and builds
 * customer objects from values the caller passes in. The first GetCustomerData call with a run
 * state finds the column indices in the header and shares them with the level design controller
 * and the player records. The customer table has to be loaded before that call, because the header
 * is not scanned again. MakeCustomer reads neither the table nor the pools.
 */
#include "design/customer_controller.h"

#include "data/color_getter.h"
#include "data/stat_game.h"
#include "design/lv_design_controller.h"
#include "design/stat_customer.h"
#include "platform/game_object.h"
#include "platform/numeric.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/widgets.h"

::StatGame* CustomerController::Run() {
  if (auto* g = StatGame.As<::StatGame>()) return g;
  return GetScene().FindComponent<::StatGame>();
}

// The controller derives from CustomerColumns, so this returns a copy of just that part of it.
CustomerColumns CustomerController::Columns() const { return *this; }

void CustomerController::GetCustomerData(int NowLv) {
  ::StatGame* run = Run();
  if (!run) {
    Svc().log.Write("CustomerController: no run state (StatGame) in the scene");
    return;
  }
  const CsvGrid& t = run->CustomerAllData;
  if (LowDataGetCount == 0) {
    struct Name {
      const char* header;
      int* low;
    };
    const Name names[] = {{"Id", &LowId},
                          {"Name", &LowName},
                          {"Image", &LowImage},
                          {"PopLv", &LowPopLv},
                          {"DisLv", &LowDisLv},
                          {"Rare", &LowRare},
                          {"Hp", &LowHp},
                          {"CoreColor", &LowCoreColor},
                          {"SaveSus", &LowSaveSus},
                          {"DropG", &LowDropG},
                          {"DropName", &LowDropName},
                          {"DImage", &LowDropImage},
                          {"DPower", &LowDropPower},
                          {"DSus", &LowDropSus},
                          {"MeatName", &LowMeatName},
                          {"MImage", &LowMeatImage},
                          {"MPower", &LowMeatPower},
                          {"MSus", &LowMeatSus},
                          {"Text", &LowText}};
    // Columns are matched by header text, so their order in the table is free. If a header occurs
    // twice the later column wins, and a header that is absent leaves its index unchanged.
    for (int j = 0; j < t.Cols(); ++j) {
      bool known = false;
      for (const Name& n : names)
        if (t.At(0, j) == n.header) {
          *n.low = j;
          known = true;
          break;
        }
      if (!known)
        Svc().log.Write("Customerデータの行の取得に失敗しました Low=" + std::to_string(j));
    }
    CustomerColumns cols = Columns();
    if (auto* design = Object().Get<LvDesignController>()) design->SetCustomerColumns(cols);
    PlayerRecordsLink* records = LinkOn<PlayerRecordsLink>(StatPlayer.Get());
    if (records) records->SetCustomerColumns(cols);
    LowDataGetCount = 1;
    LowNumber = t.Cols();
  }

  // 0 C, 1 UC, 2 R, 3 SUS; a code that is none of them counts as C.
  auto kind = [&](int row) {
    const std::string& code = t.At(row, LowRare);
    if (code == "C") return 0;
    if (code == "UC") return 1;
    if (code == "R") return 2;
    if (code == "SUS") return 3;
    // Both passes below call kind, so an eligible row with an unknown code is logged twice.
    Svc().log.Write("レアリティの仕分けに失敗しています。Cとして数えます。Column=" +
                    std::to_string(row));
    return 0;
  };
  // The level range includes PopLv and excludes DisLv: a row with PopLv 3 and DisLv 5 is eligible
  // at levels 3 and 4, but not at 5.
  auto eligible = [&](int row) {
    return numeric::ParseInt(t.At(row, LowPopLv)) <= NowLv &&
           NowLv < numeric::ParseInt(t.At(row, LowDisLv));
  };
  // A grid's size is fixed when it is built, so the first pass counts and the second copies.
  // Counts of 2, 0, 1, 0 give a two-row C pool, a one-row R pool and the "None" pool for UC and
  // SUS. Row 0 of a filled pool is a customer, not a header.
  int count[4] = {0, 0, 0, 0};
  for (int r = 1; r < t.Rows(); ++r)
    if (eligible(r)) ++count[kind(r)];
  CsvGrid pools[4];
  for (int k = 0; k < 4; ++k)
    pools[k] = count[k] > 0 ? CsvGrid(count[k], t.Cols()) : CsvGrid::NonePool();
  int next[4] = {0, 0, 0, 0};
  for (int r = 1; r < t.Rows(); ++r) {
    if (!eligible(r)) continue;
    int k = kind(r);
    // Rows keep their table order within a pool. Both passes must use the same eligible and kind
    // tests, or next[k] would run past the rows counted and CopyRow would drop the surplus.
    pools[k].CopyRow(next[k]++, t, r);
  }
  run->CustmerC = std::move(pools[0]);
  run->CustmerUC = std::move(pools[1]);
  run->CustmerR = std::move(pools[2]);
  run->CustmerSus = std::move(pools[3]);
}

GameObject* CustomerController::MakeCustomer(
    int Id, const std::string& Name, const std::string& Image, int Hp, const std::string& CoreColor,
    const std::string& Color, int DropG, const ItemRecord& DropItem, const ItemRecord& DropMeat,
    int SaveSus, const std::string& Rarerity, int LvAppear, int LvDisAppear, int Field) {
  // Field 1 selects the library template and parent; every other value selects the customer field.
  bool library = Field == 1;
  GameObject* prefab = library ? CustomerLibraryPrefab.Get() : CustomerPrefab.Get();
  GameObject* parent = library ? LibraryField.Get() : CustomerField.Get();
  // Callers must expect nullptr here. This exit comes before the random draws, so a failed call
  // uses none of them.
  if (!prefab) {
    Svc().log.Write(std::string("CustomerController: no customer template (") +
                    (library ? "CustomerLibraryPrefab" : "CustomerPrefab") + ")");
    return nullptr;
  }
  Random& rnd = Svc().random;
  GameObject& c = GetScene().Instantiate(*prefab, parent, Object().WorldPosition());
  const auto* figure = c.Get<StatCustomer>();
  GameObject* base = figure ? figure->CustomerBase.Get() : nullptr;
  c.Rect.LocalScale = {1, 1, 1};

  int x = rnd.Range(static_cast<int>(-kSpawnHalfWidth), static_cast<int>(kSpawnHalfWidth));
  c.SetWorldPosition({static_cast<float>(x), kSpawnHeight, 0});
  // Both are drawn on every call so the draws stay in step whatever the screen.
  float f = rnd.Range(-2.5f, 2.5f);
  int p = rnd.Range(0, 50000);
  // f sets the slant and p the strength of a downward push: f = 1 and p = 10000 give (10000,
  // -20000) times kPushScale. Library figures are not pushed.
  if (!library)
    if (auto* body = c.Get<Body2D>())
      body->AddForce(Vec2{f, -2.f} * (static_cast<float>(p) * kPushScale));

  auto* image = c.Get<::Image>();
  if (image) image->Sprite = "CustomerColor/" + Image;
  if (base)
    if (auto* baseImage = base->Get<::Image>()) baseImage->Sprite = "CustomerBase/" + Image;

  ::Color core = ColorGetter::ToColor(CoreColor);
  ::Color given = ColorGetter::ToColor(Color);
  // Each channel shifts by at most 50/255, about 0.2, so a core red of 0.5 ends between about 0.3
  // and 0.7. The three draws are made even when the shifted colour goes unused, which keeps the
  // number of draws per call constant.
  float dr = rnd.Range(-50.f / 255.f, 50.f / 255.f);
  float dg = rnd.Range(-50.f / 255.f, 50.f / 255.f);
  float db = rnd.Range(-50.f / 255.f, 50.f / 255.f);
  ::Color varied{core.r + dr, core.g + dg, core.b + db, 1};
  ::Color chosen;
  // A given colour wins. Without one, a library figure shows the exact core colour and a field
  // customer the shifted one.
  if (Color.empty() || Color == "None")
    chosen = library ? core : varied;
  else
    chosen = given;
  if (image) image->Col = chosen;
  if (auto* shadow = c.Get<Shadow>()) shadow->Col = chosen;

  auto* stat = c.Get<StatCustomer>();
  // Only the exact code "R" glows and raises the flag; "SUS" does neither.
  if (Rarerity == "R") {
    if (stat) stat->Glow();
    if (::StatGame* run = Run()) run->FlagGlowCustomer = 1;
  }
  c.Tag = "Customer";
  // The button is switched on for library figures and off for field customers.
  if (auto* button = c.Get<Button>()) button->SetEnabled(library);

  if (stat) {
    stat->Id = Id;
    stat->Name = Name;
    stat->Image = Image;
    stat->Hp = Hp;
    stat->CoreColor = CoreColor;
    // Stores the colour actually shown, not the argument. Passed back in as Color, this string
    // takes the given-colour branch and so avoids a new random shift.
    stat->Color = "#" + ColorGetter::ToColorString(chosen);
    stat->DropG = DropG;
    stat->DropItem = DropItem;
    stat->DropMeat = DropMeat;
    stat->SaveSus = SaveSus;
    stat->Rarerity = Rarerity;
    stat->LvAppear = LvAppear;
    stat->LvDisAppear = LvDisAppear;
  }
  return &c;
}

void CustomerController::Reflect(Reflector& r) {
  REFLECT(r, CustomerPrefab);
  REFLECT(r, CustomerLibraryPrefab);
  REFLECT(r, StatGame);
  REFLECT(r, StatPlayer);
  REFLECT(r, CustomerField);
  REFLECT(r, LibraryField);
  REFLECT(r, LowDataGetCount);
  // Binds to the CustomerColumns base, so the indices are listed among the controller's own
  // fields.
  ReflectCustomerColumns(r, *this);
  REFLECT(r, LowNumber);
}
