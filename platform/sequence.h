#pragma once
// Timed sequences as C++20 coroutines.
//
//   Co Blink(...) { co_await Wait(0.5f); ...; co_await NextFrame(); }
//   Co Serve(...) { SeqId part = StartSequence(Blink(...)); co_await Join(part); ... }
//
// Starting a sequence runs it at once up to its first wait. A timed wait ends at
// the first frame at or after its end, and never in the frame it began, so a wait
// shorter than a frame lasts one frame. Joining another sequence waits until it
// has ended (finished or stopped): a sequence that finishes wakes the ones joined
// to it in the same frame, so a flow lasts exactly as long as its parts; joining
// one that has already ended goes straight on. Sequences belong to an owner object and
// end when it is destroyed; they can be started and stopped by name.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"

class Sequences;
class Log;

struct SeqId {
  uint64_t id = 0;
  bool IsNull() const { return id == 0; }
  friend bool operator==(SeqId, SeqId) = default;
};

class Co {
 public:
  struct promise_type {
    enum class Wake { Frame, Time, Until, Join };
    Wake wake = Wake::Frame;
    double wakeTime = 0;
    uint64_t joinId = 0;  // Wake::Join: the sequence waited for
    uint64_t suspendFrame = 0;
    std::function<bool()> until;
    Sequences* sched = nullptr;

    Co get_return_object() { return Co(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Co() = default;
  explicit Co(Handle h) : h_(h) {}
  Co(Co&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Co& operator=(Co&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Co(const Co&) = delete;
  Co& operator=(const Co&) = delete;
  ~Co() { Reset(); }

  bool Valid() const { return static_cast<bool>(h_); }
  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Awaitables.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Co::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Co::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Co::Handle h) const;
  void await_resume() const noexcept {}
};
// Waits for another sequence of the same scheduler to end.
struct WaitJoin {
  SeqId other;
  bool await_ready() const noexcept { return other.IsNull(); }
  bool await_suspend(Co::Handle h) const;  // false: `other` has ended, go straight on
  void await_resume() const noexcept {}
};
inline WaitSeconds Wait(float seconds) { return {seconds}; }
inline WaitJoin Join(SeqId other) { return {other}; }
inline WaitNextFrame NextFrame() { return {}; }
inline WaitUntil Until(std::function<bool()> pred) { return {std::move(pred)}; }

class Sequences {
 public:
  Sequences() = default;
  ~Sequences();
  Sequences(const Sequences&) = delete;
  Sequences& operator=(const Sequences&) = delete;

  void SetLog(Log* log) { log_ = log; }
  void ReportError(const std::string& what);

  // Runs the first step at once; returns a null id when the sequence finished in it.
  SeqId Start(Co co, ObjectHandle owner = {}, std::string name = {});
  void Stop(SeqId id);
  void StopByName(ObjectHandle owner, std::string_view name);
  void StopOwner(ObjectHandle owner);
  void StopAll();
  bool IsRunning(SeqId id) const;
  bool IsRunning(ObjectHandle owner, std::string_view name) const;
  size_t RunningCount() const;

  // Called once per frame by the frame loop, after the components' updates.
  void Tick(double now, uint64_t frame);
  double Now() const { return now_; }
  uint64_t Frame() const { return frame_; }
  // Time/frame used for waits started between ticks (button events, start-up).
  void SetClock(double now, uint64_t frame) {
    now_ = now;
    frame_ = frame;
  }

 private:
  struct Entry {
    uint64_t id;
    ObjectHandle owner;
    std::string name;
    Co::Handle h;
    bool running = false;
    bool stopped = false;
  };
  void Resume(Entry& e);
  void Kill(Entry& e);
  // Resumes the sequences joined to `id`, which has just ended.
  void WakeJoined(uint64_t id);
  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t nextId_ = 1;
  double now_ = 0;
  uint64_t frame_ = 0;
  Log* log_ = nullptr;
  int ticking_ = 0;
};
