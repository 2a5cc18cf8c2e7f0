#pragma once
// Small numbers for types, counted apart per family (component classes, the types looked up by
// type, services) and the same in every runtime of the process, so that a runtime keeps what
// it has per type in a vector, found by index rather than by a hash of the type's name.
#include <atomic>
#include <cstddef>

namespace platform {

template <class Family>
std::size_t next_type_number() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

template <class Family, class T>
std::size_t type_number() {
  static const std::size_t n = next_type_number<Family>();
  return n;
}

}  // namespace platform
