/*
 * Checks the game's four tables, and on request the pictures and glyphs they need, and prints one
 * line per problem. Run loads the tables, then hands them to the checks, which gather their
 * findings in problems_ instead of stopping at the first. The table checks also note every picture
 * name they meet, so the picture check has to follow them. A missing or empty table stays marked
 * as not loaded and the later checks skip it. The result is 0 when nothing was found and 1
 * otherwise.
 */
#include "data/content_check.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/color_getter.h"
#include "data/csv_data_reader.h"
#include "data/csv_grid.h"
#include "platform/fonts.h"
#include "platform/log.h"
#include "platform/numeric.h"
#include "platform/resources.h"

namespace {

// Both the number of level rows CheckLevels asks for and the last level CheckPools tries.
constexpr int kLevels = 15;

const std::vector<std::string> kCustomerColumns = {
    "Id",        "Name",    "Image",  "PopLv",    "DisLv",  "Rare",   "Hp",
    "CoreColor", "SaveSus", "DropG",  "DropName", "DImage", "DPower", "DSus",
    "MeatName",  "MImage",  "MPower", "MSus",     "Text"};
const std::vector<std::string> kLevelColumns = {"Lv",      "NeedExp", "CustomerNum",
                                                "RateC",   "RateUC",  "RateR",
                                                "RateSus", "LvUpSus", "CommonItemPower"};
const std::vector<std::string> kStoryColumns = {"SceneName", "Person1", "Person2",
                                                "Fukidashi", "Place",   "Serif"};
// The order matters to the message in CheckScript: the first of these found in a line is named as
// the one that is replaced.
const std::vector<std::string> kPlaceholders = {"NowStatG", "EndUseG",  "MaxDays1", "MaxDays2",
                                                "MaxDays3", "MaxDays4", "Wairo"};
const std::vector<std::string> kRarities = {"C", "UC", "R", "SUS"};

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Pads to four hex digits and grows when needed: U+0041, U+1F600.
std::string CodePoint(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// Decodes UTF-8; nullopt at the first malformed sequence.
std::optional<std::u32string> DecodeUtf8(const std::string& s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    // The high bits of the lead byte tell how many continuation bytes follow; its low bits begin
    // the code point.
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra;
    char32_t cp;
    if (c < 0x80) {
      cp = c;
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else
      return std::nullopt;
    // The last continuation byte sits at i + extra, so that index must lie inside the string.
    // Without this test a sequence cut off at the end would be read past it.
    if (extra > 0 && i + static_cast<size_t>(extra) >= s.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((d & 0xC0) != 0x80) return std::nullopt;
      // Each continuation byte adds six bits. E3 81 82 starts as 3, becomes 0xC1 and ends as
      // 0x3042, "あ".
      cp = (cp << 6) | (d & 0x3F);
    }
    // The right bit pattern is not enough: overlong forms, surrogates and values above U+10FFFF
    // are malformed too. C0 80 decodes to 0, which fits in one byte, so it is refused.
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return std::nullopt;
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// The reverse of DecodeUtf8 for one code point. It checks nothing itself and relies on being given
// values that DecodeUtf8 has let through.
std::string EncodeUtf8(char32_t c) {
  std::string s;
  if (c < 0x80)
    s += static_cast<char>(c);
  else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// One parsed table with its columns found by header name. Row 0 is the header, so the data begins
// at row 1 and a table with one row has no data.
struct Table {
  std::string file;  // "tables/CustomerCSV.csv"
  bool loaded = false;
  CsvParse parse;
  std::map<std::string, int> col;  // known header -> index
  // Turns a grid row into its line in the source file, for the messages; a row without a known
  // line gives 1.
  int Line(int row) const {
    return row >= 0 && row < static_cast<int>(parse.sourceLine.size())
               ? parse.sourceLine[static_cast<size_t>(row)]
               : 1;
  }
  const CsvGrid& G() const { return parse.grid; }
  bool Has(const std::string& name) const { return col.count(name) != 0; }
  // An unknown column makes map::at throw, so callers ask Has first.
  const std::string& Cell(int row, const std::string& name) const {
    return G().At(row, col.at(name));
  }
};

// Holds one pass over one assets folder. The findings and picture names are not cleared between
// runs, so a second Run on the same object would print the first one's problems again.
class Checker {
 public:
  Checker(const std::filesystem::path& root, const ContentCheckOptions& o)
      : res_(root, &log_), opt_(o) {
    log_.SetEcho(false);
  }

  int Run(std::ostream& out) {
    Table customers = Load("CustomerCSV", kCustomerColumns);
    Table levels = Load("LvDesignCSV", kLevelColumns);
    Table story = Load("StoryCSV", kStoryColumns);
    Table hints = Load("EndHintCSV", kStoryColumns);
    CheckCustomers(customers);
    CheckLevels(levels);
    CheckPools(customers, levels);
    CheckScript(story, {"Opening", "SkipOpening", "EndingKarma1", "EndingKarma2", "Ending1",
                        "Ending2", "Ending3", "Ending4", "SkipEndingKarma1", "SkipEndingKarma2",
                        "SkipEnding1", "SkipEnding2", "SkipEnding3", "SkipEnding4"});
    // Builds the scene names "Hint1" to "Hint21"; each needs at least one row in the hint table.
    std::vector<std::string> hintKeys;
    for (int i = 1; i <= 21; ++i) hintKeys.push_back("Hint" + std::to_string(i));
    CheckScript(hints, hintKeys);
    if (opt_.pictures) CheckPictures();
    if (opt_.glyphs) CheckGlyphs(customers, levels, story, hints);
    for (const std::string& p : problems_) out << p << "\n";
    out.flush();
    return problems_.empty() ? 0 : 1;
  }

 private:
  // Must stay declared before res_: members are built in declaration order, and the constructor
  // hands the log's address to res_.
  Log log_;
  Resources res_;
  ContentCheckOptions opt_;
  std::vector<std::string> problems_;
  // Picture name -> where it is first named.
  std::vector<std::pair<std::string, std::string>> pictures_;
  std::set<std::string> pictureSeen_;

  void Problem(const std::string& file, int line, const std::string& what) {
    problems_.push_back(file + ":" + std::to_string(line) + ": " + what);
  }
  void WantPicture(const std::string& name, const std::string& where) {
    // Only the first place a name appears is kept, so a missing picture used in thirty rows is
    // reported once.
    if (pictureSeen_.insert(name).second) pictures_.push_back({name, where});
  }

  // Reads one table and checks its shape against the known headers. Column order is free, because
  // the later checks look cells up by name; unknown, repeated and missing headers are each
  // reported.
  Table Load(const std::string& name, const std::vector<std::string>& known) {
    Table t;
    t.file = CSVDataReader::TablePath(name);
    std::optional<std::string> text = res_.Text(t.file);
    if (!text) {
      Problem(t.file, 1, "the table is missing");
      return t;
    }
    // Report malformed UTF-8 by line; the text is still read as the game would.
    {
      std::istringstream lines(*text);
      std::string line;
      int n = 0;
      // Splitting at line feeds cannot cut a character in two, since every byte of a multi-byte
      // UTF-8 sequence is 0x80 or above.
      while (std::getline(lines, line)) {
        ++n;
        if (!DecodeUtf8(line)) Problem(t.file, n, "the line is not valid UTF-8");
      }
    }
    t.parse = ParseCsvText(*text);
    if (t.G().Empty()) {
      Problem(t.file, 1, "the table is empty");
      return t;
    }
    // Set before the header checks, so a table that lacks a column still has its other columns
    // checked. That is why the later checks ask Has for each column they use.
    t.loaded = true;
    for (const auto& s : t.parse.shortLines)
      Problem(t.file, s.line,
              std::to_string(s.cells) + " cells, the header has " + std::to_string(t.G().Cols()));
    for (int j = 0; j < t.G().Cols(); ++j) {
      const std::string& h = t.G().At(0, j);
      if (std::find(known.begin(), known.end(), h) == known.end()) {
        Problem(t.file, t.Line(0), "unknown column " + Quote(h));
      } else if (t.col.count(h)) {
        Problem(t.file, t.Line(0), "column " + Quote(h) + " appears twice");
      } else {
        // The first column of a given name is the one used; a repeat is reported above and does
        // not replace it.
        t.col[h] = j;
      }
    }
    for (const std::string& k : known)
      if (!t.col.count(k)) Problem(t.file, t.Line(0), "column " + Quote(k) + " is missing");
    return t;
  }

  // The range every number column must keep to, so that the sums the game makes
  // of them over a run (money over 30 days of 20 customers, karma, experience)
  // stay far inside an int.
  struct Bounds {
    double lo, hi;
  };
  static Bounds RangeOf(const std::string& column) {
    // Both ends are inclusive. PopLv and DisLv go to 16 although there are 15 levels: a customer
    // is gone from its DisLv on, so 16 keeps it through level 15.
    static const std::map<std::string, Bounds> kRanges = {
        {"PopLv", {1, 16}},      {"DisLv", {1, 16}},          {"Hp", {1, 99999}},
        {"SaveSus", {0, 100}},   {"DropG", {0, 1000000}},     {"DPower", {0, 99}},
        {"MPower", {0, 99}},     {"DSus", {0, 100}},          {"MSus", {0, 100}},
        {"Lv", {1, 15}},         {"NeedExp", {1, 100000000}}, {"CustomerNum", {0, 20}},
        {"RateC", {0, 10000}},   {"RateUC", {0, 10000}},      {"RateR", {0, 10000}},
        {"RateSus", {0, 10000}}, {"LvUpSus", {0, 100}},       {"CommonItemPower", {0, 99999}}};
    auto it = kRanges.find(column);
    // A column not listed gets minus to plus a billion, which still fits in an int.
    return it == kRanges.end() ? Bounds{-1e9, 1e9} : it->second;
  }
  // Writes a limit with a comma between groups of three digits, counted from the right: 1000000
  // becomes "1,000,000". Any fraction is dropped.
  static std::string BoundText(double v) {
    long long n = static_cast<long long>(v);
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
      if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
      out += digits[i];
    }
    return (n < 0 ? "-" : "") + out;
  }
  bool InRange(const Table& t, int row, const std::string& name, double v) {
    Bounds b = RangeOf(name);
    if (v >= b.lo && v <= b.hi) return true;
    Problem(t.file, t.Line(row),
            "column " + Quote(name) + ": " + Quote(t.Cell(row, name)) + " is outside the range " +
                BoundText(b.lo) + " to " + BoundText(b.hi));
    return false;
  }
  // Reads a whole number and checks its range, reporting what is wrong with the cell. A missing
  // column returns false without a message, as Load has already reported it. The value is written
  // only on success, so a caller's starting value survives a bad cell.
  bool WholeCell(const Table& t, int row, const std::string& name, int* value = nullptr) {
    if (!t.Has(name)) return false;
    bool ok = false;
    int v = numeric::ParseInt(t.Cell(row, name), &ok);
    if (!ok) {
      Problem(t.file, t.Line(row),
              "column " + Quote(name) + ": " + Quote(t.Cell(row, name)) + " is not a whole number");
      return false;
    }
    if (!InRange(t, row, name, v)) return false;
    if (value) *value = v;
    return true;
  }
  // The counterpart of WholeCell for columns that may hold fractions; it only checks and hands no
  // value back.
  bool NumberCell(const Table& t, int row, const std::string& name) {
    if (!t.Has(name)) return false;
    bool ok = false;
    float v = numeric::ParseFloat(t.Cell(row, name), &ok);
    // Text that parses to an infinity or NaN is refused as well.
    if (!ok || !std::isfinite(v)) {
      Problem(t.file, t.Line(row),
              "column " + Quote(name) + ": " + Quote(t.Cell(row, name)) + " is not a number");
      return false;
    }
    return InRange(t, row, name, v);
  }

  void CheckCustomers(const Table& t) {
    if (!t.loaded) return;
    int rows = t.G().Rows();
    if (rows < 2) Problem(t.file, t.Line(0), "the table has no customer");
    std::map<int, int> idLine;
    for (int r = 1; r < rows; ++r) {
      int id = 0, hp = 0;
      int pop = 0, dis = 0;
      // Two separate calls rather than one condition joined by &&, so that a bad PopLv does not
      // hide a bad DisLv in the same row.
      bool popOk = WholeCell(t, r, "PopLv", &pop), disOk = WholeCell(t, r, "DisLv", &dis);
      // A customer belongs to a level when PopLv <= level < DisLv. With 5 and 5 no level fits;
      // with 5 and 6 only level 5 does.
      if (popOk && disOk && dis <= pop)
        Problem(t.file, t.Line(r),
                "column \"DisLv\": the customer leaves at level " + std::to_string(dis) +
                    ", no later than it comes (" + std::to_string(pop) + "), so it never comes");
      for (const char* c : {"SaveSus", "DropG", "DPower", "MPower"}) WholeCell(t, r, c);
      for (const char* c : {"DSus", "MSus"}) NumberCell(t, r, c);
      if (WholeCell(t, r, "Hp", &hp) && hp < 1)
        Problem(t.file, t.Line(r), "column \"Hp\": hit points must be at least 1");
      if (t.Has("CoreColor") && !ColorGetter::IsColor(t.Cell(r, "CoreColor")))
        Problem(
            t.file, t.Line(r),
            "column \"CoreColor\": " + Quote(t.Cell(r, "CoreColor")) + " is not an HTML colour");
      if (t.Has("Rare")) {
        const std::string& rare = t.Cell(r, "Rare");
        if (std::find(kRarities.begin(), kRarities.end(), rare) == kRarities.end())
          Problem(t.file, t.Line(r), "column \"Rare\": " + Quote(rare) + " is not C, UC, R or SUS");
      }
      // With 40 customers the grid has 41 rows, so ids may run from 5 to 44, just enough for one
      // each.
      if (WholeCell(t, r, "Id", &id)) {
        // The met-customer list has rows + 4 entries and the library counts from 5.
        if (id < 5 || id > rows + 3)
          Problem(
              t.file, t.Line(r),
              "customer id " + std::to_string(id) + " is outside 5.." + std::to_string(rows + 3));
        // On a repeated id, insert leaves the first entry alone and returns it, so the message can
        // name the line that used the id first.
        auto [it, fresh] = idLine.insert({id, t.Line(r)});
        if (!fresh)
          Problem(t.file, t.Line(r),
                  "customer id " + std::to_string(id) + " is also used on line " +
                      std::to_string(it->second));
      }
      // One Image name stands for two pictures, one in each customer folder, and both must exist.
      if (t.Has("Image")) {
        WantPicture("CustomerColor/" + t.Cell(r, "Image"),
                    t.file + ":" + std::to_string(t.Line(r)));
        WantPicture("CustomerBase/" + t.Cell(r, "Image"), t.file + ":" + std::to_string(t.Line(r)));
      }
      for (const char* c : {"DImage", "MImage"})
        if (t.Has(c)) WantPicture("Item/" + t.Cell(r, c), t.file + ":" + std::to_string(t.Line(r)));
    }
  }

  void CheckLevels(const Table& t) {
    if (!t.loaded) return;
    int rows = t.G().Rows();
    // The header is not counted. More rows than needed are accepted.
    if (rows - 1 < kLevels)
      Problem(t.file, t.Line(rows - 1),
              std::to_string(rows - 1) + " level rows, " + std::to_string(kLevels) + " needed");
    for (int r = 1; r < rows; ++r) {
      int lv = 0, need = 0;
      // The level must match the row's position, because CheckPools uses the level number directly
      // as the row index.
      if (WholeCell(t, r, "Lv", &lv) && lv != r)
        Problem(t.file, t.Line(r),
                "column \"Lv\" says " + std::to_string(lv) + " but the row is level " +
                    std::to_string(r));
      if (WholeCell(t, r, "NeedExp", &need) && need < 1)
        Problem(t.file, t.Line(r), "column \"NeedExp\": must be at least 1");
      for (const char* c : {"CustomerNum", "LvUpSus", "CommonItemPower"}) WholeCell(t, r, c);
      for (const char* c : {"RateC", "RateUC", "RateR", "RateSus"}) NumberCell(t, r, c);
    }
  }

  // Which rarities the level's draw can give (the inclusive bounds included).
  // In 64 bits: a weight out of its range (already reported) must not overflow.
  static std::set<std::string> Drawable(long long c, long long u, long long r, long long s) {
    std::set<std::string> out;
    // Lays the weights end to end, so a, b and t are where UC, R and SUS finish. Weights 70, 20,
    // 10 and 0 give a = 90, b = 100 and t = 100.
    long long a = c + u, b = a + r, t = b + s;
    if (t <= 0) return {"C"};
    // The tests run in order, so a shared bound goes to the earlier rarity: with those weights 70
    // is C and 71 is UC. C can come up even with weight 0, since d = 0 passes the first test when
    // c is not negative.
    auto at = [&](long long d) -> std::string {
      if (0 <= d && d <= c) return "C";
      if (c <= d && d <= a) return "UC";
      if (a <= d && d <= b) return "R";
      if (b <= d && d <= t) return "SUS";
      return "C";
    };
    // Each rarity's range is a run of d: its ends and one inner value decide.
    for (long long d : {0LL, c, c + 1, a, a + 1, b, b + 1, t - 1})
      if (d >= 0 && d < t) out.insert(at(d));
    // Only values from 0 to t - 1 were tried. For 70, 20, 9 and 1 the highest is 99, which still
    // falls to R, so SUS is not in the set.
    return out;
  }

  // Checks, level by level, that every rarity the game can ask for has a customer to give. It
  // counts the customers present at the level by rarity, works out which rarities can be asked
  // for, and reports one when both its own pool and its fallback are empty.
  void CheckPools(const Table& cust, const Table& lv) {
    if (!cust.loaded || !lv.loaded) return;
    if (!cust.Has("PopLv") || !cust.Has("DisLv") || !cust.Has("Rare")) return;
    // The level is also the row index, so a short level table ends the loop early; CheckLevels
    // reports the shortage.
    for (int level = 1; level <= kLevels && level < lv.G().Rows(); ++level) {
      std::map<std::string, int> count;
      for (int r = 1; r < cust.G().Rows(); ++r) {
        // Parsed without looking for failure here, because CheckCustomers has already reported
        // unreadable cells.
        int pop = numeric::ParseInt(cust.Cell(r, "PopLv"));
        int dis = numeric::ParseInt(cust.Cell(r, "DisLv"));
        if (pop <= level && level < dis) {
          std::string rare = cust.Cell(r, "Rare");
          // An unknown rarity is counted as C, after CheckCustomers has reported it.
          if (std::find(kRarities.begin(), kRarities.end(), rare) == kRarities.end()) rare = "C";
          ++count[rare];
        }
      }
      // The weight is cut to a whole number, so 0.9 counts as 0. A missing column counts as 0 too.
      auto w = [&](const char* c) {
        return lv.Has(c) ? numeric::TruncToInt(numeric::ParseFloat(lv.Cell(level, c))) : 0;
      };
      std::set<std::string> asked = Drawable(w("RateC"), w("RateUC"), w("RateR"), w("RateSus"));
      // The pick-up asks for "UC", the black market for "UC" or "R", at any level.
      asked.insert("UC");
      asked.insert("R");
      static const std::map<std::string, std::string> fallback = {
          {"C", "UC"}, {"UC", "C"}, {"R", "C"}, {"SUS", "C"}};
      for (const std::string& rare : kRarities) {
        if (!asked.count(rare)) continue;
        const std::string& other = fallback.at(rare);
        // If a level has only UC customers, C passes through its fallback and UC through its own
        // pool, but R is reported: both R and C are empty.
        if (count[rare] == 0 && count[other] == 0)
          Problem(lv.file, lv.Line(level),
                  "level " + std::to_string(level) + ": a " + Quote(rare) +
                      " customer can be asked for, but neither the " + rare + " nor the " + other +
                      " pool has anyone (" + cust.file + ")");
      }
    }
  }

  // Checks a scene table row by row and then looks for scenes without rows. The scene name is read
  // from column 0 whatever its header says, which is why that header is checked first.
  void CheckScript(const Table& t, const std::vector<std::string>& keys) {
    if (!t.loaded) return;
    if (t.G().At(0, 0) != "SceneName")
      Problem(t.file, t.Line(0), "the first column must be \"SceneName\"");
    std::set<std::string> present;
    for (int r = 1; r < t.G().Rows(); ++r) {
      present.insert(t.G().At(r, 0));
      std::string where = t.file + ":" + std::to_string(t.Line(r));
      if (t.Has("Fukidashi")) {
        std::string f = t.Cell(r, "Fukidashi");
        std::string trimmed = f;
        // Also holds for a cell of blanks only: the search returns npos, the erase then empties
        // the string, and in the next line npos + 1 wraps to 0, which is a valid position.
        trimmed.erase(0, trimmed.find_first_not_of(" \t"));
        trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
        // Catches near misses such as "l" or " L". An empty cell or any other text is not
        // reported, as a row may have no balloon.
        if (f != "L" && f != "R" &&
            (trimmed == "L" || trimmed == "R" || trimmed == "l" || trimmed == "r"))
          Problem(t.file, t.Line(r),
                  "column \"Fukidashi\": " + Quote(f) +
                      " shows no balloon; the balloons are exactly \"L\" and \"R\"");
      }
      // A speaking row's speaker should have a voice; any other name is silent.
      if (t.Has("Fukidashi") && t.Has("Person1") && t.Has("Person2")) {
        const std::string& f = t.Cell(r, "Fukidashi");
        if (f == "L" || f == "R") {
          // The balloon's side picks the speaker: "L" is Person1 and "R" is Person2.
          const std::string& who = t.Cell(r, f == "L" ? "Person1" : "Person2");
          static const std::set<std::string> kVoiced = {"Morrel",   "Morrel2", "Police", "Miyako",
                                                        "HintGirl", "Death",   "HintMan"};
          if (!kVoiced.count(who))
            Problem(t.file, t.Line(r),
                    "speaker " + Quote(who) + " has no voice; the line would be typed silently");
        }
      }
      if (t.Has("Serif")) {
        const std::string& serif = t.Cell(r, "Serif");
        std::vector<std::string> found;
        for (const std::string& p : kPlaceholders)
          if (serif.find(p) != std::string::npos) found.push_back(p);
        // The names come in the order of kPlaceholders, not of the text: a line with "MaxDays1"
        // before "NowStatG" is reported as replacing "NowStatG". Beyond two, the rest are not
        // named.
        if (found.size() > 1)
          Problem(t.file, t.Line(r),
                  "only " + Quote(found[0]) + " is replaced in a line; " + Quote(found[1]) +
                      " would show as plain text");
        if (serif.find("＠") != std::string::npos)
          Problem(t.file, t.Line(r), "\"＠\" marks the number label and is never shown");
        // A cell that does not decode is passed over, since Load has reported malformed lines
        // already.
        if (auto u = DecodeUtf8(serif))
          for (char32_t c : *u)
            if (c > 0xFFFF) {
              // Characters above U+FFFF take two UTF-16 units, which is what the message means by
              // halves.
              Problem(t.file, t.Line(r),
                      "character " + CodePoint(c) +
                          " lies outside the BMP and would be typed in halves");
              // One such character per line of speech is enough to report.
              break;
            }
      }
      for (const char* p : {"Person1", "Person2"})
        if (t.Has(p)) WantPicture("Face/" + t.Cell(r, p), where);
      if (t.Has("Place")) WantPicture("Place/" + t.Cell(r, "Place"), where);
    }
    // Reported against the header line, since a scene without rows has no line of its own.
    for (const std::string& k : keys)
      if (!present.count(k)) Problem(t.file, t.Line(0), "scene " + Quote(k) + " has no rows");
  }

  void CheckPictures() {
    // The manifest is loaded before the first HasSprite question below.
    res_.LoadSpriteManifest();
    // Each place already reads as file and line, so the message is added directly instead of
    // through Problem.
    for (const auto& [name, where] : pictures_)
      if (!res_.HasSprite(name))
        problems_.push_back(where + ": picture " + Quote(name) + " is missing");
  }

  void CheckGlyphs(const Table& customers, const Table& levels, const Table& story,
                   const Table& hints) {
    Fonts fonts;
    // Stops after one message: with no font to ask, there is nothing to check the characters
    // against.
    if (!fonts.Load(res_, &log_)) {
      Problem("fonts/fonts.json", 1, "no font could be loaded");
      return;
    }
    // Shared by all four tables, so a missing character is reported once, where it is first met:
    // customers, then levels, story and hints.
    std::set<char32_t> reported;
    auto check = [&](const std::string& where, const std::string& text, bool markup) {
      ReportMissingGlyphs(fonts, where, text, markup, reported, problems_);
    };
    for (const Table* t : {&customers, &levels, &story, &hints}) {
      if (!t->loaded) continue;
      for (int r = 1; r < t->G().Rows(); ++r)
        for (int j = 0; j < t->G().Cols(); ++j) {
          // Only these two columns use the markup signs. In a "Name" cell "／" is an ordinary
          // character and needs a glyph.
          bool markup = t->G().At(0, j) == "Serif" || t->G().At(0, j) == "Text";
          check(t->file + ":" + std::to_string(t->Line(r)), t->G().At(r, j), markup);
        }
    }
  }
};

}  // namespace

// Adds a problem for each character of the text that the fonts cannot draw. The caller owns the
// reported set and keeps it between calls, so a character named for one text is not named again
// for the next.
void ReportMissingGlyphs(const Fonts& fonts, const std::string& where, const std::string& text,
                         bool markup, std::set<char32_t>& reported,
                         std::vector<std::string>& problems) {
  auto u = DecodeUtf8(text);
  // Malformed text is left without a message here; callers that care must report it themselves, as
  // Load does.
  if (!u) return;
  for (char32_t c : *u) {
    // Control characters such as tab and line feed need no glyph.
    if (c < 0x20) continue;
    // Markup: "／" breaks the line and "＠" places the number label.
    if (markup && (c == U'／' || c == U'＠')) continue;
    if (reported.count(c) || fonts.HasGlyph(c)) continue;
    reported.insert(c);
    problems.push_back(where + ": character " + Quote(EncodeUtf8(c)) + " (" + CodePoint(c) +
                       ") is not in the game's font");
  }
}

int RunContentCheck(const std::filesystem::path& assetsRoot, std::ostream& out,
                    const ContentCheckOptions& options) {
  // A new Checker for every call, so no findings carry over from an earlier one.
  Checker checker(assetsRoot, options);
  return checker.Run(out);
}
