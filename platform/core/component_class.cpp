#include "platform/core/component_class.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <typeinfo>

namespace platform {

namespace {
// Most classes have a few components in a scene: a small first chunk, doubling after.
constexpr std::size_t kFirstChunkSlots = 4;
// Chunks double up to this size: a long batch then walks a few long runs of memory, each
// prefetched as one stream, rather than a new one every thousand components.
constexpr std::size_t kMaxChunkBytes = std::size_t{1} << 20;
constexpr std::size_t kCacheLine = 64;  // chunks start on a line, so a 64-byte component fills one
// The arena's shared blocks; a chunk over a quarter of one gets a block of its own.
constexpr std::size_t kArenaBlock = std::size_t{64} << 10;
}  // namespace

// ---- Arena ----------------------------------------------------------------------------------

ChunkArena::~ChunkArena() {
  for (void* block : blocks_) ::operator delete(block);
}

void* ChunkArena::take(std::size_t bytes, std::size_t align) {
  const auto aligned = [align](std::uintptr_t at) { return (at + align - 1) / align * align; };
  if (bytes + align > kArenaBlock / 4) {
    // Aligned by hand: the allocator's aligned path costs several times a plain allocation.
    void* raw = ::operator new(bytes + align - 1);
    blocks_.push_back(raw);
    return reinterpret_cast<void*>(aligned(reinterpret_cast<std::uintptr_t>(raw)));
  }
  std::uintptr_t p = aligned(at_);
  if (at_ == 0 || p + bytes > end_) {
    void* block = ::operator new(kArenaBlock);
    blocks_.push_back(block);
    at_ = reinterpret_cast<std::uintptr_t>(block);
    end_ = at_ + kArenaBlock;
    p = aligned(at_);  // fits: the request is at most a quarter of the block, less its alignment
  }
  at_ = p + bytes;
  return reinterpret_cast<void*>(p);
}

// ---- Pool -----------------------------------------------------------------------------------

ComponentPool::ComponentPool(std::size_t size, std::size_t align, ChunkArena& arena)
    : stride_((std::max(size, sizeof(void*)) + align - 1) / align * align),
      align_(std::max(align, kCacheLine)),
      arena_(&arena) {}

void* ComponentPool::allocate() {
  if (free_ != nullptr) {
    void* slot = free_;
    free_ = *static_cast<void**>(slot);
    return slot;
  }
  if (last_used_ == last_slots_) {
    if (newest_ == nullptr)
      last_slots_ = kFirstChunkSlots;
    else if (stride_ * last_slots_ * 2 <= kMaxChunkBytes)
      last_slots_ *= 2;
    newest_ = static_cast<char*>(arena_->take(stride_ * last_slots_, align_));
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

ComponentClass::ComponentClass(const std::type_info& type, const std::type_info& made, std::size_t size,
                               std::size_t align, const RunFn (&run_fns)[kPassCount], ChunkArena& arena)
    : pool(size, align, arena), type_(&type), made_(&made) {
  std::copy(std::begin(run_fns), std::end(run_fns), runs);
}

namespace {
// The type_info equality, told apart first by the names' first letters: equal types have equal
// names, and most pairs asked about here differ at once.
bool same_type(const std::type_info& a, const std::type_info& b) {
  return &a == &b || (a.name()[0] == b.name()[0] && a == b);
}

enum class Base { Absent, Found, Unsure };

// Whether `t` is `at` or among its bases, from the records the compiler keeps for a dynamic_cast.
// Found only along single public bases, where a dynamic_cast to it cannot fail; through several
// bases (one may be private, or reached twice) a dynamic_cast decides.
Base find_base(const std::type_info& at, const std::type_info& t) {
  if (same_type(at, t)) return Base::Found;
  // `t` is never Component nor one of its bases: nothing at or above it can be `t`.
  if (same_type(at, typeid(Component))) return Base::Absent;
  const std::type_info& kind = typeid(at);
  if (same_type(kind, typeid(abi::__si_class_type_info)))
    return find_base(*static_cast<const abi::__si_class_type_info&>(at).__base_type, t);
  if (same_type(kind, typeid(abi::__vmi_class_type_info))) {
    const auto& v = static_cast<const abi::__vmi_class_type_info&>(at);
    for (unsigned i = 0; i < v.__base_count; ++i)
      if (find_base(*v.__base_info[i].__base_type, t) != Base::Absent) return Base::Unsure;
    return Base::Absent;
  }
  if (same_type(kind, typeid(abi::__class_type_info))) return Base::Absent;  // no bases
  return Base::Unsure;
}
}  // namespace

int ComponentClass::bases_tell(const std::type_info& t) const {
  switch (find_base(*made_, t)) {
    case Base::Found: return 1;
    case Base::Absent: return -1;
    case Base::Unsure: return 0;
  }
  return 0;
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
