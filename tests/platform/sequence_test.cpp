// Timed sequences on a clock stepped by hand: the first step runs at once, a
// timed wait ends at the first frame at or after its end (one frame at least),
// sequences run side by side, stop by name, and end with their owner.
#include "platform/sequence.h"

#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace testscene {
namespace {

// Counts destructions: a live one inside a coroutine frame proves the frame is gone.
struct Counted {
  int* destroyed;
  explicit Counted(int* d) : destroyed(d) {}
  Counted(const Counted&) = delete;
  ~Counted() { ++*destroyed; }
};

Co Steps(std::vector<std::string>* out, std::string tag, float wait, int* destroyed) {
  Counted guard(destroyed);
  out->push_back(tag + " begin");
  co_await Wait(wait);
  out->push_back(tag + " waited");
  co_await NextFrame();
  out->push_back(tag + " end");
}

Co WaitThenMark(float seconds, uint64_t* resumedAt, const Sequences* seq) {
  co_await Wait(seconds);
  *resumedAt = seq->Frame();
}

// Steps a sequence scheduler frame by frame at a fixed dt, as the frame loop does.
struct HandClock {
  Sequences& seq;
  float dt;
  double now = 0;
  uint64_t frame = 0;
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      now += dt;
      ++frame;
      seq.Tick(now, frame);
    }
  }
};

TEST(Sequence, FirstStepRunsAtOnce) {
  Sequences seq;
  std::vector<std::string> out;
  int destroyed = 0;
  SeqId id = seq.Start(Steps(&out, "s", 0.5f, &destroyed));
  EXPECT_EQ(out, (std::vector<std::string>{"s begin"}));
  EXPECT_TRUE(seq.IsRunning(id));
}

TEST(Sequence, TimedWaitEndsAtTheFirstFrameAtOrAfterItsEnd) {
  struct Case {
    float wait, dt;
    uint64_t frame;  // the frame the wait ends in
  };
  const Case cases[] = {
      {0.25f, 0.1f, 3},      // 0.3 is the first frame past 0.25
      {0.3f, 0.1f, 3},       // exactly on a frame (float steps land a hair short)
      {0.5f, 1 / 60.f, 30},  // 30 frames at 60 fps
      {1.0f, 1 / 60.f, 60}, {0.001f, 0.1f, 1},  // shorter than a frame: one frame
      {0.0f, 0.1f, 1},                          // zero: still the next frame, never the same one
  };
  for (const Case& c : cases) {
    Sequences seq;
    HandClock clock{seq, c.dt};
    uint64_t resumedAt = 0;
    seq.Start(WaitThenMark(c.wait, &resumedAt, &seq));
    for (int i = 0; i < 200 && resumedAt == 0; ++i) clock.Step();
    EXPECT_EQ(resumedAt, c.frame) << "wait " << c.wait << " at dt " << c.dt;
  }
}

TEST(Sequence, StartedDuringAFrameWaitsAtLeastUntilTheNext) {
  Sequences seq;
  seq.SetClock(1.0, 10);  // a button event in frame 10 at t = 1
  uint64_t resumedAt = 0;
  seq.Start(WaitThenMark(0.0f, &resumedAt, &seq));
  seq.Tick(1.0, 10);  // the same frame's tick
  EXPECT_EQ(resumedAt, 0u);
  seq.Tick(1.1, 11);
  EXPECT_EQ(resumedAt, 11u);
}

TEST(Sequence, SeveralRunSideBySide) {
  Sequences seq;
  HandClock clock{seq, 0.1f};
  std::vector<std::string> out;
  int destroyed = 0;
  seq.Start(Steps(&out, "a", 0.2f, &destroyed));
  seq.Start(Steps(&out, "b", 0.1f, &destroyed));
  clock.Step();  // b's wait ends
  clock.Step();  // a's wait ends; b goes on after its frame
  clock.Step();
  EXPECT_EQ(out, (std::vector<std::string>{"a begin", "b begin", "b waited", "a waited", "b end",
                                           "a end"}));
  EXPECT_EQ(seq.RunningCount(), 0u);
  EXPECT_EQ(destroyed, 2);
}

Co WaitFor(const bool* flag, std::vector<std::string>* out) {
  co_await Until([flag] { return *flag; });
  out->push_back("condition met");
}

TEST(Sequence, UntilChecksEveryFrame) {
  Sequences seq;
  HandClock clock{seq, 0.1f};
  bool flag = false;
  std::vector<std::string> out;
  seq.Start(WaitFor(&flag, &out));
  clock.Step(5);
  EXPECT_TRUE(out.empty());
  flag = true;
  clock.Step();
  EXPECT_EQ(out.size(), 1u);
}

// A flow made of parts: each part waits, the flow joins them in turn.
Co Part(float seconds, Sequences* seq, uint64_t* endedAt) {
  co_await Wait(seconds);
  *endedAt = seq->Frame();
}
Co Flow(std::vector<float> parts, Sequences* seq, uint64_t* endedAt) {
  std::vector<SeqId> ids;
  std::vector<uint64_t> partEnds(parts.size());
  for (size_t i = 0; i < parts.size(); ++i)
    ids.push_back(seq->Start(Part(parts[i], seq, &partEnds[i])));
  for (SeqId id : ids) co_await Join(id);
  *endedAt = seq->Frame();
}
Co Nested(Sequences* seq, uint64_t* endedAt) {
  uint64_t inner = 0;
  std::vector<float> first(1, 0.2f);
  co_await Join(seq->Start(Flow(first, seq, &inner)));
  co_await Join(seq->Start(Part(0.3f, seq, &inner)));
  *endedAt = seq->Frame();
}

TEST(Sequence, AJoinedFlowEndsInTheFrameItsLastPartEnds) {
  struct Case {
    std::string what;
    std::vector<float> parts;
    uint64_t frame;  // the frame a plain wait of the longest part ends in
  };
  const std::vector<Case> cases = {
      {"two parts side by side", {0.3f, 0.5f}, 5},
      {"the longer one first", {0.5f, 0.3f}, 5},
      {"parts shorter than a frame", {0.01f, 0.02f}, 1},
  };
  for (const Case& c : cases) {
    Sequences seq;
    HandClock clock{seq, 0.1f};
    uint64_t flowEnd = 0;
    seq.Start(Flow(c.parts, &seq, &flowEnd));
    for (int i = 0; i < 50 && flowEnd == 0; ++i) clock.Step();
    EXPECT_EQ(flowEnd, c.frame) << c.what;
  }
  // A part that joins parts of its own adds up as plain waits would: 0.2 s, then 0.3 s.
  Sequences seq;
  HandClock clock{seq, 0.1f};
  uint64_t end = 0;
  seq.Start(Nested(&seq, &end));
  for (int i = 0; i < 50 && end == 0; ++i) clock.Step();
  EXPECT_EQ(end, 5u);
}

Co JoinThenMark(SeqId other, std::vector<std::string>* out) {
  co_await Join(other);
  out->push_back("joined");
}

TEST(Sequence, JoiningAnEndedOrStoppedSequenceGoesOn) {
  Sequences seq;
  HandClock clock{seq, 0.1f};
  std::vector<std::string> out;
  // Already ended (or never started): straight on, in the same step.
  seq.Start(JoinThenMark(SeqId{}, &out));
  uint64_t unused = 0;
  SeqId done = seq.Start(Part(0.1f, &seq, &unused));
  clock.Step();
  ASSERT_FALSE(seq.IsRunning(done));
  seq.Start(JoinThenMark(done, &out));
  EXPECT_EQ(out, (std::vector<std::string>{"joined", "joined"}));
  // Stopped from outside: the joined one goes on at the next frame.
  out.clear();
  SeqId longPart = seq.Start(Part(10.f, &seq, &unused));
  seq.Start(JoinThenMark(longPart, &out));
  clock.Step(3);
  EXPECT_TRUE(out.empty());
  seq.Stop(longPart);
  clock.Step();
  EXPECT_EQ(out, (std::vector<std::string>{"joined"}));
  EXPECT_EQ(seq.RunningCount(), 0u);
}

TEST(Sequence, StoppingDestroysTheFrameAtOnce) {
  Sequences seq;
  HandClock clock{seq, 0.1f};
  std::vector<std::string> out;
  int destroyed = 0;
  SeqId id = seq.Start(Steps(&out, "s", 1.0f, &destroyed));
  clock.Step();
  seq.Stop(id);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(seq.IsRunning(id));
  clock.Step(20);
  EXPECT_EQ(out, (std::vector<std::string>{"s begin"}));
}

Co StopsItself(Sequences* seq, SeqId* self, int* destroyed, std::vector<std::string>* out) {
  Counted guard(destroyed);
  co_await NextFrame();
  seq->Stop(*self);
  out->push_back("after stop");  // the current step still finishes
  co_await NextFrame();
  out->push_back("never");
}

TEST(Sequence, StoppingItselfEndsAfterTheCurrentStep) {
  Sequences seq;
  HandClock clock{seq, 0.1f};
  std::vector<std::string> out;
  int destroyed = 0;
  SeqId id;
  id = seq.Start(StopsItself(&seq, &id, &destroyed, &out));
  clock.Step();
  EXPECT_EQ(destroyed, 1);
  clock.Step(3);
  EXPECT_EQ(out, (std::vector<std::string>{"after stop"}));
}

// Sequences owned by scene objects: by name, and ended with their owner.
using OwnedSequence = SceneTest;

TEST_F(OwnedSequence, StopByNameStopsOnlyThatOne) {
  GameObject& a = S().Create("A");
  GameObject& b = S().Create("B");
  Probe& pa = a.Add<Probe>();
  Probe& pb = b.Add<Probe>();
  std::vector<std::string> out;
  int destroyed = 0;
  pa.StartSequence(Steps(&out, "blink", 1.0f, &destroyed), "Blink");
  pa.StartSequence(Steps(&out, "move", 1.0f, &destroyed), "Move");
  pb.StartSequence(Steps(&out, "other blink", 1.0f, &destroyed), "Blink");

  pa.StopSequence("Blink");
  Sequences& seq = game.Svc().seq;
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(seq.IsRunning(a.Handle(), "Blink"));
  EXPECT_TRUE(seq.IsRunning(a.Handle(), "Move"));
  EXPECT_TRUE(seq.IsRunning(b.Handle(), "Blink"));
}

TEST_F(OwnedSequence, EndsWhenItsOwnerIsDestroyed) {
  GameObject& parent = S().Create("Parent");
  GameObject& child = S().Create("Child", &parent);
  Probe& p = child.Add<Probe>();
  S().AwakeTree(S().Root());
  std::vector<std::string> out;
  int destroyed = 0;
  p.StartSequence(Steps(&out, "s", 0.05f, &destroyed), "S");
  ASSERT_EQ(game.Svc().seq.RunningCount(), 1u);

  S().Destroy(&parent);  // the owner goes with its parent
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(game.Svc().seq.RunningCount(), 0u);
  game.RunFrames(5);
  EXPECT_EQ(out, (std::vector<std::string>{"s begin"}));
}

Co OnFrames(const Clock* gameClock, std::vector<double>* times) {
  times->push_back(gameClock->Time);
  co_await Wait(0.1f);
  times->push_back(gameClock->Time);
}

TEST_F(OwnedSequence, GameFramesDriveTheClock) {
  GameObject& a = S().Create("A");
  Probe& p = a.Add<Probe>();
  S().AwakeTree(S().Root());
  game.RunFrames(3);
  std::vector<double> times;
  p.StartSequence(OnFrames(&game.Svc().clock, &times));
  game.RunSeconds(0.2);
  ASSERT_EQ(times.size(), 2u);
  EXPECT_NEAR(times[0], 3 / 60.0, 1e-6);
  EXPECT_NEAR(times[1], 9 / 60.0, 1e-6);  // 6 frames of 1/60 make 0.1 s
  EXPECT_EQ(game.Svc().clock.Frame, 15u);
}

}  // namespace
}  // namespace testscene
