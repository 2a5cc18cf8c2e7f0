#pragma once
// Per-runtime slots for scene singletons. A class that keeps "its first instance" asks its
// runtime for the slot of its type instead of holding a static field, so two runtimes in one
// process never see each other's instance, and an instance destroyed with its scene reads as
// absent at once (the slot is a Ref). Usage:
//
//   class emptyui : public platform::Component {
//    public:
//     static platform::Ref<emptyui>& instance(platform::Runtime& rt) { return rt.singletons().slot<emptyui>(); }
//   };
//   // in on_wake: if (instance(rt()) && instance(rt()).get() != this) { destroy...; return; }
//   //             instance(rt()) = this;
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/core/ref.h"

namespace platform {

class SingletonSlots {
 public:
  // The slot for T, empty until something stores an instance in it.
  template <class T>
  Ref<T>& slot() {
    std::unique_ptr<Base>& s = slots_[std::type_index(typeid(T))];
    if (!s) s = std::make_unique<Slot<T>>();
    return static_cast<Slot<T>&>(*s).ref;
  }

 private:
  struct Base {
    virtual ~Base() = default;
  };
  template <class T>
  struct Slot final : Base {
    Ref<T> ref;
  };
  std::unordered_map<std::type_index, std::unique_ptr<Base>> slots_;
};

}  // namespace platform
