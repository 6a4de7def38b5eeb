// Reads the text form of a sound source (assets/sound/*.sfx).
//
//   # comment                       (anywhere; runs to the end of the line)
//   seed 7                          clip settings, before the first voice
//   peak -3                         normalise to -3 dBFS ("peak none": raw mix)
//   fade 3                          edge fade in ms
//   voice square                    square | triangle | saw | sine | noise
//     freq C5 -> 440 0.1            Hz or note name; "A -> B [T]" slides
//     slide exp                     exp | lin pitch slide
//     duty 0.5 -> 0.25              square duty
//     vol 0.8                       0..1
//     delay 0.1                     start time in the clip
//     env 0.002 0.05 0.4 0.1        attack decay sustain release
//     hold 0.05                     time at sustain
//     curve 2                       decay/release shape (1 linear, more: faster)
//     vibrato 6 0.5 [0.05]          rate Hz, depth semitones, start delay
//     tremolo 12 0.3                rate Hz, depth 0..1
//     arp 0.06 0 4 7 [loop]         step, semitone offsets, optional looping
//     partials 1 1 2.76 0.4         ratio/amplitude pairs
//     lowpass 6000 -> 800           also highpass / bandpass
//     q 2                           filter resonance
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/sfxgen/sfx_clip.h"

namespace sfxgen {

// A bad source; what() reads "file:line: message".
class SfxError : public std::runtime_error {
 public:
  SfxError(const std::string& file, int line, const std::string& message);
  const std::string& File() const { return FileName; }
  int Line() const { return LineNumber; }
  const std::string& Message() const { return Text; }

 private:
  std::string FileName;
  int LineNumber;
  std::string Text;
};

// Parses source text; fileName is used in messages and as the clip name.
Clip ParseSfx(std::string_view text, const std::string& fileName);

// Reads and parses a file (line 0 in the error when it cannot be read).
Clip ParseSfxFile(const std::string& path);

}  // namespace sfxgen
