#pragma once
// The result of an asynchronous cloud request. It completes at the delivery phase of a later
// frame on the main thread, never inside the call that asked; callers poll is_completed()
// once a frame (for instance with wait_until in a routine).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace platform {

// A failure: the service's numeric code (0 when it gives none) and a text fit for a log line.
// The text never holds a password or a session token.
struct CloudError {
  int code = 0;
  std::string message;
};

// The result of a request that gives nothing back but success.
struct CloudDone {};

template <class T>
class CloudTask {
 public:
  CloudTask() = default;

  bool valid() const { return state_ != nullptr; }
  bool is_completed() const { return state_ && state_->completed; }
  bool is_faulted() const { return is_completed() && state_->error.has_value(); }
  // The failure of a faulted task; null otherwise.
  const CloudError* error() const { return is_faulted() ? &*state_->error : nullptr; }
  // The result of a task that completed without a failure; null otherwise.
  const T* result() const { return is_completed() && !state_->error && state_->result ? &*state_->result : nullptr; }

  // For wait_until: true once the task completes. Keep it in a variable of its own before
  // the co_await, never as a lambda written inside the co_await's expression.
  std::function<bool()> completion() const {
    return [state = state_] { return state && state->completed; };
  }

  // ---- For the service --------------------------------------------------------------------
  static CloudTask make() {
    CloudTask t;
    t.state_ = std::make_shared<State>();
    return t;
  }
  void complete(T value) const {
    state_->result = std::move(value);
    state_->completed = true;
  }
  void fail(CloudError e) const {
    state_->error = std::move(e);
    state_->completed = true;
  }

 private:
  struct State {
    bool completed = false;
    std::optional<T> result;
    std::optional<CloudError> error;
  };
  std::shared_ptr<State> state_;
};

}  // namespace platform
