#pragma once
// A count, across every runtime, of a component class's instances that are neither torn down
// nor freed. With none, a look-up of the class answers "none" at once: a scene without one
// would otherwise ask every component class of its runtime whether it is one.
//
//   class Panel : public Component {
//     ...
//     void on_destroy() override { count_.release(); }  // torn down: out of every look-up
//     InstanceCount<Panel> count_;
//   };
//   if (InstanceCount<Panel>::none()) return nullptr;
#include <atomic>

namespace platform {

template <class T>
class InstanceCount {
 public:
  InstanceCount() { live_.fetch_add(1, std::memory_order_relaxed); }
  InstanceCount(const InstanceCount&) = delete;
  InstanceCount& operator=(const InstanceCount&) = delete;
  ~InstanceCount() { release(); }

  // Stops counting this one (its memory may wait for the end of a frame after its teardown).
  void release() {
    if (!counted_) return;
    counted_ = false;
    live_.fetch_sub(1, std::memory_order_relaxed);
  }

  static bool none() { return live_.load(std::memory_order_relaxed) == 0; }

 private:
  static inline std::atomic<int> live_{0};
  bool counted_ = true;
};

}  // namespace platform
