#pragma once
// Loads the four tables into the run state when the scene starts. A missing or
// empty table, or a line shorter than its header, stops the game before the
// menu with a message naming the file and the line.
#include <string>

#include "data/csv_grid.h"
#include "platform/component.h"
#include "platform/obj_ref.h"

class CSVDataReader : public ComponentT<CSVDataReader> {
 public:
  static constexpr const char* kTypeName = "CSVDataReader";

  ObjRef StatGame;
  ObjRef StatPlayer;
  int height = 0;
  int width = 0;

  // Reads the text resource at `path` ("tables/CustomerCSV.csv") into a grid.
  CsvGrid readCSVData(const std::string& path);
  // The four tables, in order, then the met-customer list is sized.
  void CustomerCSVRead();
  // Diagnostic: one log line per cell, "row-col:text".
  void WriteMapDatas(const CsvGrid& arrays, int hgt, int wid);

  // The resource path of a table name ("CustomerCSV" -> "tables/CustomerCSV.csv").
  static std::string TablePath(const std::string& name) { return "tables/" + name + ".csv"; }

  void Awake() override { CustomerCSVRead(); }
  void Reflect(Reflector& r) override;
};
