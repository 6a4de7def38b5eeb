#include "data/csv_grid.h"

namespace {
const std::string kEmptyCell;

// Splits at any of `seps`, dropping empty pieces; `lines` gets the 1-based line
// of each piece when given (CR LF counts as one line end).
std::vector<std::string_view> SplitDrop(std::string_view s, std::string_view seps,
                                        std::vector<int>* lines = nullptr) {
  std::vector<std::string_view> out;
  size_t start = 0;
  int line = 1;
  for (size_t i = 0; i <= s.size(); ++i) {
    bool end = i == s.size() || seps.find(s[i]) != std::string_view::npos;
    if (!end) continue;
    if (i > start) {
      out.push_back(s.substr(start, i - start));
      if (lines) lines->push_back(line);
    }
    if (lines && i < s.size()) {
      bool crlf = s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n';
      if (!crlf) ++line;
    }
    start = i + 1;
  }
  return out;
}
}  // namespace

const std::string& CsvGrid::At(int row, int col) const {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return kEmptyCell;
  return cells_[static_cast<size_t>(row * cols_ + col)];
}

void CsvGrid::Set(int row, int col, std::string v) {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return;
  cells_[static_cast<size_t>(row * cols_ + col)] = std::move(v);
}

CsvGrid CsvGrid::NonePool() {
  CsvGrid g(1, 1);
  g.Set(0, 0, "None");
  return g;
}

void CsvGrid::CopyRow(int to, const CsvGrid& src, int from) {
  for (int c = 0; c < cols_ && c < src.Cols(); ++c) Set(to, c, src.At(from, c));
}

CsvParse ParseCsvText(std::string_view text) {
  CsvParse p;
  // Editors often start a UTF-8 file with a byte-order mark: it is not part of
  // the first header name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> lines = SplitDrop(text, "\r\n", &p.sourceLine);
  if (lines.empty()) return p;
  int width = static_cast<int>(SplitDrop(lines[0], ",").size());
  p.grid = CsvGrid(static_cast<int>(lines.size()), width);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::string_view> cells = SplitDrop(lines[i], ",");
    int row = static_cast<int>(i);
    if (static_cast<int>(cells.size()) < width)
      p.shortLines.push_back({row, p.sourceLine[i], static_cast<int>(cells.size())});
    for (int j = 0; j < width && j < static_cast<int>(cells.size()); ++j)
      p.grid.Set(row, j, std::string(cells[static_cast<size_t>(j)]));
  }
  return p;
}
