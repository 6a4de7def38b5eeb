/*
 * Turns CSV text resources into grids, moves them into the run state and then has the player
 * records build their met-customer list. A missing, empty or short-lined table is reported through
 * Svc().Fail with its path.
 */
#include "data/csv_data_reader.h"

#include "data/links.h"
#include "data/stat_game.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/services.h"

CsvGrid CSVDataReader::readCSVData(const std::string& path) {
  std::optional<std::string> text = Svc().resources.Text(path);
  if (!text) {
    Svc().Fail(path + ": the table is missing");
    height = width = 0;
    return {};
  }
  CsvParse p = ParseCsvText(*text);
  if (p.grid.Empty()) {
    Svc().Fail(path + ": line 1: the table is empty");
  } else if (!p.shortLines.empty()) {
    // Only the first short line is named. The grid is still returned, with the cells that line
    // lacks left as empty strings.
    const auto& s = p.shortLines.front();
    Svc().Fail(path + ": line " + std::to_string(s.line) + ": " + std::to_string(s.cells) +
               " cells, the header has " + std::to_string(p.grid.Cols()));
  }
  // These describe the last table read, so after CustomerCSVRead they hold the size of EndHintCSV.
  height = p.grid.Rows();
  width = p.grid.Cols();
  return std::move(p.grid);
}

void CSVDataReader::CustomerCSVRead() {
  ::StatGame* game = StatGame.As<::StatGame>();
  if (!game) game = GetScene().FindComponent<::StatGame>();
  CsvGrid customers = readCSVData(TablePath("CustomerCSV"));
  CsvGrid levels = readCSVData(TablePath("LvDesignCSV"));
  CsvGrid story = readCSVData(TablePath("StoryCSV"));
  CsvGrid hints = readCSVData(TablePath("EndHintCSV"));
  // Tested after the four reads, so a table problem is reported first even when there is no run
  // state.
  if (!game) {
    Svc().Fail("CSVDataReader: no run state (StatGame) in the scene");
    return;
  }
  game->CustomerAllData = std::move(customers);
  game->LvDesignData = std::move(levels);
  game->StoryData = std::move(story);
  game->EndHintData = std::move(hints);
  PlayerRecordsLink* records = LinkOn<PlayerRecordsLink>(StatPlayer.Get());
  // Must follow the move into CustomerAllData, because the list takes its size from that table.
  if (records) records->MakeCustomerList();
}

void CSVDataReader::WriteMapDatas(const CsvGrid& arrays, int hgt, int wid) {
  for (int i = 0; i < hgt; ++i)
    for (int j = 0; j < wid; ++j)
      Svc().log.Write(std::to_string(i) + "-" + std::to_string(j) + ":" + arrays.At(i, j));
}

void CSVDataReader::Reflect(Reflector& r) {
  REFLECT(r, StatGame);
  REFLECT(r, StatPlayer);
  REFLECT(r, height);
  REFLECT(r, width);
}
