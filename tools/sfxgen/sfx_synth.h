// Turns a parsed clip into 16-bit mono samples at SampleRate.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/sfxgen/sfx_clip.h"

namespace sfxgen {

// The voices mixed, before the edge fade and the level: values near [-1, 1]
// but unclamped.
std::vector<double> MixVoices(const Clip& clip);

// The finished clip: mixed, DC removed, faded at both edges, normalised to
// PeakDb (or clamped to full scale when PeakDb is unset). Same input, same
// samples: the noise is seeded from Clip::Seed.
std::vector<std::int16_t> RenderClip(const Clip& clip);

}  // namespace sfxgen
