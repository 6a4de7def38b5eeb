#include "platform/sequence.h"

#include <algorithm>
#include <exception>

#include "platform/log.h"

namespace {
// Float sums of frame steps land a hair short of round numbers (6 x 1/60 is
// 0.0999...); a wait counts as over within this margin.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void Co::promise_type::unhandled_exception() {
  // Game rules throw nothing; a library exception ends only this sequence.
  std::string what = "sequence failed";
  try {
    throw;
  } catch (const std::exception& e) {
    what += std::string(": ") + e.what();
  } catch (...) {
  }
  if (sched) sched->ReportError(what);
}

void WaitSeconds::await_suspend(Co::Handle h) const {
  auto& p = h.promise();
  p.wake = Co::promise_type::Wake::Time;
  p.wakeTime = (p.sched ? p.sched->Now() : 0) + seconds;
  p.suspendFrame = p.sched ? p.sched->Frame() : 0;
}

void WaitNextFrame::await_suspend(Co::Handle h) const {
  auto& p = h.promise();
  p.wake = Co::promise_type::Wake::Frame;
  p.suspendFrame = p.sched ? p.sched->Frame() : 0;
}

void WaitUntil::await_suspend(Co::Handle h) const {
  auto& p = h.promise();
  p.wake = Co::promise_type::Wake::Until;
  p.until = pred;
  p.suspendFrame = p.sched ? p.sched->Frame() : 0;
}

bool WaitJoin::await_suspend(Co::Handle h) const {
  auto& p = h.promise();
  if (!p.sched || !p.sched->IsRunning(other)) return false;
  p.wake = Co::promise_type::Wake::Join;
  p.joinId = other.id;
  p.suspendFrame = p.sched->Frame();
  return true;
}

Sequences::~Sequences() {
  for (auto& e : entries_)
    if (e->h) e->h.destroy();
}

SeqId Sequences::Start(Co co, ObjectHandle owner, std::string name) {
  if (!co.Valid()) return {};
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->owner = owner;
  e->name = std::move(name);
  e->h = co.Release();
  e->h.promise().sched = this;
  Entry* raw = e.get();
  entries_.push_back(std::move(e));
  uint64_t id = raw->id;
  Resume(*raw);
  if (!raw->h) return {};
  return SeqId{id};
}

void Sequences::Resume(Entry& e) {
  e.running = true;
  e.h.resume();
  e.running = false;
  if (e.h.done() || e.stopped) {
    Kill(e);
    WakeJoined(e.id);
  }
}

void Sequences::WakeJoined(uint64_t id) {
  // By index: a woken sequence may start others, which are appended.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry* j = entries_[i].get();
    if (!j->h || j->stopped || j->running) continue;
    auto& p = j->h.promise();
    if (p.wake != Co::promise_type::Wake::Join || p.joinId != id) continue;
    p.wake = Co::promise_type::Wake::Frame;  // woken once
    Resume(*j);
  }
}

void Sequences::Kill(Entry& e) {
  e.stopped = true;
  if (e.running || !e.h) return;  // destroyed once its current step returns
  e.h.destroy();
  e.h = {};
}

void Sequences::ReportError(const std::string& what) {
  if (log_) log_->Write(what);
}

void Sequences::Stop(SeqId id) {
  for (auto& e : entries_)
    if (e->id == id.id && e->h) Kill(*e);
}

void Sequences::StopByName(ObjectHandle owner, std::string_view name) {
  for (auto& e : entries_)
    if (e->h && e->owner == owner && e->name == name) Kill(*e);
}

void Sequences::StopOwner(ObjectHandle owner) {
  for (auto& e : entries_)
    if (e->h && e->owner == owner) Kill(*e);
}

void Sequences::StopAll() {
  for (auto& e : entries_)
    if (e->h) Kill(*e);
}

bool Sequences::IsRunning(SeqId id) const {
  for (auto& e : entries_)
    if (e->id == id.id) return e->h && !e->stopped;
  return false;
}

bool Sequences::IsRunning(ObjectHandle owner, std::string_view name) const {
  for (auto& e : entries_)
    if (e->h && !e->stopped && e->owner == owner && e->name == name) return true;
  return false;
}

size_t Sequences::RunningCount() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return e->h && !e->stopped; }));
}

void Sequences::Tick(double now, uint64_t frame) {
  now_ = now;
  frame_ = frame;
  ++ticking_;
  // Sequences started during this tick ran their first step already; they are
  // appended past `count` and wait for the next frame.
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry* e = entries_[i].get();
    if (!e->h || e->stopped) continue;
    auto& p = e->h.promise();
    if (frame <= p.suspendFrame) continue;
    bool due = false;
    switch (p.wake) {
      case Co::promise_type::Wake::Frame:
        due = true;
        break;
      case Co::promise_type::Wake::Time:
        due = now + kTimeEpsilon >= p.wakeTime;
        break;
      case Co::promise_type::Wake::Until:
        due = !p.until || p.until();
        break;
      case Co::promise_type::Wake::Join:
        // Woken at once when the other finishes; this catches one stopped from outside.
        due = !IsRunning(SeqId{p.joinId});
        break;
    }
    if (due) Resume(*e);
  }
  --ticking_;
  if (ticking_ == 0) std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->h; });
}
