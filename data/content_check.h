#pragma once
// The content check behind --check-content: loads the four tables from the
// assets root and checks every rule the game relies on (format, columns, cell
// kinds, customer ids, the pools of every level, story and hint keys, markup,
// the pictures and font glyphs the tables name). One line per problem,
// "<file>:<line>: <problem>". The scene's own pictures and labels and what the
// code names itself are checked with the game loaded (app/game_check.cpp).
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

class Fonts;

struct ContentCheckOptions {
  // Off while not all art exists yet: skips every picture lookup.
  bool pictures = true;
  // Off to check the tables without the fonts.
  bool glyphs = true;
};

// Returns 0 when nothing is wrong, 1 otherwise.
int RunContentCheck(const std::filesystem::path& assetsRoot, std::ostream& out,
                    const ContentCheckOptions& options = {});

// The characters of `text` that `fonts` cannot draw, each reported once across
// calls (`reported`), as "<where>: character "X" (U+XXXX) is not in the game's
// font". With `markup`, the line break "／" and the number mark "＠" are skipped.
// Malformed UTF-8 is skipped (the table check names it).
void ReportMissingGlyphs(const Fonts& fonts, const std::string& where, const std::string& text,
                         bool markup, std::set<char32_t>& reported,
                         std::vector<std::string>& problems);
