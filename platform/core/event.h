#pragma once
// Events with listeners run synchronously in the order added; one added twice runs twice.
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/ref.h"
#include "platform/core/small_vector.h"

namespace platform {

using ListenerId = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Fn = Callback<void(Args...)>;

  // What the scene tree prints after a handler's name, read when it prints: "(Canvas/Daily, on)".
  using Detail = Callback<std::string()>;

  // `name` is what the scene tree shows for a bound handler, e.g. "uihandle.Start_Mision".
  ListenerId add(Fn fn, std::string name = {}, Detail detail = {}) {
    return push(std::move(fn), nullptr, std::move(name), std::move(detail), {}, false);
  }
  // A listener tied to an owner is skipped once the owner is gone. The owner must have joined
  // its runtime: a component's constructor has not, so it adds its own listeners unowned.
  ListenerId add(const Handled& owner, Fn fn, std::string name = {}, Detail detail = {}) {
    assert(owner.joined());
    return push(std::move(fn), nullptr, std::move(name), std::move(detail), owner.handle(), true);
  }
  // The same with a name that outlives the event (a literal), kept as it is rather than copied.
  ListenerId add_named(const Handled& owner, Fn fn, const char* static_name, Detail detail = {}) {
    assert(owner.joined());
    return push(std::move(fn), static_name, {}, std::move(detail), owner.handle(), true);
  }
  ListenerId add_named(Fn fn, const char* static_name, Detail detail = {}) {
    return push(std::move(fn), static_name, {}, std::move(detail), {}, false);
  }
  void remove(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if (it->id == id) {
        listeners_.erase(it);
        return;
      }
    }
  }
  void clear() { listeners_.clear(); }
  std::size_t size() const { return listeners_.size(); }
  bool empty() const { return listeners_.empty(); }

  // Listeners added or removed by a listener take effect from the next invoke.
  void invoke(Args... args) const {
    if (listeners_.empty()) return;
    const std::vector<Listener> snapshot(listeners_.begin(), listeners_.end());
    for (const auto& l : snapshot) {
      if (l.owned && !l.owner.alive()) continue;
      l.fn(args...);
    }
  }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& l : listeners_)
      if (!l.name().empty()) out.emplace_back(l.name());
    return out;
  }
  // The names, each followed by its detail where it has one.
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    for (const auto& l : listeners_)
      if (!l.name().empty()) out.push_back(l.detail ? std::string(l.name()) + l.detail() : std::string(l.name()));
    return out;
  }

 private:
  struct Listener {
    ListenerId id;
    Fn fn;
    const char* static_name;  // when set, the name; else `text`
    std::string text;
    Detail detail;
    WeakHandle owner;
    bool owned;
    std::string_view name() const { return static_name != nullptr ? std::string_view(static_name) : text; }
  };
  ListenerId push(Fn&& fn, const char* static_name, std::string&& text, Detail&& detail, WeakHandle owner,
                  bool owned) {
    listeners_.emplace_back(next_id_, std::move(fn), static_name, std::move(text), std::move(detail), owner, owned);
    return next_id_++;
  }
  // Most events of a scene get one listener: it is kept in place, not allocated.
  SmallVector<Listener, 1> listeners_;
  ListenerId next_id_ = 1;
};

}  // namespace platform
