// Arbitrary bytes as a sound source of the sound tool: parsed, then rendered.
// The parser either gives a clip that renders to a bounded number of samples
// or throws its error naming the file and line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/sfxgen/sfx_parser.h"
#include "tools/sfxgen/sfx_synth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    sfxgen::Clip clip = sfxgen::ParseSfx(text, "sound/Fuzz.sfx");
    std::vector<std::int16_t> samples = sfxgen::RenderClip(clip);
    (void)samples;
  } catch (const sfxgen::SfxError& e) {
    if (std::string(e.what()).rfind("sound/Fuzz.sfx", 0) != 0) std::abort();  // names the file
  }
  return 0;
}
