#pragma once
// The content check behind --check-content: loads the four tables from the
// assets root and checks every rule the game relies on (format, columns, cell
// kinds, customer ids, the pools of every level, story and hint keys, markup,
// pictures, font glyphs). One line per problem, "<file>:<line>: <problem>".
#include <filesystem>
#include <ostream>

struct ContentCheckOptions {
  // Off while not all art exists yet: skips every picture lookup.
  bool pictures = true;
  // Off to check the tables without the fonts.
  bool glyphs = true;
};

// Returns 0 when nothing is wrong, 1 otherwise.
int RunContentCheck(const std::filesystem::path& assetsRoot, std::ostream& out,
                    const ContentCheckOptions& options = {});
