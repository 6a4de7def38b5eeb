// The customer library: every customer of the table in table order, a met one
// as its figure in its own core colour and an unmet one as a "?", the count of
// customers met, and the information window of one customer.
#include <algorithm>
#include <string>

#include "data/color_getter.h"
#include "data/csv_grid.h"
#include "data/links.h"
#include "data/stat_game.h"
#include "design/customer_controller.h"
#include "design/lv_design_controller.h"
#include "platform/code_assets.h"
#include "platform/game_object.h"
#include "platform/numeric.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "records/infomation.h"
#include "records/stat_player.h"

namespace {
// The completion counter: "met/all".
const CodeCharacters kCounterCharacters("0123456789/");
Text* Label(const ObjRef& r) { return r.As<Text>(); }
void SetLabel(const ObjRef& r, const std::string& value) {
  if (Text* t = Label(r)) t->Value = value;
}
void SetLabel(const ObjRef& r, const std::string& value, Color col) {
  if (Text* t = Label(r)) {
    t->Value = value;
    t->Col = col;
  }
}
void Show(const ObjRef& r, bool on) {
  if (r) r->SetActive(on);
}
// A null col leaves the image's present tint alone. The base picture in Infomation relies on that,
// while the other pictures there take the customer's core colour.
void SetPicture(const ObjRef& r, const std::string& sprite, const Color* col = nullptr) {
  if (auto* im = r.As<Image>()) {
    im->Sprite = sprite;
    if (col) im->Col = *col;
  }
}

// "／" (full-width solidus) breaks the table's text into lines.
std::string Lines(const std::string& text) {
  // The separator takes several bytes in UTF-8, so the search resumes after its whole length.
  // "a／b" becomes "a", a newline and "b"; text without a separator comes back unchanged.
  static const std::string kBreak = "／";
  std::string out;
  size_t start = 0;
  for (size_t at; (at = text.find(kBreak, start)) != std::string::npos; start = at + kBreak.size())
    out += text.substr(start, at - start) + "\n";
  return out + text.substr(start);
}

// The run controller's label colours, or their fixed values before it started.
LabelPalette PaletteOf(const ObjRef& script) {
  if (const auto* run = LinkOn<PaletteLink>(script.Get())) return run->LabelColors();
  return {.SusGreen = Color::Rgb255(255, 45, 58),
          .ExpBlue = Color::Rgb255(24, 255, 150),
          .GYellow = Color::Rgb255(255, 226, 129),
          .GCopper = Color::Rgb255(191, 125, 102),
          .GSilver = Color::Rgb255(216, 216, 216)};
}
}  // namespace

// CustomerList is indexed by customer id and counting begins at 5, so marks on ids 0 to 4 are left
// out. For a table of 21 rows MakeCustomerList makes 25 entries; indices 5 to 24 are 20 of them,
// as many as TableCount gives.
int StatPlayer::MetCount() const {
  int met = 0;
  for (size_t i = 5; i < CustomerList.size(); ++i) met += CustomerList[i] == 1;
  return met;
}

// Row 0 holds the column names, hence the minus one; the clamp keeps an empty table at 0 instead
// of -1.
int StatPlayer::TableCount() const {
  const ::StatGame* run = StatGame.As<::StatGame>();
  return run ? std::max(0, run->CustomerAllData.Rows() - 1) : 0;
}

void StatPlayer::GoLibrary() {
  // The stored marks must be merged in first: both the choice of figure below and the counter read
  // CustomerList alone.
  LoadCustomerList();
  GameObject* script = Script.Get();
  auto* customers = script ? script->Get<CustomerController>() : nullptr;
  auto* design = script ? script->Get<LvDesignController>() : nullptr;
  if (customers) customers->GetCustomerData(1);
  const ::StatGame* run = StatGame.As<::StatGame>();
  if (run && design) {
    const CsvGrid& t = run->CustomerAllData;
    for (int r = 1; r < t.Rows(); ++r) {
      int id = numeric::ParseInt(t.At(r, design->LowId));
      // An id outside the list is treated as not met, which also keeps the index in bounds.
      bool met = id >= 0 && id < static_cast<int>(CustomerList.size()) && CustomerList[id] == 1;
      if (met) {
        design->MakeCustomerId(id, "", 1);
      } else if (GameObject* prefab = HatenaPrefab.Get()) {
        GameObject& q =
            GetScene().Instantiate(*prefab, LibraryField.Get(), Object().WorldPosition());
        q.SetWorldPosition({0, 0, 0});
        // Save collects objects by this same tag, and records one that has no StatCustomer as id
        // 0.
        q.Tag = "Customer";
      }
    }
  }
  SetLabel(LibCompleteNumber, std::to_string(MetCount()) + "/" + std::to_string(TableCount()));
  Show(Menu, false);
  Show(HighScore, false);
  Show(Library, true);
  Show(Game, false);
  Show(InfoWindow, false);
}

void StatPlayer::Infomation(int Id) {
  const ::StatGame* run = StatGame.As<::StatGame>();
  // A header and at least one customer are required, because an unknown id falls back to row 1
  // below.
  if (!run || run->CustomerAllData.Rows() < 2) return;
  const CsvGrid& t = run->CustomerAllData;
  const CustomerColumns& c = Columns;
  // Row 0 is the header, so 0 can stand for "not found". The loop does not stop at a match: if an
  // id occurs twice, the later row wins.
  int row = 0;
  for (int r = 1; r < t.Rows(); ++r)
    if (numeric::ParseInt(t.At(r, c.LowId)) == Id) row = r;
  if (row == 0) row = 1;
  auto cell = [&](int col) -> const std::string& { return t.At(row, col); };
  const LabelPalette p = PaletteOf(Script);

  SetLabel(LibName, cell(c.LowName));
  SetLabel(LibText, Lines(cell(c.LowText)));
  SetLabel(LibDropName, cell(c.LowDropName));
  SetLabel(LibDropPower, cell(c.LowDropPower));
  SetLabel(LibDropSus, cell(c.LowDropSus), p.SusGreen);
  SetLabel(LibMeatName, cell(c.LowMeatName));
  SetLabel(LibMeatPower, cell(c.LowMeatPower));
  SetLabel(LibMeatSus, cell(c.LowMeatSus), p.SusGreen);

  const Color core = ColorGetter::ToColor(cell(c.LowCoreColor));
  SetPicture(LibImage, "CustomerColor/" + cell(c.LowImage), &core);
  if (auto* shadow = LibImage ? LibImage->Get<Shadow>() : nullptr) shadow->Col = core;
  SetPicture(LibImageBase, "CustomerBase/" + cell(c.LowImage));
  SetPicture(LibDropImage, "Item/" + cell(c.LowDropImage), &core);
  SetPicture(LibMeatImage, "Item/" + cell(c.LowMeatImage), &core);

  SetLabel(LibDropG, cell(c.LowDropG), p.GYellow);
  SetLabel(LibHp, cell(c.LowHp));
  SetLabel(LibSaveSus, cell(c.LowSaveSus), p.ExpBlue);
  SetLabel(LibPopLv, cell(c.LowPopLv));
  // The last level at which the customer still comes.
  SetLabel(LibDisLv, std::to_string(numeric::ParseInt(cell(c.LowDisLv)) - 1));

  // One label serves every customer opened, so each known code sets the colour along with the
  // text. "SUS" must keep the same text and colour as "UC", or the window would give it away.
  const std::string& rare = cell(c.LowRare);
  if (rare == "R")
    SetLabel(LibRare, "R", p.GYellow);
  else if (rare == "UC")
    SetLabel(LibRare, "UC", p.GSilver);
  else if (rare == "C")
    SetLabel(LibRare, "C", p.GCopper);
  else if (rare == "SUS")
    SetLabel(LibRare, "UC", p.GSilver);  // never revealed as such
  else
    SetLabel(LibRare, rare);
  Show(InfoWindow, true);
}

// GlowOff runs on every living figure, not just the one being read; for a figure that is not
// glowing it switches the shadow off. Children without the component, or no longer alive, are
// passed over.
void StatPlayer::CloseInfomation() {
  Show(InfoWindow, false);
  // The figure that was being read stops glowing.
  if (GameObject* field = LibraryField.Get())
    for (auto& child : field->Children())
      if (auto* info = child->IsAlive() ? child->Get<::Infomation>() : nullptr) info->GlowOff();
}
