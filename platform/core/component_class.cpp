#include "platform/core/component_class.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace platform {

namespace {
constexpr std::size_t kFirstChunkSlots = 16;
// Chunks double up to this size: a long batch then walks a few long runs of memory, each
// prefetched as one stream, rather than a new one every thousand components.
constexpr std::size_t kMaxChunkBytes = std::size_t{1} << 20;
constexpr std::size_t kCacheLine = 64;  // chunks start on a line, so a 64-byte component fills one
}  // namespace

// ---- Pool -----------------------------------------------------------------------------------

ComponentPool::ComponentPool(std::size_t size, std::size_t align)
    : stride_((std::max(size, sizeof(void*)) + align - 1) / align * align), align_(std::max(align, kCacheLine)) {}

ComponentPool::~ComponentPool() {
  for (void* chunk : chunks_) ::operator delete(chunk);
}

void* ComponentPool::allocate() {
  if (free_ != nullptr) {
    void* slot = free_;
    free_ = *static_cast<void**>(slot);
    return slot;
  }
  if (last_used_ == last_slots_) {
    if (chunks_.empty())
      last_slots_ = kFirstChunkSlots;
    else if (stride_ * last_slots_ * 2 <= kMaxChunkBytes)
      last_slots_ *= 2;
    // Aligned by hand: the allocator's aligned path costs several times a plain allocation.
    void* raw = ::operator new(stride_ * last_slots_ + align_ - 1);
    chunks_.push_back(raw);
    const auto at = reinterpret_cast<std::uintptr_t>(raw);
    newest_ = reinterpret_cast<char*>((at + align_ - 1) / align_ * align_);
    last_used_ = 0;
  }
  return newest_ + stride_ * last_used_++;
}

void ComponentPool::release(void* slot) {
  *static_cast<void**>(slot) = free_;
  free_ = slot;
}

// ---- Batches --------------------------------------------------------------------------------

std::size_t PassBatch::find(const Component& c, std::uint64_t seq) const {
  const auto it = std::lower_bound(seqs.begin(), seqs.end(), seq);
  if (it == seqs.end() || *it != seq) return npos;
  const auto i = static_cast<std::size_t>(it - seqs.begin());
  return members[i] == &c ? i : npos;
}

namespace {
std::string short_class_name(const std::type_info& type) {
  int status = 0;
  const char* mangled = type.name();
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && d != nullptr) ? d : mangled;
  std::free(d);
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}
}  // namespace

ComponentClass::ComponentClass(const std::type_info& type, std::size_t size, std::size_t align,
                               const RunFn (&run_fns)[kPassCount])
    : pool(size, align), type_(&type) {
  std::copy(std::begin(run_fns), std::end(run_fns), runs);
}

const std::string& ComponentClass::name() const {
  if (name_.empty()) name_ = short_class_name(*type_);
  return name_;
}

void ComponentClass::fixed_virtual(Component* const* b, Component* const* e, const HandleTable*) {
  for (; b != e; ++b)
    if (*b != nullptr) (*b)->on_fixed_update();
}

void ComponentClass::update_virtual(Component* const* b, Component* const* e, const HandleTable*) {
  for (; b != e; ++b)
    if (*b != nullptr) (*b)->on_update();
}

void ComponentClass::late_virtual(Component* const* b, Component* const* e, const HandleTable*) {
  for (; b != e; ++b)
    if (*b != nullptr) (*b)->on_late_update();
}

void ComponentDelete::operator()(Component* c) const noexcept {
  ComponentPool& pool = cls->pool;
  if (cls->sample == c) cls->sample = nullptr;
  void* slot = dynamic_cast<void*>(c);
  c->~Component();
  pool.release(slot);
}

}  // namespace platform
