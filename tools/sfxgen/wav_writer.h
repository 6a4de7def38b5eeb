// Writes 16-bit mono PCM WAV files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sfxgen {

// The complete file image: RIFF header plus samples, little-endian.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

// Writes the file atomically enough for a build step (temp file, then
// rename); false when it cannot be written.
bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace sfxgen
