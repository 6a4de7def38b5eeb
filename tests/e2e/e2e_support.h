#pragma once
// Shared pieces of the end-to-end tests: the command line of a headless game
// with its own store and screenshot folder, and reading the JSON the script
// driver prints.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/item_record.h"
#include "e2e/game_process.h"

namespace e2e {

// --headless, a store file of its own in `dir`, the seed, screenshots into `dir`,
// and the assets named by BURGER_E2E_ASSETS when set (another content set).
std::vector<std::string> HeadlessArgs(const std::filesystem::path& dir, int seed);
// The assets folder the game under test reads.
std::filesystem::path AssetsDir();
std::filesystem::path ScriptFile(const std::string& name);

// Every line of `lines` that parses as a JSON object, in order.
std::vector<nlohmann::json> JsonLines(const std::vector<std::string>& lines);
// A record of five strings from the state dump.
ItemRecord Record(const nlohmann::json& j);
// The objects of the field with this tag prefix ("Customer", "Top", "Item"...).
std::vector<nlohmann::json> FieldWith(const nlohmann::json& state, const std::string& prefix);
std::string Joined(const std::vector<std::string>& lines);

}  // namespace e2e
