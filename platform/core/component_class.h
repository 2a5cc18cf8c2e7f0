#pragma once
// What a runtime keeps per component class: the storage its components live in, and one batch
// per frame pass holding the components the pass calls, so that a pass is a tight loop of
// direct calls over each class instead of a virtual call and four flag tests per component.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/type_number.h"

namespace platform {

// Memory for one runtime's pools, handed out in order from large blocks and given back only
// when the runtime goes (pools never give a chunk back before): a class's first component in a
// scene then costs no allocator call, and chunks of the classes of one scene sit together.
class ChunkArena {
 public:
  ChunkArena() = default;
  ~ChunkArena();
  ChunkArena(const ChunkArena&) = delete;
  ChunkArena& operator=(const ChunkArena&) = delete;

  // `bytes` at a multiple of `align` (a power of two), valid until the arena goes.
  void* take(std::size_t bytes, std::size_t align);

 private:
  std::vector<void*> blocks_;  // as allocated, shared blocks and single large chunks
  std::uintptr_t at_ = 0;      // the free part of the newest shared block
  std::uintptr_t end_ = 0;
};

// Fixed-size slots in chunks that never move, so that a component keeps its address (a Ref
// holds it) and neighbours in a batch sit close together. A freed slot goes on a free list and
// is the next one handed out. The chunks are the arena's: it must outlive the pool.
class ComponentPool {
 public:
  ComponentPool(std::size_t size, std::size_t align, ChunkArena& arena);
  ComponentPool(const ComponentPool&) = delete;
  ComponentPool& operator=(const ComponentPool&) = delete;

  void* allocate();
  void release(void* slot);

 private:
  std::size_t stride_;
  std::size_t align_;
  ChunkArena* arena_;
  char* newest_ = nullptr;      // the newest chunk's first slot
  std::size_t last_slots_ = 0;  // slots of the newest chunk
  std::size_t last_used_ = 0;   // of which handed out at least once
  void* free_ = nullptr;        // freed slots, each holding the next one's address
};

// One pass's members of one class, in first-enable order. A disabled member keeps its place
// with a null call (so it rejoins exactly where it was); one that leaves for good (destroyed,
// or its class does nothing in the pass after all) is nulled too and compacted away at the
// end of the frame, so that no index moves while a pass runs.
struct PassBatch {
  std::vector<Component*> calls;    // what the pass calls; null where nothing runs
  std::vector<Component*> members;  // null once it has left
  std::vector<std::uint64_t> seqs;  // the members' first-enable numbers, ascending
  bool has_leavers = false;

  void reserve(std::size_t n) {
    calls.reserve(n);
    members.reserve(n);
    seqs.reserve(n);
  }
  // The slot of a member by its first-enable number, or npos.
  std::size_t find(const Component& c, std::uint64_t seq) const;
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
};

class ComponentClass {
 public:
  // Calls one pass's callback on every non-null entry of [begin, end), all of them
  // components of the runtime that is `table`.
  using RunFn = void (*)(Component* const* begin, Component* const* end, const HandleTable* table);

  ComponentClass(const std::type_info& type, const std::type_info& made, std::size_t size, std::size_t align,
                 const RunFn (&runs)[kPassCount], ChunkArena& arena);

  // The class name without its namespaces ("Button"); demangled when first asked for (only
  // the scene tree and the log ask), not in the scene build that first uses the class.
  const std::string& name() const;

  ComponentPool pool;
  PassBatch batches[kPassCount];
  // Null for a pass the class does nothing in: its components never join that batch.
  RunFn runs[kPassCount];
  bool listed[kPassCount] = {};  // in that pass's list of classes
  bool compaction_queued = false;
  // Its components added and not yet destroyed, and one of its components whose memory is
  // still in place (null once that one's memory went), to learn conversions from.
  std::size_t members = 0;
  Component* sample = nullptr;

  // Whether this class's components convert to T (what a dynamic_cast of one of them gives),
  // found out once: a look-up by type then costs an index for every component that is not a T.
  template <class T>
  bool converts_to(Component& sample) {
    return converts<T>(&sample) > 0;
  }
  // The same as 1 yes or -1 no; 0 when only a component of the class could tell and `sample`,
  // one of them, is null. Most classes are answered by their types alone: a final T is only
  // itself, a chain of single public bases holds T or not, and T may be nowhere among them.
  template <class T>
  int converts(Component* sample);

  // The passes through a virtual call, for a class the runtime cannot derive from (final).
  static void fixed_virtual(Component* const* begin, Component* const* end, const HandleTable*);
  static void update_virtual(Component* const* begin, Component* const* end, const HandleTable*);
  static void late_virtual(Component* const* begin, Component* const* end, const HandleTable*);

 private:
  // 1 or -1 when the bases of the components' own type tell whether `t` is one of them, 0 when
  // they cannot (reached through several bases): then a dynamic_cast does.
  int bases_tell(const std::type_info& t) const;
  signed char& known(std::size_t query);

  const std::type_info* type_;
  const std::type_info* made_;  // the components' own type: Pooled<T>, or T when it is final
  mutable std::string name_;
  // By query_type_id: 0 not known yet, 1 yes, -1 no. A game asks for a few dozen types, so
  // the first ones are kept inside (no allocation for a class's first look-up).
  static constexpr std::size_t kInlineQueries = 64;
  signed char converts_inline_[kInlineQueries] = {};
  std::vector<signed char> converts_more_;
};

// The frame's time of the runtime that is `table` (defined in runtime.h).
inline std::uint32_t frame_time_bits(const HandleTable* table);

// The class add<T>() constructs: T itself with nothing added, made final so that the batch's
// calls are direct and inline where T's callbacks are visible.
template <class T>
class Pooled final : public T {
 public:
  using T::T;

  static void fixed(Component* const* b, Component* const* e, const HandleTable* table) {
    run(b, e, table, [](Pooled& c) { c.T::on_fixed_update(); });
  }
  static void update(Component* const* b, Component* const* e, const HandleTable* table) {
    run(b, e, table, [](Pooled& c) { c.T::on_update(); });
  }
  static void late(Component* const* b, Component* const* e, const HandleTable* table) {
    run(b, e, table, [](Pooled& c) { c.T::on_late_update(); });
  }

  // A pass whose callback T leaves at Component's default is one T does nothing in.
  static constexpr bool overrides_fixed() {
    return !std::is_same_v<decltype(&Pooled::on_fixed_update), void (Component::*)()>;
  }
  static constexpr bool overrides_update() {
    return !std::is_same_v<decltype(&Pooled::on_update), void (Component::*)()>;
  }
  static constexpr bool overrides_late() {
    return !std::is_same_v<decltype(&Pooled::on_late_update), void (Component::*)()>;
  }

 private:
  // Each member's table is written back (it already holds it) so that the compiler knows
  // every member's runtime is the batch's; with the frame's time read once before the loop,
  // a callback's reads of rt().delta_time() then leave the loop instead of two dependent
  // loads per component.
  template <class Call>
  static void run(Component* const* b, Component* const* e, const HandleTable* table, Call call) {
    [[maybe_unused]] const std::uint32_t frame_time = frame_time_bits(table);
    for (; b != e; ++b)
      if (Pooled* c = static_cast<Pooled*>(*b)) {
        c->restate_table(table);
        call(*c);
      }
  }
};

template <class T>
using ConstructedComponent = std::conditional_t<std::is_final_v<T>, T, Pooled<T>>;

template <class T>
std::size_t component_class_id() {
  return type_number<ComponentClass, T>();
}

// The types looked up by type (a component class, a base, an interface) are a family apart.
struct TypeLookUp;
template <class T>
std::size_t query_type_id() {
  return type_number<TypeLookUp, T>();
}

inline signed char& ComponentClass::known(std::size_t query) {
  if (query < kInlineQueries) return converts_inline_[query];
  const std::size_t i = query - kInlineQueries;
  if (i >= converts_more_.size()) converts_more_.resize(i + 1, 0);
  return converts_more_[i];
}

template <class T>
int ComponentClass::converts(Component* sample) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return 1;  // every component is one
  } else {
    signed char& k = known(query_type_id<T>());
    if (k != 0) return k;
    if constexpr (std::is_final_v<T>) {
      // Nothing derives from T: only a component whose own type is T is one.
      k = *made_ == typeid(T) ? 1 : -1;
    } else {
      k = static_cast<signed char>(bases_tell(typeid(T)));
      if (k == 0 && sample != nullptr) k = dynamic_cast<T*>(sample) != nullptr ? 1 : -1;
    }
    return k;
  }
}

// A runtime's classes live in its arena, beside their first chunks; the runtime ends them.
template <class T>
ComponentClass* make_component_class(ChunkArena& arena) {
  using Made = ConstructedComponent<T>;
  ComponentClass::RunFn runs[kPassCount];
  if constexpr (std::is_final_v<T>) {
    // Its callbacks are out of reach: every pass, each component leaving the first time it
    // reaches Component's default.
    runs[0] = &ComponentClass::fixed_virtual;
    runs[1] = &ComponentClass::update_virtual;
    runs[2] = &ComponentClass::late_virtual;
  } else {
    runs[0] = Made::overrides_fixed() ? &Made::fixed : nullptr;
    runs[1] = Made::overrides_update() ? &Made::update : nullptr;
    runs[2] = Made::overrides_late() ? &Made::late : nullptr;
  }
  void* at = arena.take(sizeof(ComponentClass), alignof(ComponentClass));
  return ::new (at) ComponentClass(typeid(T), typeid(Made), sizeof(Made), alignof(Made), runs, arena);
}

}  // namespace platform
