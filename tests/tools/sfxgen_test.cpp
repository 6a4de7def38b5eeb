// The sound generator: source parsing, synthesis and the shipped sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/sfxgen/sfx_parser.h"
#include "tools/sfxgen/sfx_synth.h"
#include "tools/sfxgen/wav_writer.h"

using namespace sfxgen;

namespace {

// The file name matters: the clip takes its name "test" from it, and error messages begin with it.
Clip Parse(const std::string& text) { return ParseSfx(text, "test.sfx"); }

// Sign changes per second in [from, to) seconds: twice the pitch of a pure tone.
double CrossingRate(const std::vector<std::int16_t>& pcm, double from, double to) {
  const auto a = static_cast<std::size_t>(from * SampleRate);
  const auto b = static_cast<std::size_t>(to * SampleRate);
  // Zero counts as positive, so a sample exactly on the axis does not add a crossing of its own.
  // The window must lie inside the clip, because the indices are not checked against its length.
  int crossings = 0;
  for (std::size_t i = a + 1; i < b; ++i) {
    if ((pcm[i - 1] < 0) != (pcm[i] < 0)) ++crossings;
  }
  return crossings / (to - from);
}

int PeakOf(const std::vector<std::int16_t>& pcm) {
  int peak = 0;
  // The magnitude is taken as an int, since the 16-bit value -32768 has no positive counterpart of
  // its own type. An empty clip gives 0.
  for (std::int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

}  // namespace

// ---------------------------------------------------------------- parser

TEST(SfxParser, ReadsEveryKeyOfAVoice) {
  // The text also varies its layout: a Windows line end, trailing comments, indented keys, and
  // '->' both with and without spaces around it.
  const Clip clip = Parse(
      "# a comment line\r\n"
      "seed 9\n"
      "peak -6\n"
      "fade 5\n"
      "voice square   # trailing comment\n"
      "  freq A4 -> C5 0.1\n"
      "  slide lin\n"
      "  duty 0.5->0.125\n"
      "  vol 0.8\n"
      "  delay 0.25\n"
      "  env 0.01 0.02 0.5 0.03\n"
      "  hold 0.04\n"
      "  curve 3\n"
      "  vibrato 6 0.5 0.02\n"
      "  tremolo 10 0.3\n"
      "  arp 0.05 0 4 7 loop\n"
      "  lowpass 3000 -> 800\n"
      "  q 2\n"
      "voice sine\n"
      "  partials 1 1 2.76 0.4\n"
      "  freq 1000\n");
  EXPECT_EQ(clip.Name, "test");
  EXPECT_EQ(clip.Seed, 9u);
  ASSERT_TRUE(clip.PeakDb.has_value());
  EXPECT_DOUBLE_EQ(*clip.PeakDb, -6.0);
  EXPECT_DOUBLE_EQ(clip.FadeMs, 5.0);
  ASSERT_EQ(clip.Voices.size(), 2u);

  const Voice& v = clip.Voices[0];
  EXPECT_EQ(v.Line, 5);
  EXPECT_EQ(v.Wave, Waveform::Square);
  EXPECT_NEAR(v.Freq.Start, 440.0, 1e-9);
  // C5 lies three semitones above A4: 440 * 2^(3/12) = 523.2511 Hz.
  EXPECT_NEAR(v.Freq.End, 523.2511, 1e-3);
  EXPECT_DOUBLE_EQ(v.Freq.Time, 0.1);
  EXPECT_EQ(v.Slide, SlideCurve::Lin);
  EXPECT_DOUBLE_EQ(v.Duty.Start, 0.5);
  EXPECT_DOUBLE_EQ(v.Duty.End, 0.125);
  EXPECT_DOUBLE_EQ(v.Volume, 0.8);
  EXPECT_DOUBLE_EQ(v.Delay, 0.25);
  EXPECT_DOUBLE_EQ(v.Attack, 0.01);
  EXPECT_DOUBLE_EQ(v.Decay, 0.02);
  EXPECT_DOUBLE_EQ(v.Sustain, 0.5);
  EXPECT_DOUBLE_EQ(v.Release, 0.03);
  EXPECT_DOUBLE_EQ(v.Hold, 0.04);
  EXPECT_DOUBLE_EQ(v.Curve, 3.0);
  EXPECT_DOUBLE_EQ(v.VibratoRate, 6.0);
  EXPECT_DOUBLE_EQ(v.VibratoDepth, 0.5);
  EXPECT_DOUBLE_EQ(v.VibratoDelay, 0.02);
  EXPECT_DOUBLE_EQ(v.TremoloDepth, 0.3);
  // The first number after 'arp' is the step time, so only the semitone offsets end up in the
  // list, and the closing 'loop' becomes a flag.
  EXPECT_EQ(v.ArpNotes, (std::vector<double>{0, 4, 7}));
  EXPECT_TRUE(v.ArpLoop);
  EXPECT_EQ(v.Filter, FilterMode::LowPass);
  EXPECT_DOUBLE_EQ(v.Cutoff.End, 800.0);
  EXPECT_DOUBLE_EQ(v.Q, 2.0);

  const Voice& w = clip.Voices[1];
  EXPECT_EQ(w.Line, 19);
  // The four numbers are read as two pairs of ratio and amplitude.
  ASSERT_EQ(w.Partials.size(), 2u);
  EXPECT_DOUBLE_EQ(w.Partials[1].Ratio, 2.76);
  EXPECT_DOUBLE_EQ(w.Partials[1].Amp, 0.4);
  // 'peak none' leaves the setting empty, which the synthesiser tests use to get an unscaled mix.
  EXPECT_FALSE(Parse("peak none\nvoice sine\n").PeakDb.has_value());
}

struct BadSource {
  const char* Text;
  // 0 where the text has no key or voice line to point at.
  int Line;
  const char* Message;  // a part of the message
};

// Makes each bad source a test of its own, so one failure does not hide the rest.
class SfxParserErrors : public ::testing::TestWithParam<BadSource> {};

TEST_P(SfxParserErrors, NameTheLineAndTheFault) {
  const BadSource& bad = GetParam();
  try {
    Parse(bad.Text);
    // FAIL leaves the test at once. It sits inside the try block without being caught, as it does
    // not raise an SfxError.
    FAIL() << "accepted: " << bad.Text;
  } catch (const SfxError& e) {
    EXPECT_EQ(e.File(), "test.sfx");
    EXPECT_EQ(e.Line(), bad.Line) << e.what();
    EXPECT_NE(e.Message().find(bad.Message), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()), "test.sfx:" + std::to_string(bad.Line) + ": " + e.Message());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SfxParserErrors,
    ::testing::Values(BadSource{"", 0, "no voices"},
                      BadSource{"# only a comment\n\n", 0, "no voices"},
                      BadSource{"peak -3\n", 1, "no voices"},
                      BadSource{"freq 440\nvoice sine\n", 1, "before the first 'voice'"},
                      BadSource{"voice sine\npeak -3\n", 2, "must come before the first voice"},
                      BadSource{"seed 1\nseed 2\nvoice sine\n", 2, "given twice"},
                      BadSource{"seed 1.5\nvoice sine\n", 1, "whole number"},
                      BadSource{"voice organ\n", 1, "unknown waveform 'organ'"},
                      BadSource{"voice sine\n  frq 440\n", 2, "unknown key 'frq'"},
                      BadSource{"voice sine\n  freq abc\n", 2, "'abc' is not a number"},
                      BadSource{"voice sine\n  freq 440Hz\n", 2, "'440Hz' is not a number"},
                      BadSource{"voice sine\n  freq H4\n", 2, "not a number"},
                      BadSource{"voice sine\n  freq 30000\n", 2, "out of range"},
                      BadSource{"voice sine\n  freq 100 200 300\n", 2, "expected '->'"},
                      BadSource{"voice sine\n  freq 100 ->\n", 2, "'start -> end [time]'"},
                      BadSource{"voice sine\n  vol 1.5\n", 2, "volume 1.5 is out of range"},
                      BadSource{"voice sine\n  env 0.01 0.02 0.5\n", 2, "takes 4 value(s), got 3"},
                      BadSource{"voice sine\n  env 0 0.02 0.5 0.1\n", 2, "attack"},
                      BadSource{"voice sine\n  env 0.01 0.02 0.5 0\n", 2, "release"},
                      BadSource{"voice sine\n  vol 0.5\n\n  vol 0.4\n", 4,
                                "given twice in this voice"},
                      BadSource{"voice sine\n  duty 0.3\n", 2, "square voices only"},
                      BadSource{"voice noise\n  partials 1 1\n", 2, "do not apply to noise"},
                      BadSource{"voice sine\n  partials 1 1 2\n", 2, "ratio/amplitude pairs"},
                      BadSource{"voice sine\n  arp 0.05 loop\n", 2, "at least one note"},
                      BadSource{"voice sine\n  slide up\n", 2, "'exp' or 'lin'"},
                      BadSource{"voice sine\n  delay 6\n  hold 5\nvoice sine\n", 1, "10 s limit"},
                      BadSource{"voice sine\nvoice sine\n  delay 6\n  hold 5\n", 2, "10 s limit"}));

TEST(SfxParser, MissingFileNamesThePath) {
  try {
    ParseSfxFile("/nonexistent/dir/SEMissing.sfx");
    FAIL();
  } catch (const SfxError& e) {
    EXPECT_EQ(std::string(e.what()), "/nonexistent/dir/SEMissing.sfx:0: cannot open the file");
  }
}

// ----------------------------------------------------------------- synth

TEST(SfxSynth, LengthComesFromTheLongestEnvelope) {
  const Clip clip = Parse(
      "voice sine\n"
      "  delay 0.1\n"
      "  env 0.01 0.05 0.5 0.1\n"
      "  hold 0.2\n"
      "voice square\n"
      "  env 0.01 0.02 0 0.01\n");
  const auto pcm = RenderClip(clip);
  // The sine decides the length: delay 0.1 + attack 0.01 + decay 0.05 + hold 0.2 + release 0.1 =
  // 0.46 s, or 20286 samples at 44100 Hz. The square is over after 0.04 s.
  ASSERT_EQ(pcm.size(), static_cast<std::size_t>(std::lround(0.46 * SampleRate)));

  // Between the short square's end and the sine's delay the clip is silent.
  const auto quietFrom = static_cast<std::size_t>(0.045 * SampleRate);
  const auto quietTo = static_cast<std::size_t>(0.1 * SampleRate);
  // The gap must be exactly zero, so filtering may leave no tail behind the square.
  EXPECT_TRUE(std::all_of(pcm.begin() + quietFrom, pcm.begin() + quietTo,
                          [](std::int16_t s) { return s == 0; }));
  EXPECT_GT(PeakOf(std::vector<std::int16_t>(pcm.begin() + quietTo, pcm.end())), 20000);
}

TEST(SfxSynth, NormalisesToThePeakSetting) {
  for (double db : {-3.0, -10.0}) {
    // The resonant filter changes the height of the wave, so the target is met only if the scaling
    // comes after it. For -3 dB the expected peak is 23197, for -10 dB it is 10362.
    Clip clip = Parse("voice saw\n  freq 220\n  hold 0.1\n  lowpass 2000\n  q 4\n");
    clip.PeakDb = db;
    const int expected = static_cast<int>(std::lround(32767.0 * std::pow(10.0, db / 20.0)));
    EXPECT_NEAR(PeakOf(RenderClip(clip)), expected, 1) << db;
  }
}

TEST(SfxSynth, RawMixClampsAtFullScaleInsteadOfWrapping) {
  // Without peak scaling and fade, a PCM sample depends directly on the mix value at the same
  // index, which the loop below compares.
  std::string text = "peak none\nfade 0\n";
  // A high square, so the DC blocker hardly bends its flat parts.
  for (int i = 0; i < 6; ++i) text += "voice square\n  freq 1000\n  hold 0.05\n";
  const Clip clip = Parse(text);
  const auto mix = MixVoices(clip);
  const auto pcm = RenderClip(clip);
  ASSERT_GT(*std::max_element(mix.begin(), mix.end()), 2.0);  // far beyond full scale
  EXPECT_EQ(*std::max_element(pcm.begin(), pcm.end()), 32767);
  // Clamping is symmetric, so -32768 does not occur even though 16 bits could hold it.
  EXPECT_GE(*std::min_element(pcm.begin(), pcm.end()), -32767);
  for (std::size_t i = 0; i < mix.size(); ++i) {
    // Looks only at samples at least twice past full scale, well away from the edge. A conversion
    // that wrapped would give some other value there, possibly of the opposite sign.
    if (mix[i] > 2.0) {
      ASSERT_EQ(pcm[i], 32767) << i;
    } else if (mix[i] < -2.0) {
      ASSERT_EQ(pcm[i], -32767) << i;
    }
  }
}

TEST(SfxSynth, NoiseIsSeededAndRepeatable) {
  const std::string voice = "voice noise\n  freq 44100\n  hold 0.1\n";
  const auto a = RenderClip(Parse("seed 5\n" + voice));
  const auto b = RenderClip(Parse("seed 5\n" + voice));
  const auto c = RenderClip(Parse("seed 6\n" + voice));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Rules out that a and b are equal merely because both are silent.
  EXPECT_GT(PeakOf(a), 20000);
}

TEST(SfxSynth, PitchFollowsFreqSlideAndArp) {
  // A pure sine crosses zero twice per cycle.
  const auto steady = RenderClip(Parse("voice sine\n  freq 441\n  hold 1\n"));
  // 441 Hz crosses zero 882 times a second. The window leaves out the first and last part of the
  // clip, where the envelope starts and ends.
  EXPECT_NEAR(CrossingRate(steady, 0.1, 0.9), 882.0, 4.0);

  // With a step of 0.5 s the second note starts halfway through; 12 semitones up doubles 440 Hz to
  // 880 Hz. Both windows stay 0.05 s clear of the change.
  const auto arp = RenderClip(Parse("voice sine\n  freq A4\n  arp 0.5 0 12\n  hold 1\n"));
  EXPECT_NEAR(CrossingRate(arp, 0.05, 0.45), 880.0, 6.0);
  EXPECT_NEAR(CrossingRate(arp, 0.55, 0.95), 1760.0, 6.0);

  const auto slide = RenderClip(Parse("voice sine\n  freq 200 -> 800 0.5\n  hold 1\n"));
  // A straight-line slide would average 260 Hz over this first tenth of a second, which is 520
  // crossings. Without a 'slide' key the pitch must rise more slowly than that at first, as an
  // exponential slide does.
  EXPECT_LT(CrossingRate(slide, 0.0, 0.1), 520.0);
  EXPECT_NEAR(CrossingRate(slide, 0.6, 0.9), 1600.0, 8.0);  // held at the end value
}

TEST(SfxSynth, FiltersShapeTheTone) {
  // The same seed gives the three clips the same noise, so the filter is the only difference. The
  // crossing rate stands in for brightness, and the appended keys belong to the voice because it
  // is the last one in the text.
  const std::string noise = "seed 3\nvoice noise\n  freq 44100\n  hold 0.3\n";
  const double open = CrossingRate(RenderClip(Parse(noise)), 0.05, 0.25);
  const double low = CrossingRate(RenderClip(Parse(noise + "  lowpass 500\n")), 0.05, 0.25);
  const double high = CrossingRate(RenderClip(Parse(noise + "  highpass 8000\n")), 0.05, 0.25);
  EXPECT_LT(low, open / 5.0);
  EXPECT_GT(high, open);
}

TEST(SfxSynth, EdgesStartAndEndAtRest) {
  // Loud mid-cycle edges: an instant square at full sustain and noise.
  const Clip clip = Parse(
      "voice square\n  freq 300\n  env 0.0005 0 1 0.001\n  hold 0.2\n"
      "voice noise\n  env 0.0005 0 1 0.001\n  hold 0.2\n");
  const auto pcm = RenderClip(clip);
  // 20 samples are about 0.45 ms, while 3 ms are 132 samples. This early in the fade a full-height
  // square must still be below 4000, and the loop checks the same distance from both ends.
  const std::size_t edge = 20;  // well inside the 3 ms fade
  for (std::size_t i = 0; i < edge; ++i) {
    EXPECT_LT(std::abs(pcm[i]), 4000) << i;
    EXPECT_LT(std::abs(pcm[pcm.size() - 1 - i]), 4000) << i;
  }
  EXPECT_EQ(pcm.front(), 0);
  EXPECT_EQ(pcm.back(), 0);
}

TEST(SfxWav, HeaderDescribes16BitMono) {
  const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32767};
  const auto bytes = EncodeWav(samples, SampleRate);
  // A 44-byte header and five samples of two bytes.
  ASSERT_EQ(bytes.size(), 44u + 10u);
  // WAV numbers are little-endian, lowest byte first.
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                      bytes[at + 3] << 24);
  };
  auto u16 = [&](std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
  };
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  // The RIFF size leaves out the 8 bytes of its own tag and size field: 54 - 8 = 46.
  EXPECT_EQ(u32(4), 46u);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u16(20), 1);  // PCM
  EXPECT_EQ(u16(22), 1);  // mono
  EXPECT_EQ(u32(24), 44100u);
  // Bytes per second: 44100 samples of 2 bytes.
  EXPECT_EQ(u32(28), 88200u);
  EXPECT_EQ(u16(34), 16);
  EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
  EXPECT_EQ(u32(40), 10u);
  EXPECT_EQ(u16(44 + 2 * 2), 0xFFFF);  // -1
  EXPECT_EQ(u16(44 + 3 * 2), 0x7FFF);
}

// ------------------------------------------------------ the game's clips

TEST(SfxAssets, EveryClipFieldHasAGoodSource) {
  struct Expect {
    // Must equal the stem of a .sfx file; adding or removing a sound means changing this table as
    // well.
    const char* Field;
    double MinSeconds;
    double MaxSeconds;
  };
  // Voice blips repeat every few typed characters, coins many times a
  // second; the ending jingles run about two seconds.
  const std::vector<Expect> clips{{"SEGGet", 0.3, 1.2},
                                  {"SEDoorOpen", 0.3, 1.2},
                                  {"SEKill", 0.15, 0.5},
                                  {"SETapButton", 0.02, 0.08},
                                  {"SETapButtonDai", 0.06, 0.25},
                                  {"SETapButtonHigh1", 0.03, 0.15},
                                  {"SETapButtonHigh2", 0.03, 0.15},
                                  {"SECustomerSelect", 0.05, 0.25},
                                  {"SEGGetOne", 0.02, 0.09},
                                  {"SELvUp", 0.6, 1.6},
                                  {"SEHeart", 0.2, 0.8},
                                  {"SEBurger", 0.2, 0.8},
                                  {"SEBans", 0.05, 0.3},
                                  {"SEBansSteam", 0.3, 1.0},
                                  {"SEVoiceMan", 0.05, 0.09},
                                  {"SEVoiceMan2", 0.05, 0.09},
                                  {"SEVoiceWoman", 0.05, 0.09},
                                  {"SEVoiceOld", 0.05, 0.09},
                                  {"SEMahou", 0.3, 1.5},
                                  {"SEMahouHoly", 0.6, 1.6},
                                  {"SEGoodEnd", 1.7, 2.4},
                                  {"SEBadEnd", 1.7, 2.4},
                                  {"SEWaku", 0.03, 0.12},
                                  {"SENoVoice", 0.03, 0.09},
                                  {"SEKachi", 0.04, 0.15}};

  // Reads the source tree through a path fixed at build time, so the tree must still be there when
  // the test runs.
  const std::filesystem::path dir = std::filesystem::path(BURGER_SOURCE_DIR) / "assets" / "sound";
  std::set<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".sfx") present.insert(entry.path().stem().string());
  }
  std::set<std::string> wanted;
  for (const Expect& e : clips) wanted.insert(e.Field);
  EXPECT_EQ(present, wanted);  // a misspelt file would leave a field without its clip

  // The extra 0.1 dB above the ceiling leaves room for rounding.
  const int peakLimit = static_cast<int>(32767.0 * std::pow(10.0, (CeilingDb + 0.1) / 20.0));
  for (const Expect& e : clips) {
    SCOPED_TRACE(e.Field);
    // A source that does not parse throws, and the message then gives its file and line.
    const Clip clip = ParseSfxFile((dir / (std::string(e.Field) + ".sfx")).string());
    const auto pcm = RenderClip(clip);
    const double seconds = static_cast<double>(pcm.size()) / SampleRate;
    EXPECT_GE(seconds, e.MinSeconds);
    EXPECT_LE(seconds, e.MaxSeconds);
    const int peak = PeakOf(pcm);
    EXPECT_LE(peak, peakLimit);
    // A thirtieth of the limit is about 30 dB below it.
    EXPECT_GT(peak, peakLimit / 30);  // not silent
    EXPECT_EQ(pcm.front(), 0);
    EXPECT_EQ(pcm.back(), 0);
  }
}

// The clips mixed by what they are for, measured as loudness (the loudest
// 100 ms, RMS), not by peak: every tap click and voice blip sits under every
// serving and kill effect, and those under every jingle, with room between.
TEST(SfxAssets, ClipsAreMixedByRoleLoudness) {
  const std::filesystem::path dir = std::filesystem::path(BURGER_SOURCE_DIR) / "assets" / "sound";
  std::map<Role, std::vector<std::pair<std::string, double>>> byRole;
  std::map<std::string, double> loud;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".sfx") continue;
    const Clip clip = ParseSfxFile(entry.path().string());
    const std::string name = entry.path().stem().string();
    // Must come before the role is read below, since an empty optional has none. It also means
    // that no shipped clip may set 'peak' itself, because the parser refuses both together.
    ASSERT_TRUE(clip.MixRole.has_value()) << name << " has no role";
    std::vector<double> samples;
    // Scaled to the range -1 to 1, so the loudness comes out relative to full scale.
    for (std::int16_t v : RenderClip(clip)) samples.push_back(v / 32768.0);
    const double l = LoudnessDb(samples);
    byRole[*clip.MixRole].push_back({name, l});
    loud[name] = l;
  }
  auto range = [&](std::initializer_list<Role> roles) {
    // Starts inverted, so the first clip replaces both ends. A role without clips adds nothing to
    // the range.
    std::pair<double, double> r{1e9, -1e9};
    for (Role role : roles)
      for (auto& [name, l] : byRole[role]) r = {std::min(r.first, l), std::max(r.second, l)};
    return r;
  };
  const auto quiet = range({Role::Click, Role::Voice});
  const auto middle = range({Role::Effect});
  const auto loudest = range({Role::Jingle});
  // Lists every clip with its loudness in each failure message, to show which one to adjust.
  std::string table;
  for (auto& [name, l] : loud) table += name + " " + std::to_string(l) + "\n";
  // Compares the loudest click or voice with the quietest effect, so a single clip out of line is
  // enough to fail. The gap must be at least 3 dB.
  EXPECT_LE(quiet.second + 3, middle.first) << table;
  EXPECT_LE(middle.second + 3, loudest.first) << table;
  // The example a player hears at once: the tap against the ending jingle.
  EXPECT_GE(loud["SEGoodEnd"] - loud["SETapButton"], 9) << table;
  EXPECT_LE(middle.second - middle.first, 6) << "effects vary too much\n" << table;
}

TEST(SfxSynth, ARoleSetsTheLoudnessUnderTheCeiling) {
  struct Case {
    const char* label;
    const char* source;
    double loudness;  // expected, dBFS; NAN: held at the ceiling instead
  };
  const Case cases[] = {
      {"a long tone reaches its role's loudness",
       "role effect\nvoice sine\nfreq 440\nenv 0.01 0 1 0.01\nhold 0.5\n",
       RoleLoudnessDb(Role::Effect)},
      {"a jingle is louder", "role jingle\nvoice sine\nfreq 440\nenv 0.01 0 1 0.01\nhold 0.5\n",
       RoleLoudnessDb(Role::Jingle)},
      {"a 2 ms spike stops at the ceiling",
       "role jingle\nvoice square\nfreq 440\nenv 0.001 0 1 0.001\n", NAN},
  };
  for (const Case& c : cases) {
    // Names the case in the output, as all of them share the checks below.
    SCOPED_TRACE(c.label);
    const Clip clip = ParseSfx(c.source, "test.sfx");
    const auto pcm = RenderClip(clip);
    std::vector<double> samples;
    for (std::int16_t v : pcm) samples.push_back(v / 32768.0);
    const double peakDb = 20 * std::log10(PeakOf(pcm) / 32768.0);
    EXPECT_LE(peakDb, CeilingDb + 0.05);
    // NAN is not equal to itself, so it can only be recognised with isnan. For the 2 ms spike the
    // gain has to stop at the ceiling: the peak touches it while the loudness stays under the
    // jingle's target.
    if (std::isnan(c.loudness)) {
      EXPECT_NEAR(peakDb, CeilingDb, 0.1);
      EXPECT_LT(LoudnessDb(samples), RoleLoudnessDb(Role::Jingle));
    } else {
      EXPECT_NEAR(LoudnessDb(samples), c.loudness, 0.2);
    }
  }
  // Role and peak both fix the gain, so a source may give only one of them.
  EXPECT_THROW(ParseSfx("role effect\npeak -3\nvoice sine\n", "both.sfx"), std::exception);
  EXPECT_THROW(ParseSfx("role loud\nvoice sine\n", "bad.sfx"), std::exception);
}
