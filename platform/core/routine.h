#pragma once
// Timed routines as C++20 coroutines, owned by a component and run on the frame loop.
//
//   Routine Blink(float period) {          // a member function taking its arguments by value
//     for (;;) { co_await wait_seconds(period); toggle(); }
//   }
//   start_routine(Blink(0.5f));            // the first step runs inside this call
//
// Keep each `co_await` a plain statement, and never make a capturing lambda a coroutine.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

class Runtime;

enum class WaitKind { None, Seconds, NextFrame, Until, EndOfFrame };

class Routine {
 public:
  struct promise_type {
    Runtime* rt = nullptr;
    WaitKind kind = WaitKind::None;
    std::int64_t due_us = 0;         // Seconds: game time at which the wait is over
    std::uint64_t since_frame = 0;   // frame in which the routine suspended
    bool since_end_of_frame = false; // suspended while end-of-frame waits were resuming
    std::function<bool()> until;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    void suspend_on(WaitKind k);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  // The runtime takes the frame over when the routine starts.
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

// Identifies a started routine; stop it through its component or the runtime.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitSimple {
  WaitKind kind;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { h.promise().suspend_on(kind); }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    h.promise().until = std::move(pred);
    h.promise().suspend_on(WaitKind::Until);
  }
  void await_resume() const noexcept {}
};

// Seconds of scaled game time; at time scale 0 the wait stalls.
inline WaitSeconds wait_seconds(double s) { return {s}; }
inline WaitSimple next_frame() { return {WaitKind::NextFrame}; }
inline WaitSimple end_of_frame() { return {WaitKind::EndOfFrame}; }
// Checked once per frame, after the updates.
inline WaitUntil wait_until(std::function<bool()> pred) { return {std::move(pred)}; }

}  // namespace platform
