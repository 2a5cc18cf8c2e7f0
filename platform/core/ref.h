#pragma once
// Generation-checked handles: a Ref reads as empty from the moment its target is destroyed.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {

// One table for every object and component of the process. The runtime is single-threaded.
class HandleTable {
 public:
  struct Id {
    std::uint32_t slot = 0;
    std::uint32_t gen = 0;
  };
  static Id acquire();
  static void release(Id id);
  static bool alive(Id id) { return id.gen != 0 && id.slot < gens().size() && gens()[id.slot] == id.gen; }

 private:
  static std::vector<std::uint32_t>& gens();
  static std::vector<std::uint32_t>& free_slots();
};

// Base of everything a Ref can point at.
class Handled {
 public:
  Handled() : id_(HandleTable::acquire()) {}
  Handled(const Handled&) = delete;
  Handled& operator=(const Handled&) = delete;
  virtual ~Handled() { invalidate(); }

  bool alive() const { return HandleTable::alive(id_); }
  HandleTable::Id handle_id() const { return id_; }

 protected:
  // Every Ref to this reads as empty from now on.
  void invalidate() {
    if (HandleTable::alive(id_)) HandleTable::release(id_);
  }

 private:
  HandleTable::Id id_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p != nullptr) id_ = static_cast<const Handled*>(p)->handle_id();
  }
  Ref(T& p) : Ref(&p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const noexcept { return HandleTable::alive(id_) ? ptr_ : nullptr; }
  T* operator->() const noexcept { return get(); }
  T& operator*() const noexcept { return *get(); }
  explicit operator bool() const noexcept { return get() != nullptr; }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  HandleTable::Id id_{};
};

}  // namespace platform
