/*
 * Adds a clip's voices into one shared buffer of doubles, then levels the sum and rounds it to 16
 * bits. RenderClip starts with MixVoices, which sizes the buffer by the latest voice end and runs
 * RenderVoice per voice; there a sample goes from pitch through oscillator or noise and the filter
 * to the gain. Phases, noise state and filter memory last for one RenderVoice call, so voices meet
 * only in the sum. RenderClip measures the level after the DC blocker and fade, since both change
 * it.
 */
#include "tools/sfxgen/sfx_synth.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace sfxgen {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// Small deterministic generator so noise is the same on every build.
class NoiseSource {
 public:
  // Zero is a fixed point of the shifts and xors in Next(), so a zero seed would repeat one value
  // forever.
  explicit NoiseSource(std::uint32_t seed) : State(seed ? seed : 0x9E3779B9u) {}
  double Next() {  // uniform in [-1, 1]
    State ^= State << 13;
    State ^= State >> 17;
    State ^= State << 5;
    return static_cast<double>(State) / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t State;
};

// Softens the steps of square and saw so high notes do not alias.
double PolyBlep(double phase, double dt) {
  // The correction runs from 0 up to 1 over the last step before the wrap and from -1 back to 0
  // over the first step after it. With dt 0.1 and phase 0.05, x is 0.5 and the result -0.25, so a
  // square reads 0.75 instead of 1.
  if (phase < dt) {
    double x = phase / dt;
    return x + x - x * x - 1.0;
  }
  if (phase > 1.0 - dt) {
    double x = (phase - 1.0) / dt;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

// The same for the corners of the triangle (integrated PolyBlep).
double PolyBlamp(double phase, double dt) {
  // Largest at the corner itself, 1/3 on both sides of the wrap, and zero one step away.
  if (phase < dt) {
    double x = phase / dt - 1.0;
    return -x * x * x / 3.0;
  }
  if (phase > 1.0 - dt) {
    double x = (phase - 1.0) / dt + 1.0;
    return x * x * x / 3.0;
  }
  return 0.0;
}

double Oscillator(Waveform wave, double phase, double dt, double duty) {
  switch (wave) {
    case Waveform::Sine:
      return std::sin(TwoPi * phase);
    case Waveform::Triangle: {
      double p = phase + 0.25;  // starts at zero like the sine
      p -= std::floor(p);
      // p wraps at the bottom corner and top wraps at the upper one (p = 0.5), so adding one
      // correction and subtracting the other rounds both.
      double top = p + 0.5;
      top -= std::floor(top);
      return 1.0 - 4.0 * std::abs(p - 0.5) + 4.0 * dt * (PolyBlamp(p, dt) - PolyBlamp(top, dt));
    }
    case Waveform::Saw:
      return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    case Waveform::Square: {
      double v = phase < duty ? 1.0 : -1.0;
      // Shifts the phase so that it wraps at the falling edge: duty 0.25 and phase 0.3 give 0.05,
      // just past the edge.
      double fall = phase + 1.0 - duty;
      fall -= std::floor(fall);
      v += PolyBlep(phase, dt) - PolyBlep(fall, dt);
      // Remove the offset of an uneven duty so short releases stay smooth.
      return v - (2.0 * duty - 1.0);
    }
    case Waveform::Noise:
      break;
  }
  return 0.0;
}

double Envelope(const Voice& v, double t) {
  // A stage of zero length fails its strict comparison and is skipped, so no division by zero
  // occurs. With attack 0.002, decay 0.05, sustain 0.4 and curve 2, t = 0.027 is halfway through
  // the decay: 0.4 + 0.6 * 0.25 = 0.55.
  if (t < v.Attack) return t / v.Attack;
  t -= v.Attack;
  if (t < v.Decay) return v.Sustain + (1.0 - v.Sustain) * std::pow(1.0 - t / v.Decay, v.Curve);
  t -= v.Decay;
  if (t < v.Hold) return v.Sustain;
  t -= v.Hold;
  if (t < v.Release) return v.Sustain * std::pow(1.0 - t / v.Release, v.Curve);
  return 0.0;
}

// Zero-delay state-variable filter: stays stable while the cutoff moves.
class Svf {
 public:
  double Process(double x, double cutoff, double q, FilterMode mode) {
    // The tangent grows without bound towards half the sample rate, so the cutoff stops at 0.45 of
    // it. q must be above zero.
    double g = std::tan(std::numbers::pi * std::min(cutoff, 0.45 * SampleRate) / SampleRate);
    double k = 1.0 / q;
    double a1 = 1.0 / (1.0 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = x - Ic2;
    double v1 = a1 * Ic1 + a2 * v3;
    double v2 = Ic2 + a2 * Ic1 + a3 * v3;
    // Both memories advance in every mode, so call this once per sample, in order, with a separate
    // filter for each signal.
    Ic1 = 2.0 * v1 - Ic1;
    Ic2 = 2.0 * v2 - Ic2;
    switch (mode) {
      case FilterMode::LowPass:
        return v2;
      case FilterMode::BandPass:
        return v1;
      case FilterMode::HighPass:
        return x - k * v1 - v2;
      case FilterMode::None:
        break;
    }
    return x;
  }

 private:
  double Ic1 = 0.0;
  double Ic2 = 0.0;
};

void RenderVoice(const Voice& v, std::uint32_t seed, std::vector<double>& out) {
  const double length = v.Length();
  const std::size_t start = static_cast<std::size_t>(std::lround(v.Delay * SampleRate));
  const std::size_t count = static_cast<std::size_t>(std::lround(length * SampleRate));
  static const std::vector<Partial> Single{{1.0, 1.0}};
  const std::vector<Partial>& partials = v.Partials.empty() ? Single : v.Partials;
  double ampSum = 0.0;
  for (const Partial& p : partials) ampSum += p.Amp;
  // Only sums above 1 are scaled: amplitudes 1 and 0.4 are divided by 1.4, while a lone 0.5 stays
  // quiet.
  const double partialScale = ampSum > 1.0 ? 1.0 / ampSum : 1.0;

  std::vector<double> phases(partials.size(), 0.0);
  NoiseSource noise(seed);
  double noisePhase = 0.0;
  double noiseValue = noise.Next();
  Svf filter;

  // start and count are rounded separately from the buffer size, so the second test guards against
  // running past the end.
  for (std::size_t i = 0; i < count && start + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / SampleRate;
    double freq = v.Freq.At(t, length, v.Slide);
    if (!v.ArpNotes.empty()) {
      std::size_t step = static_cast<std::size_t>(t / v.ArpStep);
      // With ArpStep 0.06 and offsets 0 4 7, t = 0.2 gives step 3: looping returns to the first
      // offset, otherwise the last one holds.
      step = v.ArpLoop ? step % v.ArpNotes.size() : std::min(step, v.ArpNotes.size() - 1);
      freq *= std::pow(2.0, v.ArpNotes[step] / 12.0);
    }
    if (v.VibratoDepth > 0.0 && t >= v.VibratoDelay) {
      freq *= std::pow(
          2.0, v.VibratoDepth * std::sin(TwoPi * v.VibratoRate * (t - v.VibratoDelay)) / 12.0);
    }

    double sample = 0.0;
    if (v.Wave == Waveform::Noise) {
      // Sample-and-hold noise: the rate colours it like a chip noise channel.
      noisePhase += freq / SampleRate;
      // At most one new value is drawn per sample, however high the rate; below that, a quarter of
      // SampleRate holds each value for four samples.
      if (noisePhase >= 1.0) {
        noisePhase -= std::floor(noisePhase);
        noiseValue = noise.Next();
      }
      sample = noiseValue;
    } else {
      const double duty = v.Duty.At(t, length, SlideCurve::Lin);
      for (std::size_t p = 0; p < partials.size(); ++p) {
        const double dt = freq * partials[p].Ratio / SampleRate;
        if (dt < 0.5)
          sample +=
              partials[p].Amp * Oscillator(v.Wave, phases[p], dt, duty);  // skip above Nyquist
        // Accumulating phase keeps the wave continuous while the pitch moves. It advances for
        // skipped partials too, so they come back in step.
        phases[p] += dt;
        phases[p] -= std::floor(phases[p]);
      }
      sample *= partialScale;
    }

    if (v.Filter != FilterMode::None) {
      sample = filter.Process(sample, v.Cutoff.At(t, length, SlideCurve::Exp), v.Q, v.Filter);
    }
    double gain = v.Volume * Envelope(v, t);
    if (v.TremoloDepth > 0.0)
      gain *= 1.0 - v.TremoloDepth * 0.5 * (1.0 - std::cos(TwoPi * v.TremoloRate * t));
    out[start + i] += gain * sample;
  }
}

}  // namespace

double Ramp::At(double t, double voiceLength, SlideCurve curve) const {
  if (Start == End) return Start;
  // Without a Time of its own the ramp spans the whole voice; past the span the clamp holds End.
  const double span = Time > 0.0 ? Time : voiceLength;
  const double x = span > 0.0 ? std::clamp(t / span, 0.0, 1.0) : 1.0;
  // A ratio needs both ends positive, otherwise the slide is linear. Halfway from 6000 to 800 this
  // gives about 2191, against 3400 for linear.
  if (curve == SlideCurve::Exp && Start > 0.0 && End > 0.0) return Start * std::pow(End / Start, x);
  return Start + (End - Start) * x;
}

double Clip::Length() const {
  double end = 0.0;
  for (const Voice& v : Voices) end = std::max(end, v.End());
  return end;
}

std::size_t Clip::SampleCount() const {
  return static_cast<std::size_t>(std::lround(Length() * SampleRate));
}

std::vector<double> MixVoices(const Clip& clip) {
  std::vector<double> mix(clip.SampleCount(), 0.0);
  for (std::size_t i = 0; i < clip.Voices.size(); ++i) {
    // The index gives each voice its own noise sequence; unsigned overflow simply wraps.
    const std::uint32_t voiceSeed =
        clip.Seed * 2654435761u + static_cast<std::uint32_t>(i + 1) * 40503u;
    RenderVoice(clip.Voices[i], voiceSeed, mix);
  }
  return mix;
}

double RoleLoudnessDb(Role role) {
  switch (role) {
    case Role::Click:
      return -27.0;
    case Role::Voice:
      return -27.0;
    case Role::Effect:
      return -19.0;
    case Role::Jingle:
      return -13.0;
  }
  return -19.0;
}

// Takes the loudest window's mean square in dB. The divisor is always the full window, so a
// shorter clip counts as padded with silence: a steady sound half a window long reads about 3 dB
// lower.
double LoudnessDb(const std::vector<double>& samples) {
  const std::size_t window = static_cast<std::size_t>(LoudnessWindowSeconds * SampleRate);
  const std::size_t hop = window / 20;
  // Running sum of squares over a window that slides in steps of 5 ms.
  std::vector<double> prefix(samples.size() + 1, 0.0);
  for (std::size_t i = 0; i < samples.size(); ++i)
    prefix[i + 1] = prefix[i] + samples[i] * samples[i];
  double best = 0.0;
  for (std::size_t start = 0;; start += hop) {
    const std::size_t end = std::min(samples.size(), start + window);
    best =
        std::max(best, (prefix[end] - prefix[std::min(start, end)]) / static_cast<double>(window));
    if (start + window >= samples.size()) break;
  }
  // Silence yields minus infinity, which RenderClip tests for before computing a gain.
  return best > 0.0 ? 10.0 * std::log10(best) : -std::numeric_limits<double>::infinity();
}

std::vector<std::int16_t> RenderClip(const Clip& clip) {
  std::vector<double> mix = MixVoices(clip);

  // DC blocker (about 30 Hz) so thumps and uneven squares end at rest.
  double prevIn = 0.0;
  double prevOut = 0.0;
  for (double& s : mix) {
    double y = s - prevIn + 0.996 * prevOut;
    prevIn = s;
    prevOut = y;
    s = y;
  }

  // Raised-cosine fade at both edges.
  const std::size_t fade = std::min(
      mix.size() / 2, static_cast<std::size_t>(std::lround(clip.FadeMs * SampleRate / 1000.0)));
  // The gain is 0 at i = 0, so the first and last samples become exactly zero. Capping fade at
  // half the clip keeps the two ramps from overlapping.
  for (std::size_t i = 0; i < fade; ++i) {
    const double g =
        0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(fade));
    mix[i] *= g;
    mix[mix.size() - 1 - i] *= g;
  }

  double scale = 1.0;
  // A role takes precedence over PeakDb; with neither, or with a silent mix, scale stays 1.
  if (clip.MixRole) {
    const double loud = LoudnessDb(mix);
    double peak = 0.0;
    for (double s : mix) peak = std::max(peak, std::abs(s));
    if (peak > 0.0 && std::isfinite(loud)) {
      // Decibels of amplitude divide by 20: a clip measured at -25 with a target of -19 is raised
      // 6 dB, about 2 times.
      scale = std::pow(10.0, (RoleLoudnessDb(*clip.MixRole) - loud) / 20.0);
      // A very spiky clip cannot reach its loudness without clipping: it stops at the ceiling.
      scale = std::min(scale, std::pow(10.0, CeilingDb / 20.0) / peak);
    }
  } else if (clip.PeakDb) {
    double peak = 0.0;
    for (double s : mix) peak = std::max(peak, std::abs(s));
    if (peak > 0.0) scale = std::pow(10.0, *clip.PeakDb / 20.0) / peak;
  }

  std::vector<std::int16_t> pcm(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    // Clamping first keeps the rounded value within 16 bits, from -32767 to 32767.
    const double s = std::clamp(mix[i] * scale, -1.0, 1.0);
    pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.0));
  }
  return pcm;
}

}  // namespace sfxgen
