#pragma once
// Generation-checked handles: a Ref reads as empty from the moment its target is destroyed.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {

class SceneObject;

// The live/dead record of every object and component of one runtime. It is the runtime's base,
// so runtimes in one process (on one thread each) share nothing, and whatever holds a pointer
// to it holds its runtime.
class HandleTable {
 public:
  struct Id {
    std::uint32_t slot = 0;
    std::uint32_t gen = 0;
  };
  // Inline: every object and component made or destroyed passes here, hundreds a scene change.
  Id acquire() {
    if (!free_slots_.empty()) {
      const std::uint32_t slot = free_slots_.back();
      free_slots_.pop_back();
      return {slot, gens_[slot]};
    }
    gens_.push_back(1);
    return {static_cast<std::uint32_t>(gens_.size() - 1), 1};
  }
  void release(Id id) {
    // Generation 0 never matches a live id; skip it on wrap-around.
    if (++gens_[id.slot] == 0) gens_[id.slot] = 1;
    free_slots_.push_back(id.slot);
  }
  // Room for this many live ones without growing.
  void reserve(std::size_t n) {
    gens_.reserve(n);
    free_slots_.reserve(n);
  }
  bool alive(Id id) const { return id.gen != 0 && id.slot < gens_.size() && gens_[id.slot] == id.gen; }

 private:
  std::vector<std::uint32_t> gens_;
  std::vector<std::uint32_t> free_slots_;
};

// A weak link to something handled: reads as dead from its destruction on. Never read one
// after its runtime is gone.
class WeakHandle {
 public:
  WeakHandle() = default;
  WeakHandle(const HandleTable* table, HandleTable::Id id) : table_(table), id_(id) {}
  bool alive() const { return table_ != nullptr && table_->alive(id_); }

 private:
  const HandleTable* table_ = nullptr;
  HandleTable::Id id_{};
};

// Base of everything a Ref can point at. It is alive from the moment it joins its runtime
// (a scene object when made, a component when added to an object) until it is destroyed.
class Handled {
 public:
  Handled() = default;
  Handled(const Handled&) = delete;
  Handled& operator=(const Handled&) = delete;
  virtual ~Handled() { invalidate(); }

  bool alive() const { return table_ != nullptr && table_->alive(id_); }
  // False until it joins its runtime (a component: until it is added to an object).
  bool joined() const { return table_ != nullptr; }
  WeakHandle handle() const { return {table_, id_}; }

 protected:
  // Null until it joins; only a runtime's table is ever joined.
  HandleTable* handle_table() const { return table_; }
  // Its slot in the handle table, unique among the live ones (the runtime keys records by it).
  std::uint32_t handle_slot() const { return id_.slot; }
  // Every Ref to this reads as empty from now on.
  void invalidate() {
    if (alive()) table_->release(id_);
  }

 private:
  friend class SceneObject;
  template <class>
  friend class Pooled;
  void join(HandleTable& table) {
    if (table_ != nullptr) return;
    table_ = &table;
    id_ = table.acquire();
  }

  // For a pass's loop, with the table this already joined.
  void restate_table(const HandleTable* table) { table_ = const_cast<HandleTable*>(table); }

  HandleTable* table_ = nullptr;
  HandleTable::Id id_{};
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p != nullptr) handle_ = static_cast<const Handled*>(p)->handle();
  }
  Ref(T& p) : Ref(&p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const noexcept { return handle_.alive() ? ptr_ : nullptr; }
  T* operator->() const noexcept { return get(); }
  T& operator*() const noexcept { return *get(); }
  explicit operator bool() const noexcept { return get() != nullptr; }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  WeakHandle handle_;
};

}  // namespace platform
