// sfxgen: renders one sound source to a WAV file.
//   sfxgen <source.sfx> <output.wav>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "tools/sfxgen/sfx_parser.h"
#include "tools/sfxgen/sfx_synth.h"
#include "tools/sfxgen/wav_writer.h"

// Parsing and rendering finish before the output is touched, so a bad source leaves an existing
// WAV as it was. Returns 2 for wrong arguments and 1 for a failed run.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sfxgen <source.sfx> <output.wav>\n");
    return 2;
  }
  try {
    const sfxgen::Clip clip = sfxgen::ParseSfxFile(argv[1]);
    const auto samples = sfxgen::RenderClip(clip);
    const std::filesystem::path out(argv[2]);
    // A bare file name has an empty parent, which is no folder to create.
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
    if (!sfxgen::WriteWav(out.string(), samples, sfxgen::SampleRate)) {
      std::fprintf(stderr, "%s: cannot write the file\n", argv[2]);
      return 1;
    }
  } catch (const sfxgen::SfxError& e) {
    // The message already starts with file and line.
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
