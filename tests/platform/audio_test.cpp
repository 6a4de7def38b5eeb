// Audio: the request history (headless), missing clips, and overlapping
// one-shots on the dummy audio device.
#include "platform/audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/resources.h"

namespace fs = std::filesystem;

namespace {

// A second of a quiet tone as 16-bit mono PCM.
void WriteWav(const fs::path& file) {
  // As many samples as the rate gives exactly one second. The helpers below write integers as they
  // lie in memory, so the header comes out right only on a little-endian machine, which is what
  // WAV expects.
  const uint32_t rate = 22050, samples = rate;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out the 8 bytes up to and including itself: 4 for WAVE, 24 for the fmt
  // chunk and 8 for the data header make 36, plus 44100 bytes of samples, so 44136.
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  // A sawtooth from -1000 to 960 that repeats every 50 samples, 441 times in the second.
  for (uint32_t i = 0; i < samples; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>((i % 50) * 40 - 1000)));
}

class AudioTest : public ::testing::Test {
 protected:
  fs::path root;
  Log log;
  Resources res;
  Audio audio;
  void SetUp() override {
    // Process id and test name keep tests that run at the same time out of each other's folders.
    root = fs::temp_directory_path() /
           ("burger-audio-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "sound");
    WriteWav(root / "sound" / "TapButton.wav");
    WriteWav(root / "sound" / "Heart.wav");
    log.SetEcho(false);
    res.SetRoot(root);
    res.SetLog(&log);
    audio.SetResources(&res);
    audio.SetLog(&log);
  }
  void TearDown() override {
    // Closed before the clips are deleted, so the device is not open while its files go away.
    audio.CloseDevice();
    fs::remove_all(root);
  }
};

TEST_F(AudioTest, HeadlessRecordsEveryRequestAndLogsAMissingClipOnce) {
  ASSERT_FALSE(audio.HasDevice());
  audio.SetFrame(12);
  audio.PlayOneShot("TapButton");
  audio.PlayOneShot("TapButton", 0.5f);
  audio.SetFrame(13);
  audio.PlayOneShot("NoSuchClip");
  audio.PlayOneShot("NoSuchClip");
  ASSERT_EQ(audio.History().size(), 4u);
  EXPECT_EQ(audio.History()[0].clip, "TapButton");
  EXPECT_EQ(audio.History()[0].frame, 12u);
  EXPECT_EQ(audio.History()[1].volume, 0.5f);
  // Index 3 is the second request for the missing clip: failed requests enter the history too,
  // while the log holds one line for both.
  EXPECT_EQ(audio.History()[3].frame, 13u);
  EXPECT_EQ(log.Count("sound clip missing: sound/NoSuchClip.wav"), 1u);
  EXPECT_EQ(log.Lines().size(), 1u);  // the clip that exists says nothing
  EXPECT_EQ(audio.SoundingCount(), 0);
}

// The name is put between "sound/" and ".wav" and the resources refuse the resulting path; the
// request is still recorded.
TEST_F(AudioTest, AClipNameCannotReachOutsideTheSoundFolder) {
  audio.PlayOneShot("../../etc/passwd");
  EXPECT_EQ(audio.History().size(), 1u);
  EXPECT_TRUE(log.Contains("resource path refused: sound/../../etc/passwd.wav"));
}

TEST_F(AudioTest, OneShotsOverlapOnTheDevice) {
  // The last argument 0 keeps a driver already set in the environment. This has to come before
  // OpenDevice, which picks the driver.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!audio.OpenDevice()) GTEST_SKIP() << "no audio driver, not even the dummy one";
  audio.PlayOneShot("TapButton");
  audio.PlayOneShot("TapButton");
  audio.PlayOneShot("Heart");
  EXPECT_EQ(audio.SoundingCount(), 3);  // each a second long, none cut the others off
  audio.PlayOneShot("NoSuchClip");
  EXPECT_EQ(audio.SoundingCount(), 3);
  EXPECT_EQ(log.Count("sound clip missing: sound/NoSuchClip.wav"), 1u);
  // More requests than open channels still all sound.
  for (int i = 0; i < 20; ++i) audio.PlayOneShot("Heart");
  // The 3 from before plus 20 new ones; this holds only while the first clips are still within
  // their second. The history has one more, 24, for the missing clip.
  EXPECT_EQ(audio.SoundingCount(), 23);
  EXPECT_EQ(audio.History().size(), 24u);
}

}  // namespace
