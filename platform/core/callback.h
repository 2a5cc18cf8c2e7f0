#pragma once
// A copyable function wrapper like std::function, with room inside for a callable of up to
// kInline bytes: a scene's bindings (a target, a member-function pointer and a fixed argument or
// two) fit there, so binding hundreds of controls in a build allocates nothing for them.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

template <class Sig>
class Callback;

template <class R, class... A>
class Callback<R(A...)> {
 public:
  static constexpr std::size_t kInline = 40;

  Callback() = default;
  Callback(std::nullptr_t) {}
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, Callback> && std::is_invocable_r_v<R, D&, A...>>>
  Callback(F&& f) {
    // An empty std::function or a null pointer makes an empty callback, as std::function does.
    if constexpr (std::is_constructible_v<bool, const D&>) {
      if (!static_cast<bool>(f)) return;
    }
    if constexpr (fits<D>()) {
      ::new (static_cast<void*>(store_)) D(std::forward<F>(f));
      ops_ = &inline_ops<D>;
    } else {
      ::new (static_cast<void*>(store_)) D*(new D(std::forward<F>(f)));
      ops_ = &heap_ops<D>;
    }
  }
  Callback(const Callback& o) : ops_(o.ops_) {
    if (ops_ != nullptr) ops_->copy(store_, o.store_);
  }
  Callback(Callback&& o) noexcept : ops_(o.ops_) {
    if (ops_ != nullptr) {
      ops_->move(store_, o.store_);
      o.ops_ = nullptr;
    }
  }
  Callback& operator=(const Callback& o) {
    if (this != &o) *this = Callback(o);
    return *this;
  }
  Callback& operator=(Callback&& o) noexcept {
    if (this != &o) {
      reset();
      ops_ = o.ops_;
      if (ops_ != nullptr) {
        ops_->move(store_, o.store_);
        o.ops_ = nullptr;
      }
    }
    return *this;
  }
  ~Callback() { reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  R operator()(A... args) const { return ops_->call(store_, std::forward<A>(args)...); }

 private:
  using Store = unsigned char*;
  struct Ops {
    R (*call)(Store s, A&&... args);
    void (*copy)(Store to, Store from);
    void (*move)(Store to, Store from);  // `from` is left with nothing to destroy
    void (*destroy)(Store s);
  };
  template <class D>
  static constexpr bool fits() {
    return sizeof(D) <= kInline && alignof(D) <= alignof(void*) && std::is_nothrow_move_constructible_v<D>;
  }
  template <class D>
  static D& in(Store s) {
    return *std::launder(reinterpret_cast<D*>(s));
  }
  template <class D>
  static D* held(Store s) {
    return *std::launder(reinterpret_cast<D**>(s));
  }
  template <class D>
  static constexpr Ops inline_ops = {
      [](Store s, A&&... args) -> R { return in<D>(s)(std::forward<A>(args)...); },
      [](Store to, Store from) { ::new (static_cast<void*>(to)) D(in<D>(from)); },
      [](Store to, Store from) {
        ::new (static_cast<void*>(to)) D(std::move(in<D>(from)));
        in<D>(from).~D();
      },
      [](Store s) { in<D>(s).~D(); },
  };
  template <class D>
  static constexpr Ops heap_ops = {
      [](Store s, A&&... args) -> R { return (*held<D>(s))(std::forward<A>(args)...); },
      [](Store to, Store from) { ::new (static_cast<void*>(to)) D*(new D(*held<D>(from))); },
      [](Store to, Store from) { ::new (static_cast<void*>(to)) D*(held<D>(from)); },
      [](Store s) { delete held<D>(s); },
  };
  void reset() {
    if (ops_ != nullptr) ops_->destroy(store_);
    ops_ = nullptr;
  }

  // Mutable as std::function's target is: a call through a const wrapper may change the callable.
  alignas(void*) mutable unsigned char store_[kInline];
  const Ops* ops_ = nullptr;
};

}  // namespace platform
