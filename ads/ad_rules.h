#pragma once
// What the ad components share: the full-screen rule over the ad counters, payments into the
// store that stop at the int's limit, and the handlers that a component puts on the service's
// outliving objects, kept so that they can all be taken off again when it goes.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace platform {
class PreferenceStore;
class Runtime;
}  // namespace platform

// The rule, run once the service can be used: no show while "st1" is 1 or "dezads" is set;
// otherwise, once "ads" has reached `adsnumber`, `attempt` runs and "ads" goes back to 0
// (whether or not an ad was shown). True when the attempt was made.
bool full_screen_rule(platform::Runtime& rt, int adsnumber, const std::function<void()>& attempt);

// Adds `n` to the int under `key` (0 when missing) and stores the sum; a stored value at the
// int's limit stays there rather than wrapping. Returns the new value.
int add_to_pref(platform::PreferenceStore& prefs, std::string_view key, int n);

// Handlers tied to one component on events that outlive it.
class AdListeners {
 public:
  template <class... A, class Fn>
  void add(platform::Event<A...>& event, const platform::Handled& owner, Fn fn) {
    const platform::ListenerId id = event.add(owner, std::move(fn));
    removers_.push_back([&event, id] { event.remove(id); });
  }
  bool empty() const { return removers_.empty(); }
  void remove_all() {
    for (auto& r : removers_) r();
    removers_.clear();
  }

 private:
  std::vector<std::function<void()>> removers_;
};
