/*
 * Writes a run down as a script while it is played. An event first writes the frames run since the
 * last one, by the game's clock, then its own line; written_ holds how far the script has come.
 * Nothing is written before Open succeeds or after Close. Close, which the destructor calls, still
 * reads the clock, so the game must outlive an open recorder.
 */
#include "app/input_recorder.h"

#include <charconv>
#include <cstdio>
#include <istream>

#include "platform/game.h"

namespace {

constexpr const char* kSeedPrefix = "# seed ";
constexpr int kHeadLines = 8;  // the seed is looked for this far down

std::string Point(Vec2 at) {
  // Nine digits give back the very float on reading.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g %.9g", static_cast<double>(at.x), static_cast<double>(at.y));
  return buf;
}

}  // namespace

bool InputRecorder::Open(const std::filesystem::path& file, Game& game,
                         const std::string& storeNote, std::string* error) {
  out_.open(file, std::ios::trunc);
  if (!out_) {
    *error = "cannot write the recording " + file.string();
    return false;
  }
  game_ = &game;
  written_ = game.Svc().clock.Frame;
  out_ << "# burger-stall: a recorded run; replay: burger-stall --headless --script "
       << file.filename().string() << " (on the store named below)\n"
       << kSeedPrefix << game.Options().seed << "\n"
       << "# " << storeNote << "\n";
  if (written_ > 0) out_ << "frames " << written_ << "\n";
  out_.flush();
  return true;
}

// With the clock at 120 and 90 frames written, this writes "frames 30" and then the event; a
// second event at 120 gets no frames line.
void InputRecorder::Event(const char* what, Vec2 at) {
  if (!game_) return;
  // Given now, the event comes in with the next frame: run the frames up to now.
  const uint64_t now = game_->Svc().clock.Frame;
  if (now > written_) out_ << "frames " << (now - written_) << "\n";
  written_ = now;
  out_ << what << " " << Point(at) << "\n";
}

void InputRecorder::Press(Vec2 at) {
  Event("press", at);
  if (game_) game_->Press(at);
}

void InputRecorder::Release(Vec2 at) {
  Event("release", at);
  if (game_) game_->Release(at);
}

void InputRecorder::NoteTap(Vec2 at) {
  Event("press", at);
  Event("release", at);
}

void InputRecorder::Close() {
  if (!game_) return;
  const uint64_t now = game_->Svc().clock.Frame;
  if (now > written_) out_ << "frames " << (now - written_) << "\n";
  out_ << "state\n";
  out_.flush();
  // Makes a later Close, such as the destructor's, do nothing.
  game_ = nullptr;
  out_.close();
}

std::optional<uint64_t> RecordedSeed(std::istream& script) {
  std::string line;
  for (int n = 0; n < kHeadLines && std::getline(script, line); ++n) {
    // The first line with the prefix decides: "# seed 42" gives 42, "# seed 42x" gives none
    // without looking further.
    if (line.rfind(kSeedPrefix, 0) != 0) continue;
    const std::string v = line.substr(std::string(kSeedPrefix).size());
    uint64_t seed = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
    if (ec == std::errc() && p == v.data() + v.size()) return seed;
    return std::nullopt;
  }
  return std::nullopt;
}
