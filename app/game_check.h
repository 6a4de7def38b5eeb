#pragma once
// What --check-content adds to the content check: the assets as the game
// itself takes them. The scene is loaded through the game's own loader with
// its registered components (nesting, includes, keys, bindings), the font
// list through the font loader, every sound clip is read as a clip, and the
// names of the customer table are measured in the labels that show them.
// One line per problem, naming the file and the place.
#include <filesystem>
#include <ostream>

class ComponentRegistry;

// Returns 0 when the game takes everything, 1 otherwise.
int CheckGameTakesAssets(const std::filesystem::path& assets, std::ostream& out,
                         void (*registerComponents)(ComponentRegistry&));

// Why a sound clip's bytes are no clip the game can play ("" when they are):
// a RIFF WAVE file with a PCM format chunk and a data chunk that fit the file.
std::string SoundClipFault(const std::string& bytes);
