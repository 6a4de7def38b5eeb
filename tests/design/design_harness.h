/*
 * Loads the small scene once per DesignGame and keeps raw pointers to the components that the
 * tests drive directly. A test sets fields on the run state, calls a rule or rebuilds the customer
 * pools, then reads the result from the pools, the fakes or the log. The scene inside the game
 * owns the objects, so the pointers last just as long as the DesignGame does.
 */
#pragma once
// A headless game on the small design scene: the controller object with the
// level rules and customer making, the run state, stand-ins for the player
// records and the status counters, and the customer field with its floor.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/csv_grid.h"
#include "data/data_components.h"
#include "data/links.h"
#include "data/stat_game.h"
#include "design/customer_controller.h"
#include "design/design_components.h"
#include "design/item_controller.h"
#include "design/lv_design_controller.h"
#include "design/stat_customer.h"
#include "effects/effects_components.h"
#include "platform/game.h"

class FakeRecords : public ComponentT<FakeRecords>, public PlayerRecordsLink {
 public:
  static constexpr const char* kTypeName = "FakeRecords";
  int made = 0;
  CustomerColumns columns;
  // Twenty blank slots each for ids and colours. The getters hand out spans over these vectors, so
  // resizing one can leave an earlier span dangling.
  std::vector<int> ids = std::vector<int>(20, 0);
  std::vector<std::string> colors = std::vector<std::string>(20);
  std::vector<int> list;
  void MakeCustomerList() override { ++made; }
  void SetCustomerColumns(const CustomerColumns& c) override { columns = c; }
  std::span<const int> SavedCustomerIds() const override { return ids; }
  std::span<const std::string> SavedCustomerColors() const override { return colors; }
  std::vector<int>& CustomerListData() override { return list; }
};

class FakeStatus : public ComponentT<FakeStatus>, public StatusLink {
 public:
  static constexpr const char* kTypeName = "FakeStatus";
  std::vector<float> sus;
  // Keeps the amounts in call order, so a test can check how often karma was changed and with
  // which sign.
  void SusUp(float Count) override { sus.push_back(Count); }
  void GUp(int) override {}
  void ExpUp(int) override {}
  void LvUp(int) override {}
  void DaysUp(int) override {}
};

inline std::string DesignFixture() {
  return std::string(BURGER_SOURCE_DIR) + "/tests/design/fixtures/assets";
}

struct DesignGame {
  std::unique_ptr<Game> game;
  LvDesignController* design = nullptr;
  CustomerController* customers = nullptr;
  ItemController* items = nullptr;
  StatGame* run = nullptr;
  FakeRecords* records = nullptr;
  FakeStatus* status = nullptr;

  explicit DesignGame(uint64_t seed = 1) {
    GameOptions o;
    o.assets = DesignFixture();
    o.scene = "scene/design_test.json";
    o.seed = seed;
    o.registerComponents = [](ComponentRegistry& r) {
      RegisterDataComponents(r);
      RegisterDesignComponents(r);
      RegisterEffectsComponents(r);
      r.Add<FakeRecords>();
      r.Add<FakeStatus>();
    };
    game = std::make_unique<Game>(o);
    game->Svc().log.SetEcho(false);
    std::string error;
    bool ok = game->Load(&error);
    // ASSERT macros cannot be used in a constructor, so a failed load is recorded with its error
    // text and construction goes on.
    EXPECT_TRUE(ok) << error;
    Scene& s = game->GetScene();
    GameObject* script = s.Find("Script");
    design = script->Get<LvDesignController>();
    customers = script->Get<CustomerController>();
    items = script->Get<ItemController>();
    status = script->Get<FakeStatus>();
    run = s.Find("StatGame")->Get<StatGame>();
    records = s.Find("StatPlayer")->Get<FakeRecords>();
    game->RunFrames(1);
  }

  Log& log() { return game->Svc().log; }
  Random& random() { return game->Svc().random; }
  // Starts a run at `level` the way the run controller does.
  void StartLevel(int level) {
    // The level must be stored first, because GetLvDesignData finds its row through StatLv, while
    // GetCustomerData is handed its level.
    run->StatLv = level;
    design->GetLvDesignData();
    customers->GetCustomerData(level);
  }
  std::vector<GameObject*> Customers() { return game->GetScene().FindAllWithTag("Customer"); }
  static StatCustomer& Stat(GameObject* o) { return *o->Get<StatCustomer>(); }
};

// A customer table of the fixture's columns from data lines only.
inline CsvGrid CustomerTable(const std::vector<std::string>& lines) {
  // Nineteen names, so a data line needs nineteen fields in this order. The tests index cells by
  // it: 10 is DropName, 12 DPower, 16 MPower.
  std::string text =
      "Id,Name,Image,PopLv,DisLv,Rare,Hp,CoreColor,SaveSus,DropG,DropName,DImage,DPower,DSus,"
      "MeatName,MImage,MPower,MSus,Text\n";
  for (const auto& l : lines) text += l + "\n";
  return ParseCsvText(text).grid;
}
