// The parsed form of one sound source: a clip made of voices that are mixed
// together. Every time is in seconds, every frequency in Hz.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sfxgen {

inline constexpr int SampleRate = 44100;

enum class Waveform { Square, Triangle, Saw, Sine, Noise };
enum class SlideCurve { Exp, Lin };
enum class FilterMode { None, LowPass, HighPass, BandPass };

// A value that moves from Start to End over Time seconds (0: over the whole
// voice) and then stays at End.
struct Ramp {
  double Start = 0.0;
  double End = 0.0;
  double Time = 0.0;

  double At(double t, double voiceLength, SlideCurve curve) const;
};

// One extra copy of the oscillator at Ratio times the pitch, Amp loud; used
// for bells and other inharmonic tones.
struct Partial {
  double Ratio = 1.0;
  double Amp = 1.0;
};

struct Voice {
  int Line = 0;  // where the voice starts in its source, for messages
  Waveform Wave = Waveform::Square;
  Ramp Freq{440.0, 440.0, 0.0};
  SlideCurve Slide = SlideCurve::Exp;
  Ramp Duty{0.5, 0.5, 0.0};
  double Volume = 1.0;
  double Delay = 0.0;
  // Envelope: linear attack to 1, Curve-shaped decay to Sustain, Hold at
  // Sustain, Curve-shaped release to 0.
  double Attack = 0.003;
  double Decay = 0.0;
  double Sustain = 1.0;
  double Hold = 0.0;
  double Release = 0.02;
  double Curve = 2.0;
  double VibratoRate = 0.0;
  double VibratoDepth = 0.0;  // semitones
  double VibratoDelay = 0.0;
  double TremoloRate = 0.0;
  double TremoloDepth = 0.0;     // 0..1 of the amplitude
  std::vector<double> ArpNotes;  // semitone offsets, one per ArpStep
  double ArpStep = 0.0;
  bool ArpLoop = false;
  std::vector<Partial> Partials;  // empty: the plain oscillator
  FilterMode Filter = FilterMode::None;
  Ramp Cutoff{1000.0, 1000.0, 0.0};
  double Q = 0.707;

  double Length() const { return Attack + Decay + Hold + Release; }
  double End() const { return Delay + Length(); }
};

// What a clip is for sets how loud it plays, so the mix holds together: a tap
// click sits well under a kill, a kill under an ending jingle.
enum class Role { Click, Voice, Effect, Jingle };

// The loudness each role is mixed to, in dBFS of the loudest 100 ms (RMS).
double RoleLoudnessDb(Role role);
// The loudest 100 ms of a clip, RMS in dBFS (silence: -inf). A clip shorter
// than the window counts as padded with silence, as the ear hears a blip.
double LoudnessDb(const std::vector<double>& samples);
inline constexpr double LoudnessWindowSeconds = 0.1;
inline constexpr double CeilingDb = -1.0;  // no clip peaks above this

struct Clip {
  std::string Name;
  std::uint32_t Seed = 1;
  std::optional<Role> MixRole;          // set: mixed to its role's loudness, under the ceiling
  std::optional<double> PeakDb = -3.0;  // without a role: normalise to this peak; none: raw mix
  double FadeMs = 3.0;                  // edge fade against clicks
  std::vector<Voice> Voices;

  double Length() const;
  std::size_t SampleCount() const;
};

}  // namespace sfxgen
