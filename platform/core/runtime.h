#pragma once
// The runtime: one object owns the scene tree, scenes, clock, routines, services, the
// preference store, the log, random numbers, the local date, the handle table and the scene
// singletons' slots; nothing is shared between runtimes. step(dt) runs one frame:
//
//   1 deliveries (posted work, services' completions, background scene loads)
//   2 pending starts
//   3 fixed steps of 0.02 s of game time (components' fixed updates, then physics and triggers)
//   4 updates
//   5 routines whose wait is over (seconds, next frame, until)
//   6 late updates
//   7 end-of-frame waits, in the order the routines were started
//   8 deferred destroys, and delayed ones whose game-time delay is over
//   9 the oldest scene request, once it is ready (one per frame)
//  10 services' end of frame, then the preference store's write-through
//
// Order within a pass: the fixed, update and late passes call components in the order in
// which they were first enabled (a component disabled and enabled again keeps its place; one
// first enabled during a pass joins it from the next frame); pending starts run in the order
// the components were enabled. A component disabled or destroyed during a pass is not called
// in the rest of it; one enabled again during a pass is, if its place is still ahead.
//
// How: each component class has one batch per pass holding its started members in
// first-enable order, and each pass a run list of (class, begin, end) stretches that merges
// the batches by first-enable number; it is rebuilt only when membership changes, so a scene
// of one class is one loop of direct calls. Nothing moves while a pass runs: a member that
// stops running leaves a null behind, compacted at the end of the frame when it left for good.
#include <bit>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/event.h"
#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/service.h"
#include "platform/core/singleton.h"
#include "platform/core/template.h"
#include "platform/core/type_number.h"
#include "platform/prefs/preference_store.h"

namespace platform {

struct RuntimeConfig {
  std::uint64_t seed = 0;
  std::optional<LocalDate> date;              // default: this machine's date
  std::unique_ptr<PreferenceStore> prefs;     // default: a store in memory
  int scene_load_frames = 5;                  // frames a background load takes to reach 0.9
};

// The handle table is a base, not a member, so that a component reaches its runtime with the
// one load that reaches its table.
class Runtime : private HandleTable {
 public:
  static constexpr std::int64_t kFixedStepUs = 20000;

  explicit Runtime(RuntimeConfig config = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // ---- Frame loop and time -------------------------------------------------------------
  void step(double dt);
  void run_frames(int n, double dt);
  void run_seconds(double seconds, double dt);
  std::uint64_t frame_count() const { return frame_; }
  bool in_step() const { return in_step_; }

  double time() const { return static_cast<double>(time_us_) * 1e-6; }
  std::int64_t time_us() const { return time_us_; }
  double unscaled_time() const { return static_cast<double>(unscaled_time_us_) * 1e-6; }
  // Converted once a frame: nearly every update reads it. Kept as bits, so that no store to
  // a float can be a write to it and a pass's loop reads it once (component_class.h).
  float delta_time() const { return std::bit_cast<float>(delta_time_bits_); }
  float unscaled_delta_time() const { return unscaled_delta_time_; }
  float fixed_delta_time() const { return static_cast<float>(kFixedStepUs) * 1e-6f; }
  // Global, and kept across scene loads. 0 stops game time, timed waits and physics.
  float time_scale() const { return time_scale_; }
  void set_time_scale(float s) { time_scale_ = s < 0 ? 0 : s; }

  // ---- Objects --------------------------------------------------------------------------
  // A new object, a root of the active scene or a child of `parent`; active at once.
  SceneObject& create_object(std::string_view name, SceneObject* parent = nullptr);
  // A name made for it is moved in, not copied.
  SceneObject& create_object(std::string&& name, SceneObject* parent = nullptr);
  SceneObject& create_object(const char* name, SceneObject* parent = nullptr) {
    return create_object(std::string_view(name), parent);
  }
  // Clones: named template name + "(Clone)"; components wake and enable inside the call.
  SceneObject& instantiate(const TemplateRef& tpl);
  SceneObject& instantiate(const TemplateRef& tpl, Vec3 position, Quat rotation);
  // Under a parent, keeping the template's local pose.
  SceneObject& instantiate(const TemplateRef& tpl, Transform& parent);
  // The template built once and never woken, for reading its editor values.
  const SceneObject& prototype(const TemplateRef& tpl);

  // Absent at once; the callbacks and the release happen at the end of the frame, or after
  // `delay` seconds of game time (a delayed destroy outlives its caller and scene changes).
  void destroy(SceneObject& obj, double delay = 0);
  void destroy(Component& c, double delay = 0);
  // Callbacks now; the memory goes at the end of the frame.
  void destroy_immediate(SceneObject& obj);
  void destroy_immediate(Component& c);
  // Moves the object's root out of the scene so that loads leave it alone.
  void keep_across_loads(SceneObject& obj);

  // ---- Look-ups (active objects only) ---------------------------------------------------
  SceneObject* find_with_tag(std::string_view tag) const;
  std::vector<SceneObject*> find_all_with_tag(std::string_view tag) const;
  template <class T>
  T* find_first() const {
    if (none_of_type<T>()) return nullptr;
    T* found = nullptr;
    walk_active([&](SceneObject& o) {
      found = o.get<T>();
      return found == nullptr;
    });
    return found;
  }
  // The same, kept in the runtime's slot for T while its object stays active, so that the
  // calls after the first search nothing (a manager or panel the game asks for every car).
  template <class T>
  T* find_first_kept() {
    Ref<T>& kept = singletons_.slot<T>();
    if (T* t = kept.get(); t != nullptr && t->object().active_in_hierarchy()) return t;
    kept = find_first<T>();
    return kept.get();
  }
  // Gives `c` that slot unless an active one holds it: one that takes it as it wakes is found
  // by the first look-up without a search.
  template <class T>
  void offer_kept(T& c) {
    Ref<T>& kept = singletons_.slot<T>();
    if (T* t = kept.get(); t == nullptr || !t->object().active_in_hierarchy()) kept = &c;
  }
  template <class T>
  std::vector<T*> find_all() const {
    std::vector<T*> out;
    if (none_of_type<T>()) return out;
    walk_active([&](SceneObject& o) {
      o.append_all<T>(out);
      return true;
    });
    return out;
  }
  // True when no component of this runtime that is not destroyed is a T, told by the classes
  // alone: a search for a type the scene lacks then walks nothing. False when it cannot tell.
  template <class T>
  bool none_of_type() const {
    for (ComponentClass* cls : classes_.list) {
      if (cls == nullptr || cls->members == 0) continue;
      // Not known from the types alone: learnt from a component of the class, while one's
      // memory is in place.
      if (cls->template converts<T>(cls->sample) >= 0) return false;
    }
    return true;
  }
  // Path of names from a root of the active scene (or of the kept objects), active or not.
  SceneObject* find_path(std::string_view path) const;

  // ---- Scenes -----------------------------------------------------------------------------
  void register_scene(int build_index, std::string name, SceneBuilder builder);
  bool has_scene(int build_index) const { return catalog_.count(build_index) != 0; }
  // Scene requests queue. Each one, at once or in the background, of the same scene or
  // another, replaces the scenes in its turn: the oldest request takes effect at the end of a
  // frame once it is ready (at once: the frame it was made in; in the background: the frame
  // its load completes), one request per frame. An unknown build number is refused.
  void load_scene(int build_index);
  // Never null: a refused load reports refused() and never finishes.
  std::shared_ptr<SceneLoadOp> load_scene_async(int build_index);
  // Outside a frame: replaces the scenes now (used to boot the game and by tests).
  void open_scene_now(int build_index);
  const Scene& active_scene() const { return *active_; }
  Scene& persistent_scene() { return *persistent_; }
  int scene_load_frames() const { return scene_load_frames_; }
  void set_scene_load_frames(int n) { scene_load_frames_ = n < 1 ? 1 : n; }

  // ---- Routines ---------------------------------------------------------------------------
  RoutineHandle start_routine(Component& owner, Routine r);
  void stop_routine(RoutineHandle h);
  void stop_routines_of(Component& owner);
  bool routine_running(RoutineHandle h) const;
  std::size_t routine_count() const;

  // ---- Services ---------------------------------------------------------------------------
  template <class T>
  T& service() {
    if (T* s = find_service<T>()) return *s;
    return install(std::make_unique<T>(*this));
  }
  template <class T>
  T* find_service() const {
    const std::size_t id = service_type_id<T>();
    return id < service_slots_.size() ? static_cast<T*>(service_slots_[id]) : nullptr;
  }
  // Puts a service in place (a fake in tests); replaces one of the same type.
  template <class T>
  T& install(std::unique_ptr<T> s) {
    T& ref = *s;
    install_service(service_type_id<T>(), std::move(s));
    return ref;
  }

  // Work to run at the start of a later frame (at least the next one).
  void post(int frames, std::function<void()> fn);

  // Scene singletons' instances, one slot per class (see singleton.h).
  SingletonSlots& singletons() { return singletons_; }

  // ---- Application ------------------------------------------------------------------------
  PreferenceStore& prefs() { return *prefs_; }
  const PreferenceStore& prefs() const { return *prefs_; }
  Log& log() { return log_; }
  const Log& log() const { return log_; }

  // Random integer in [min, max); min when the range is empty.
  int random_range(int min, int max);
  float random_value();  // in [0, 1)
  void seed_random(std::uint64_t seed);

  LocalDate today() const { return today_; }
  void set_today(LocalDate d) { today_ = d; }

  // Quit hooks run on live components, the scenes are torn down and the store is flushed.
  void quit();
  bool quit_requested() const { return quit_requested_; }
  void open_url(std::string url) { opened_urls_.push_back(std::move(url)); }
  const std::vector<std::string>& opened_urls() const { return opened_urls_; }

  // Asked for by the game; the host's loop reads it. -1 means the platform default.
  int target_frame_rate() const { return target_frame_rate_; }
  void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;
  friend std::uint32_t frame_time_bits(const HandleTable*);

  struct RoutineSlot {
    Routine::Handle h;
    Component* owner = nullptr;
    std::uint64_t id = 0;
    bool running = false;
    bool dead = false;
  };
  struct Delayed {
    WeakHandle target;
    SceneObject* object = nullptr;
    Component* component = nullptr;
    std::int64_t due_us = 0;
  };
  struct Posted {
    std::uint64_t frame;
    std::function<void()> fn;
  };

  template <class Name>
  SceneObject& new_object(Name&& name, SceneObject* parent, Scene* scene);
  template <class Name>
  SceneObject& make_object(Name&& name, SceneObject* parent);
  void finish_build(SceneObject& root);
  void refresh_activity(SceneObject& obj);
  void activate_subtree(SceneObject& obj);
  void deactivate_subtree(SceneObject& obj);
  void enable_component(Component& c);
  void disable_component(Component& c);
  void component_attached(Component& c);
  void component_enabled_changed(Component& c);
  // `order`, when given, receives the subtree parent first, as teardown walks it.
  void mark_destroyed(SceneObject& obj, std::vector<SceneObject*>* order = nullptr);
  void mark_destroyed(Component& c);
  void teardown(SceneObject& obj, bool callbacks = true);
  // The same with the subtree's order already walked (by mark_destroyed just before).
  void teardown_walked(SceneObject& obj, const std::vector<SceneObject*>& order, bool callbacks);
  void teardown(Component& c);
  void flush_destroys();
  // Frees what was destroyed; an unloaded scene's objects only a slice a frame, unless `all`.
  void release_garbage(bool all = false);
  void drop_destroyed_starts();
  void retire_unloaded();
  void detach_from_tree(SceneObject& obj);
  void reparented(SceneObject& obj, Transform* old_parent);
  void unload_scene(Scene& scene);
  void do_load_scene(int build_index);
  void advance_background_loads();
  void resume(std::size_t index);
  void kill(RoutineSlot& slot);
  void run_pass(Pass pass);
  void join_batches(Component& c);
  static constexpr unsigned kAllPasses = (1u << kPassCount) - 1;
  static ComponentClass* class_of(const Component& c);
  void leave_batches(Component& c, unsigned passes);
  // The same with its class already at hand.
  void leave_batches(Component& c, unsigned passes, ComponentClass* cls);
  void set_calls(Component& c, bool on);
  void rebuild_runs(int pass);
  void compact_batches();
  void run_routines(bool end_of_frame_phase);
  void sweep_routines();
  // Active objects of the active and the kept scene, parent first; a false visit stops it.
  template <class Visit>
  void walk_active(Visit&& visit) const {
    for (const Scene* s : {active_.get(), persistent_.get()}) {
      for (SceneObject* root : s->roots()) {
        const bool go_on = walk_subtree(*root, [&](SceneObject& o) {
          if (o.destroyed() || !o.active_in_hierarchy()) return Walk::Over;
          return visit(o) ? Walk::Into : Walk::Stop;
        });
        if (!go_on) return;
      }
    }
  }
  // The number of a tag's text in this runtime, given one the first time it is set.
  std::uint32_t intern_tag(std::string_view text);
  const std::string& tag_text(std::uint32_t id) const { return tag_texts_[id]; }
  void set_tag(SceneObject& obj, std::uint32_t id);
  // The one object a walk of the active objects would find with the tag, null when it finds
  // none; false when it finds more than one, told by the tag's holders alone.
  bool sole_holder(std::uint32_t id, SceneObject*& found) const;
  // Whether a walk of the active objects reaches `obj`.
  bool reached(const SceneObject& obj) const;
  void install_service(std::size_t type_id, std::unique_ptr<Service> s);
  // Components look services up as they enable: an index, not a hash of the type's name.
  template <class T>
  static std::size_t service_type_id() {
    return type_number<Service, T>();
  }

  // The pools' memory, components' and objects': before them all, so that it goes last.
  ChunkArena arena_;
  // Per component class, by its id (null for a class not used here): the pool and the
  // batches, in the arena. Before the objects, whose components give their memory back to the
  // pools.
  struct Classes {
    std::vector<ComponentClass*> list;
    Classes() = default;
    Classes(const Classes&) = delete;
    Classes& operator=(const Classes&) = delete;
    ~Classes() {
      for (ComponentClass* cls : list)
        if (cls != nullptr) cls->~ComponentClass();
    }
  };
  Classes classes_;
  struct Run {
    ComponentClass* cls;
    std::uint32_t begin;
    std::uint32_t end;
  };
  struct PassRuns {
    std::vector<Run> runs;
    std::vector<ComponentClass*> classes;  // those with a batch in this pass
    std::uint64_t last_seq = 0;            // the newest member's first-enable number
    bool dirty = false;                    // runs to be rebuilt before the pass
  };
  PassRuns runs_[kPassCount];
  std::vector<ComponentClass*> to_compact_;
  std::vector<std::uint64_t> enable_seqs_;  // by handle slot: first-enable numbers, 0 before
  std::uint64_t next_enable_seq_ = 1;
  int passes_running_ = 0;

  // Objects and components. The objects live in a pool of their own (chunks that never move,
  // freed slots reused): a scene's build makes hundreds, and the allocator's search for each
  // was a good part of it. Before the objects, which give their memory back to it.
  struct ObjectDelete {
    ComponentPool* pool = nullptr;
    void operator()(SceneObject* o) const noexcept;
  };
  using ObjectPtr = std::unique_ptr<SceneObject, ObjectDelete>;
  ComponentPool object_pool_{sizeof(SceneObject), alignof(SceneObject), arena_};
  std::vector<ObjectPtr> objects_;
  std::vector<ObjectPtr> object_graveyard_;
  std::vector<ComponentPtr> component_graveyard_;
  // A replaced scene's objects: out of every list and unreachable, so their memory goes back
  // over the frames after the change instead of in the change's frame.
  // A queue freed from `unloaded_head_` on; its storage is kept from change to change.
  std::vector<ObjectPtr> unloaded_;
  std::size_t unloaded_head_ = 0;
  std::size_t unloaded_fresh_ = 0;    // those at the back from the newest unload's frame
  std::uint64_t unloaded_frame_ = 0;  // the frame of the newest unload
  std::vector<Component*> pending_starts_;
  std::vector<Component*> starts_now_;  // the frame's starts, swapped with pending_starts_
  std::vector<SceneObject*> pending_object_destroys_;
  std::vector<Component*> pending_component_destroys_;
  std::vector<Delayed> delayed_;
  int building_ = 0;
  // Lists the walks that collect objects before calling back reuse; a callback may start
  // another such walk, so each level of nesting has its own.
  class ScratchList;
  std::deque<std::vector<SceneObject*>> scratch_;
  std::size_t scratch_used_ = 0;

  // Tags by number, and the numbers by text: an object holds a number, and a look-up by tag
  // compares numbers (a text never set is held by no object). The deque keeps each text in place.
  std::deque<std::string> tag_texts_{"Untagged"};
  std::unordered_map<std::string_view, std::uint32_t> tag_ids_{{tag_texts_.front(), 0}};
  // By tag number (none for "Untagged"): the objects given the tag and not given another since,
  // each with its handle, so that a look-up for a tag few objects hold checks those instead of
  // walking the tree. A destroyed one reads as dead by its handle, and is dropped by the next
  // look-up of its tag or before its list would grow.
  struct TagHolder {
    SceneObject* obj;
    WeakHandle handle;
  };
  using TagHolders = SmallVector<TagHolder, 2>;
  mutable std::vector<TagHolders> tag_holders_;
  static void prune(TagHolders& h);

  // Scenes.
  std::map<int, SceneEntry> catalog_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> staging_;
  Scene* target_scene_ = nullptr;
  struct SceneRequest {
    int build_index;
    std::shared_ptr<SceneLoadOp> op;  // null for a load at once
  };
  std::deque<SceneRequest> scene_requests_;
  std::map<const ObjectTemplate*, std::pair<TemplateRef, SceneObject*>> prototypes_;
  int scene_load_frames_ = 5;

  // Routines.
  std::vector<RoutineSlot> routines_;
  std::uint64_t next_routine_id_ = 1;
  bool in_end_of_frame_phase_ = false;
  int resume_depth_ = 0;

  // Time.
  std::uint64_t frame_ = 0;
  std::int64_t time_us_ = 0;
  std::int64_t unscaled_time_us_ = 0;
  std::int64_t delta_us_ = 0;
  std::int64_t unscaled_delta_us_ = 0;
  std::uint32_t delta_time_bits_ = 0;
  float unscaled_delta_time_ = 0;
  double last_dt_ = std::numeric_limits<double>::quiet_NaN();  // never equal: the first frame converts
  float last_time_scale_ = 1.0f;
  std::int64_t fixed_accumulator_us_ = 0;
  float time_scale_ = 1.0f;
  bool in_step_ = false;

  // Services and the rest.
  std::vector<std::unique_ptr<Service>> services_;
  std::vector<Service*> service_slots_;  // by service type id; null where none is installed
  SingletonSlots singletons_;
  std::vector<Posted> posted_;
  Log log_;  // before the store, which writes its error lines here
  std::unique_ptr<PreferenceStore> prefs_;
  std::uint64_t rng_state_ = 0;
  LocalDate today_;
  bool quit_requested_ = false;
  bool tearing_down_ = false;
  std::vector<std::string> opened_urls_;
  int target_frame_rate_ = -1;

  friend struct Routine::promise_type;
  friend struct WaitSeconds;
};

inline std::uint32_t frame_time_bits(const HandleTable* table) {
  return static_cast<const Runtime*>(table)->delta_time_bits_;
}
inline Runtime& Component::rt() const { return static_cast<Runtime&>(*handle_table()); }
inline Runtime& SceneObject::runtime() const { return static_cast<Runtime&>(*handle_table()); }

}  // namespace platform
