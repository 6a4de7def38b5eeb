/*
 * Turns the text of a sound source into a Clip, one line at a time. ParseSfx cuts each line into
 * tokens held by a LineReader, handles clip settings and 'voice' lines itself, and passes the
 * other keys to ParseVoiceKey, which changes the newest voice. Order matters: clip settings come
 * before the first voice, and a voice key belongs to the closest 'voice' line above it. The first
 * problem found throws an SfxError, so a caller gets a complete Clip or none.
 */
#include "tools/sfxgen/sfx_parser.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace sfxgen {

SfxError::SfxError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + message),
      FileName(file),
      LineNumber(line),
      Text(message) {}

namespace {

constexpr double MaxClipSeconds = 10.0;  // a typo should not make a huge file

// One source line with the checks that report against it. File is a reference, so the name must
// outlive the reader. Key and ArgCount need at least one token; with none, ArgCount would wrap to
// a huge number, which is why ParseSfx skips blank lines first.
struct LineReader {
  const std::string& File;
  int Line;
  std::vector<std::string> Tokens;  // Tokens[0] is the key

  [[noreturn]] void Fail(const std::string& message) const { throw SfxError(File, Line, message); }

  const std::string& Key() const { return Tokens[0]; }
  std::size_t ArgCount() const { return Tokens.size() - 1; }

  // Both bounds are inclusive. Call it before reading Tokens by index, as that access is not
  // checked.
  void ExpectArgs(std::size_t lo, std::size_t hi) const {
    const std::size_t n = ArgCount();
    if (n < lo || n > hi) {
      std::string want =
          lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi);
      Fail("'" + Key() + "' takes " + want + " value(s), got " + std::to_string(n));
    }
  }

  // The index counts the key as 0, so the first argument is 1. Both limits are allowed values.
  double Number(std::size_t i, double lo, double hi, const char* what) const {
    const std::string& tok = Tokens[i];
    double value = 0.0;
    const char* first = tok.data();
    const char* last = tok.data() + tok.size();
    // from_chars takes a minus sign but no plus, so "+3" is read from the 3 on.
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // Testing ptr rejects trailing text such as "3dB"; isfinite rejects "inf" and "nan", which
    // from_chars accepts.
    if (ec != std::errc() || ptr != last || !std::isfinite(value))
      Fail("'" + tok + "' is not a number (" + what + ")");
    if (value < lo || value > hi) {
      std::ostringstream msg;
      msg << what << " " << tok << " is out of range [" << lo << ", " << hi << "]";
      Fail(msg.str());
    }
    return value;
  }
};

// "A4", "c#5", "Eb3" -> Hz; nullopt when the token is not a note name.
std::optional<double> NoteFrequency(const std::string& tok) {
  if (tok.size() < 2 || tok.size() > 4) return std::nullopt;
  static constexpr int Offsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(tok[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = Offsets[letter - 'A'];
  std::size_t pos = 1;
  if (tok[pos] == '#') {
    ++semitone;
    ++pos;
  } else if (tok[pos] == 'b') {
    // Cb gives -1, which simply falls into the octave below: Cb4 is 60 - 1 = 59, the same as B3.
    --semitone;
    ++pos;
  }
  // Exactly one digit must be left, so octaves run from 0 to 9 and "A10" is no note. The length
  // test comes first and keeps tok[pos] inside the token.
  if (pos + 1 != tok.size() || !std::isdigit(static_cast<unsigned char>(tok[pos])))
    return std::nullopt;
  int octave = tok[pos] - '0';
  // A4 gives 12 * 5 + 9 = 69 and so 440 Hz; C4 gives 60, about 261.6 Hz.
  int midi = 12 * (octave + 1) + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Tries a note name first and a plain number second. Notes need no lower check, since the lowest,
// Cb0, is about 15.4 Hz and above the 1 Hz floor.
double FrequencyArg(const LineReader& r, std::size_t i, double hi) {
  if (auto hz = NoteFrequency(r.Tokens[i])) {
    if (*hz > hi) r.Fail("note " + r.Tokens[i] + " is too high");
    return *hz;
  }
  return r.Number(i, 1.0, hi, "frequency");
}

// value [-> value [time]]
template <typename ParseValue>
Ramp ParseRamp(const LineReader& r, ParseValue value) {
  // The arrow counts as an argument: "800 -> 200 0.1" has four, with values at 1 and 3 and the
  // time at 4. Two arguments can never be a valid ramp.
  const std::size_t n = r.ArgCount();
  if (n != 1 && n != 3 && n != 4)
    r.Fail("'" + r.Key() + "' takes a value or 'start -> end [time]'");
  Ramp ramp;
  ramp.Start = value(1);
  // A single value makes a constant ramp.
  ramp.End = ramp.Start;
  if (n >= 3) {
    if (r.Tokens[2] != "->") r.Fail("expected '->' after the first value of '" + r.Key() + "'");
    ramp.End = value(3);
  }
  // The minimum keeps a written time apart from 0, which stands for the whole voice.
  if (n == 4) ramp.Time = r.Number(4, 0.0001, MaxClipSeconds, "ramp time");
  return ramp;
}

std::vector<std::string> Tokenise(std::string line) {
  if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
  // "800->200" reads like "800 -> 200".
  for (std::size_t pos = line.find("->"); pos != std::string::npos;
       pos = line.find("->", pos + 3)) {
    // The replacement puts the arrow one place further on, so the search resumes at pos + 3; an
    // earlier start would find the same arrow forever.
    line.replace(pos, 2, " -> ");
  }
  std::istringstream in(line);
  std::vector<std::string> tokens;
  for (std::string tok; in >> tok;) tokens.push_back(tok);
  return tokens;
}

Waveform ParseWave(const LineReader& r) {
  r.ExpectArgs(1, 1);
  const std::string& w = r.Tokens[1];
  if (w == "square") return Waveform::Square;
  if (w == "triangle") return Waveform::Triangle;
  if (w == "saw") return Waveform::Saw;
  if (w == "sine") return Waveform::Sine;
  if (w == "noise") return Waveform::Noise;
  // Fail never returns, so no return value is needed here.
  r.Fail("unknown waveform '" + w + "' (square, triangle, saw, sine, noise)");
}

// Changes v in place and keeps the defaults of keys that are not given. v.Wave must be set
// beforehand, because the frequency limit and the 'duty' and 'partials' checks depend on it.
void ParseVoiceKey(const LineReader& r, Voice& v) {
  const std::string& key = r.Key();
  const double maxHz = v.Wave == Waveform::Noise ? SampleRate : 20000.0;
  if (key == "freq") {
    v.Freq = ParseRamp(r, [&](std::size_t i) { return FrequencyArg(r, i, maxHz); });
  } else if (key == "slide") {
    r.ExpectArgs(1, 1);
    if (r.Tokens[1] == "exp")
      v.Slide = SlideCurve::Exp;
    else if (r.Tokens[1] == "lin")
      v.Slide = SlideCurve::Lin;
    else
      r.Fail("slide is 'exp' or 'lin', not '" + r.Tokens[1] + "'");
  } else if (key == "duty") {
    if (v.Wave != Waveform::Square) r.Fail("'duty' applies to square voices only");
    v.Duty = ParseRamp(r, [&](std::size_t i) { return r.Number(i, 0.01, 0.99, "duty"); });
  } else if (key == "vol") {
    r.ExpectArgs(1, 1);
    v.Volume = r.Number(1, 0.0, 1.0, "volume");
  } else if (key == "delay") {
    r.ExpectArgs(1, 1);
    v.Delay = r.Number(1, 0.0, MaxClipSeconds, "delay");
  } else if (key == "env") {
    // The third value is a level from 0 to 1, between three times in seconds. The time spent at
    // that level has its own key, 'hold'.
    r.ExpectArgs(4, 4);
    // A minimum attack and release keep voice edges free of clicks.
    v.Attack = r.Number(1, 0.0005, MaxClipSeconds, "attack");
    v.Decay = r.Number(2, 0.0, MaxClipSeconds, "decay");
    v.Sustain = r.Number(3, 0.0, 1.0, "sustain");
    v.Release = r.Number(4, 0.001, MaxClipSeconds, "release");
  } else if (key == "hold") {
    r.ExpectArgs(1, 1);
    v.Hold = r.Number(1, 0.0, MaxClipSeconds, "hold");
  } else if (key == "curve") {
    r.ExpectArgs(1, 1);
    v.Curve = r.Number(1, 0.5, 8.0, "curve");
  } else if (key == "vibrato") {
    r.ExpectArgs(2, 3);
    v.VibratoRate = r.Number(1, 0.0, 100.0, "vibrato rate");
    v.VibratoDepth = r.Number(2, 0.0, 12.0, "vibrato depth");
    if (r.ArgCount() == 3) v.VibratoDelay = r.Number(3, 0.0, MaxClipSeconds, "vibrato delay");
  } else if (key == "tremolo") {
    r.ExpectArgs(2, 2);
    v.TremoloRate = r.Number(1, 0.0, 100.0, "tremolo rate");
    v.TremoloDepth = r.Number(2, 0.0, 1.0, "tremolo depth");
  } else if (key == "arp") {
    // This count lets "arp 0.05 loop" through; the second check below catches it once the flag is
    // taken off.
    if (r.ArgCount() < 2) r.Fail("'arp' takes a step time and at least one note");
    v.ArpStep = r.Number(1, 0.001, MaxClipSeconds, "arp step");
    std::size_t last = r.ArgCount();
    // For "arp 0.05 0 4 7 loop" last goes from 5 to 4, and the notes are tokens 2 to 4: 0, 4 and
    // 7.
    v.ArpLoop = r.Tokens[last] == "loop";
    if (v.ArpLoop) --last;
    if (last < 2) r.Fail("'arp' takes a step time and at least one note");
    v.ArpNotes.clear();
    for (std::size_t i = 2; i <= last; ++i)
      v.ArpNotes.push_back(r.Number(i, -48.0, 48.0, "arp note"));
  } else if (key == "partials") {
    if (v.Wave == Waveform::Noise) r.Fail("'partials' do not apply to noise");
    if (r.ArgCount() < 2 || r.ArgCount() % 2 != 0) r.Fail("'partials' takes ratio/amplitude pairs");
    v.Partials.clear();
    // i stands on each ratio and i + 1 on its amplitude; with four arguments i is 1 and then 3.
    // The even count checked above keeps i + 1 in range.
    for (std::size_t i = 1; i < r.ArgCount(); i += 2) {
      v.Partials.push_back({r.Number(i, 0.01, 32.0, "partial ratio"),
                            r.Number(i + 1, 0.0, 1.0, "partial amplitude")});
    }
  } else if (key == "lowpass" || key == "highpass" || key == "bandpass") {
    // Mode and cutoff are set together, so a voice has one filter, the last one given.
    v.Filter = key == "lowpass"    ? FilterMode::LowPass
               : key == "highpass" ? FilterMode::HighPass
                                   : FilterMode::BandPass;
    v.Cutoff = ParseRamp(r, [&](std::size_t i) { return r.Number(i, 20.0, 20000.0, "cutoff"); });
  } else if (key == "q") {
    r.ExpectArgs(1, 1);
    v.Q = r.Number(1, 0.3, 20.0, "q");
  } else {
    r.Fail("unknown key '" + key + "'");
  }
}

// Each time is limited to 10 s alone, but their sum is not: a delay of 6 and a hold of 5 pass one
// by one and fail here. It needs the finished voice, as later keys can still lengthen it.
void CheckVoice(const std::string& file, const Voice& v) {
  if (v.End() > MaxClipSeconds) throw SfxError(file, v.Line, "voice ends after the 10 s limit");
}

}  // namespace

Clip ParseSfx(std::string_view text, const std::string& fileName) {
  Clip clip;
  // "sounds/tap.sfx" gives the name "tap"; the path is not opened here.
  clip.Name = std::filesystem::path(fileName).stem().string();
  // Clip keys are remembered for the whole source, voice keys only until the next 'voice' line.
  std::set<std::string> seenClipKeys;
  std::set<std::string> seenVoiceKeys;
  bool sawAnyLine = false;

  std::istringstream in{std::string(text)};
  std::string raw;
  for (int line = 1; std::getline(in, raw); ++line) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    LineReader r{fileName, line, Tokenise(raw)};
    if (r.Tokens.empty()) continue;
    sawAnyLine = true;
    const std::string& key = r.Key();

    if (key == "voice") {
      // A new 'voice' line ends the previous voice, so its length is now final.
      if (!clip.Voices.empty()) CheckVoice(fileName, clip.Voices.back());
      Voice v;
      v.Line = line;
      v.Wave = ParseWave(r);
      clip.Voices.push_back(v);
      seenVoiceKeys.clear();
      continue;
    }
    if (key == "role") {
      if (!clip.Voices.empty()) r.Fail("clip setting 'role' must come before the first voice");
      if (!seenClipKeys.insert(key).second) r.Fail("'role' is given twice");
      // The branch for 'peak' has the same test, so the pair fails in either order.
      if (seenClipKeys.count("peak")) r.Fail("a clip is mixed by its role or by 'peak', not both");
      r.ExpectArgs(1, 1);
      const std::string& role = r.Tokens[1];
      if (role == "click")
        clip.MixRole = Role::Click;
      else if (role == "voice")
        clip.MixRole = Role::Voice;
      else if (role == "effect")
        clip.MixRole = Role::Effect;
      else if (role == "jingle")
        clip.MixRole = Role::Jingle;
      else
        r.Fail("role '" + role + "' is not click, voice, effect or jingle");
      continue;
    }
    if (key == "seed" || key == "peak" || key == "fade") {
      if (key == "peak" && seenClipKeys.count("role"))
        r.Fail("a clip is mixed by its role or by 'peak', not both");
      if (!clip.Voices.empty())
        r.Fail("clip setting '" + key + "' must come before the first voice");
      if (!seenClipKeys.insert(key).second) r.Fail("'" + key + "' is given twice");
      r.ExpectArgs(1, 1);
      if (key == "seed") {
        // The upper limit is the largest 32-bit unsigned value. A double holds it exactly, so the
        // cast below loses nothing.
        const double seed = r.Number(1, 0.0, 4294967295.0, "seed");
        if (seed != std::floor(seed)) r.Fail("seed must be a whole number");
        clip.Seed = static_cast<std::uint32_t>(seed);
      } else if (key == "peak") {
        // "none" empties the optional and asks for the raw mix, while 0 still normalises, to a
        // peak of 0 dBFS.
        if (r.Tokens[1] == "none")
          clip.PeakDb.reset();
        else
          clip.PeakDb = r.Number(1, -40.0, 0.0, "peak dBFS");
      } else {
        clip.FadeMs = r.Number(1, 0.0, 50.0, "fade ms");
      }
      continue;
    }
    // Must come before Voices.back() below, which is undefined on an empty list.
    if (clip.Voices.empty()) r.Fail("'" + key + "' before the first 'voice' line");
    // A repeated key in one voice is almost always a copy-paste slip.
    if (!seenVoiceKeys.insert(key).second) r.Fail("'" + key + "' is given twice in this voice");
    ParseVoiceKey(r, clip.Voices.back());
  }

  if (clip.Voices.empty()) {
    throw SfxError(fileName, sawAnyLine ? 1 : 0,
                   "no voices (a source needs at least one 'voice' line)");
  }
  // No further 'voice' line follows the last voice to trigger its check.
  CheckVoice(fileName, clip.Voices.back());
  return clip;
}

Clip ParseSfxFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SfxError(path, 0, "cannot open the file");
  std::ostringstream text;
  // An empty file sets the fail bit on text but leaves its string empty, so ParseSfx reports that
  // there are no voices.
  text << in.rdbuf();
  return ParseSfx(text.str(), path);
}

}  // namespace sfxgen
