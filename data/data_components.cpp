/*
 * Adds the three data component types to the registry it is handed, one call per type.
 */
#include "data/data_components.h"

#include "data/color_getter.h"
#include "data/csv_data_reader.h"
#include "data/stat_game.h"
#include "platform/component_registry.h"

void RegisterDataComponents(ComponentRegistry& registry) {
  registry.Add<CSVDataReader>();
  registry.Add<StatGame>();
  registry.Add<ColorGetter>();
}
