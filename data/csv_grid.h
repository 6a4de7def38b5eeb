#pragma once
// A table grid: rows x columns of strings, row 0 the header. Built from one CSV
// text resource; readers look their columns up by header name.
#include <string>
#include <string_view>
#include <vector>

class CsvGrid {
 public:
  CsvGrid() = default;
  CsvGrid(int rows, int cols)
      : rows_(rows), cols_(cols), cells_(static_cast<size_t>(rows * cols)) {}

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  bool Empty() const { return rows_ == 0 || cols_ == 0; }

  // Out-of-range reads give an empty string instead of reading past the grid, so
  // a table the content check would have refused cannot crash the game.
  const std::string& At(int row, int col) const;
  // Writes outside the grid are ignored.
  void Set(int row, int col, std::string v);

  // The pool that holds nobody: one row, one column, "None".
  static CsvGrid NonePool();
  bool IsNonePool() const { return rows_ >= 1 && cols_ >= 1 && At(0, 0) == "None"; }

  // Copies row `from` of `src` into row `to` of this grid (as many columns as fit).
  void CopyRow(int to, const CsvGrid& src, int from);

 private:
  int rows_ = 0, cols_ = 0;
  std::vector<std::string> cells_;
};

// The result of reading one table text: the grid, and for every grid row the
// line number it came from in the file (1-based), and any line that has fewer
// cells than the header.
struct CsvParse {
  CsvGrid grid;
  std::vector<int> sourceLine;
  struct ShortLine {
    int row;    // grid row
    int line;   // file line
    int cells;  // cells found
  };
  std::vector<ShortLine> shortLines;
};

// The table text format: lines split at CR and LF with empty pieces dropped,
// cells split at commas with empty pieces dropped, cells untrimmed, width from
// the header line, cells beyond the width ignored.
CsvParse ParseCsvText(std::string_view text);
