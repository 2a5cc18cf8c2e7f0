/*
 * Keeps trees of objects with components alive on a frame clock: step delivers posted work, starts
 * components, runs their fixed, update and late passes, resumes coroutines, then carries out
 * destroys and scene changes. Passes walk per-class arrays merged in order of first enable, so
 * callbacks blank entries there and the arrays are closed up later. Destruction has three stages:
 * marking kills handles, teardown calls back and unlinks, and release_garbage frees memory once no
 * pass is running. Builds raise building_, which holds back wake and enable until finish_build has
 * the whole tree in place.
 */
#include "platform/core/runtime.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {
constexpr int kMaxDestroyRounds = 64;  // destroys queued by on_destroy, round after round
// Objects of an unloaded scene freed a frame: at least this many, and at least a 32nd of those
// waiting, so that the backlog stays bounded however often scenes change.
constexpr std::size_t kUnloadedSlice = 8;
// The share overtakes the floor of 8 above 256 waiting objects: 3200 waiting free 100 in a frame,
// 100 waiting free 8.
constexpr std::size_t kUnloadedShare = 32;

// Rounds to the nearest microsecond, so a 60th of a second becomes 16667. A negative input keeps
// its sign.
std::int64_t to_us(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * 1e6)); }

std::string not_in_build(int build_index) {
  return "Scene with build index " + std::to_string(build_index) +
         " couldn't be loaded because it is not in the build";
}
}  // namespace

// A component that sits in its object's list answers with its registered class name. Otherwise the
// name comes from the C++ type with its namespaces cut off, so "game::Door" gives "Door"; if
// demangling fails, the raw type name is used.
std::string Component::class_name() const {
  if (const ComponentClass* cls = Runtime::class_of(*this)) return cls->name();
  int status = 0;
  const char* mangled = typeid(*this).name();
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && d != nullptr) ? d : mangled;
  // __cxa_demangle allocates with malloc, so the buffer is ours to free; on failure it is null,
  // which free accepts.
  std::free(d);
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Returns the first match in root order, active or not. Roots that are marked destroyed but still
// linked until the frame's end are passed over.
SceneObject* Scene::find_root(std::string_view name) const {
  for (SceneObject* r : roots_)
    if (!r->destroyed() && r->name() == name) return r;
  return nullptr;
}

// Borrows a reusable object list for one scope. Tree walks nest when a callback starts another
// walk, and each nested borrower gets its own list. Borrowers must end in reverse order, because
// giving back just lowers the count, and the pool must not move its lists when it grows, because
// outer borrowers hold pointers into it.
class Runtime::ScratchList {
 public:
  explicit ScratchList(Runtime& rt) : rt_(rt) {
    if (rt.scratch_used_ == rt.scratch_.size()) rt.scratch_.emplace_back();
    list_ = &rt.scratch_[rt.scratch_used_++];
  }
  ~ScratchList() {
    // Clearing keeps the capacity, so the next borrower at this depth seldom allocates.
    list_->clear();
    --rt_.scratch_used_;
  }
  ScratchList(const ScratchList&) = delete;
  ScratchList& operator=(const ScratchList&) = delete;
  std::vector<SceneObject*>& list() { return *list_; }

 private:
  Runtime& rt_;
  std::vector<SceneObject*>* list_;
};

// Objects are built by placement new in pool memory, so the destructor is called by hand and the
// memory goes back to the pool; a plain delete would hand it to the wrong allocator.
void Runtime::ObjectDelete::operator()(SceneObject* o) const noexcept {
  o->~SceneObject();
  pool->release(o);
}

// ---- Construction ---------------------------------------------------------------------------

Runtime::Runtime(RuntimeConfig config)
    : active_(std::make_unique<Scene>(-1, "")),
      persistent_(std::make_unique<Scene>(-1, "DontDestroyOnLoad")),
      staging_(std::make_unique<Scene>(-1, "Templates")),
      scene_load_frames_(config.scene_load_frames < 1 ? 1 : config.scene_load_frames),
      prefs_(config.prefs ? std::move(config.prefs) : std::make_unique<MemoryPreferenceStore>()),
      today_(config.date ? *config.date : system_today()) {
  target_scene_ = active_.get();
  // Room for a few scenes' worth from the start, so that the first scene changes of a launch do
  // not grow these one doubling at a time.
  constexpr std::size_t kObjects = 1024;
  constexpr std::size_t kHandles = 4 * kObjects;  // objects and components
  HandleTable::reserve(kHandles);
  enable_seqs_.reserve(kHandles);
  objects_.reserve(kObjects);
  object_graveyard_.reserve(kObjects);
  unloaded_.reserve(kObjects);  // the two swap buffers at a scene change
  component_graveyard_.reserve(kObjects / 4);
  pending_starts_.reserve(kObjects / 2);
  starts_now_.reserve(kObjects / 2);
  classes_.list.reserve(256);
  tag_ids_.reserve(64);  // a game's few dozen tags without a rehash in a scene's build
  tag_holders_.reserve(64);
  seed_random(config.seed);
  log_.set_clock([this] { return time(); });
  prefs_->attach_log(log_);
}

// Frees everything without on_disable or on_destroy. Coroutine frames go first, because their
// locals may refer to the components that own them.
Runtime::~Runtime() {
  tearing_down_ = true;
  for (auto& slot : routines_)
    if (slot.h) slot.h.destroy();
  routines_.clear();
  pending_starts_.clear();
  // Components go before the services they may still talk to in their destructors.
  objects_.clear();
  object_graveyard_.clear();
  component_graveyard_.clear();
  unloaded_.clear();
  while (!services_.empty()) services_.pop_back();
}

// ---- Frame loop -----------------------------------------------------------------------------

void Runtime::step(double dt) {
  // A callback that calls step gets no frame at all: neither the clock nor the frame number moves.
  if (in_step_) return;  // a frame never nests
  in_step_ = true;
  ++frame_;
  // Frames mostly repeat the last one's length and scale: the roundings are done once for them.
  if (dt != last_dt_ || time_scale_ != last_time_scale_) {
    last_dt_ = dt;
    last_time_scale_ = time_scale_;
    unscaled_delta_us_ = to_us(dt < 0 ? 0 : dt);
    // The scale applies to the already rounded length: 16667 at scale 0.5 is 8333.5, which rounds
    // to 8334. At scale 0 game time stands still while unscaled time goes on.
    delta_us_ = static_cast<std::int64_t>(std::llround(static_cast<double>(unscaled_delta_us_) * time_scale_));
    delta_time_bits_ = std::bit_cast<std::uint32_t>(static_cast<float>(delta_us_) * 1e-6f);
    unscaled_delta_time_ = static_cast<float>(unscaled_delta_us_) * 1e-6f;
  }
  unscaled_time_us_ += unscaled_delta_us_;
  time_us_ += delta_us_;

  // 1. Deliveries.
  if (!posted_.empty()) {
    // posted_ gets its new contents before the first function runs, so a function may post again
    // without disturbing this loop; the new entry is due in a later frame at the earliest.
    // Functions due together run in the order they were posted.
    std::vector<Posted> due;
    std::vector<Posted> later;
    for (auto& p : posted_) (p.frame <= frame_ ? due : later).push_back(std::move(p));
    posted_ = std::move(later);
    for (auto& p : due) p.fn();
  }
  // By index with the size read afresh, here and in the other service loops, because a callback
  // may install a service and make the vector reallocate.
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->deliver();
  if (!scene_requests_.empty()) advance_background_loads();

  // 2. Pending starts.
  if (!pending_starts_.empty()) {
    std::vector<Component*>& starts = starts_now_;
    // After the swap, components enabled by an on_start collect in the other list and start in the
    // next frame.
    starts.swap(pending_starts_);
    ++passes_running_;  // a start that quits must not free the ones still in the list
    for (Component* c : starts) {
      // Cleared before the checks, so that a component skipped here for being inactive is queued
      // again by its next enable_component.
      c->start_pending_ = false;
      if (c->destroyed_ || c->started_) continue;
      if (!c->is_active_and_enabled()) continue;  // started when next enabled
      c->started_ = true;
      // Joined before on_start runs: a disable or destroy made by on_start then finds the entry to
      // blank, and the passes of this same frame already include the component.
      join_batches(*c);
      c->on_start();
    }
    --passes_running_;
    starts.clear();
  }

  // 3. Fixed steps.
  fixed_accumulator_us_ += delta_us_;
  // Runs zero, one or several times in a frame and carries the rest over: with 2.5 steps' worth in
  // hand it runs two and keeps half a step.
  while (fixed_accumulator_us_ >= kFixedStepUs) {
    fixed_accumulator_us_ -= kFixedStepUs;
    run_pass(Pass::Fixed);
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->fixed_step(kFixedStepUs * 1e-6);
  }

  // 4. Updates.
  run_pass(Pass::Update);

  // 5. Routines.
  if (!routines_.empty()) run_routines(false);

  // 6. Late updates.
  run_pass(Pass::Late);

  // 7. End-of-frame waits.
  in_end_of_frame_phase_ = true;
  if (!routines_.empty()) run_routines(true);
  in_end_of_frame_phase_ = false;

  // 8. Destroys.
  if (!delayed_.empty()) {
    // Split before marking, as with the deliveries. Delays are measured in game time, so they
    // stall at time scale 0.
    std::vector<Delayed> due;
    std::vector<Delayed> later;
    for (auto& d : delayed_) (d.due_us <= time_us_ ? due : later).push_back(d);
    delayed_ = std::move(later);
    for (auto& d : due) {
      // The target may have been destroyed another way since, and its memory freed. The handle is
      // therefore asked before the raw pointer is touched.
      if (!d.target.alive()) continue;
      if (d.object != nullptr)
        mark_destroyed(*d.object);
      else
        mark_destroyed(*d.component);
    }
  }
  if (!pending_object_destroys_.empty() || !pending_component_destroys_.empty()) flush_destroys();

  // 9. Scene change: the oldest request, once ready.
  if (!scene_requests_.empty() && (!scene_requests_.front().op || scene_requests_.front().op->loaded_)) {
    // Taken off the queue before the load, so that requests made while the new scene builds line
    // up behind it. One request is served per frame, and a front request still loading holds back
    // those behind it.
    const SceneRequest request = std::move(scene_requests_.front());
    scene_requests_.pop_front();
    do_load_scene(request.build_index);
    if (request.op) {
      request.op->done_ = true;
      request.op->progress_ = 1.0f;
    }
  }

  // 10. End of frame.
  if (!routines_.empty()) sweep_routines();
  release_garbage();
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->end_frame();
  // Preferences changed during the frame are flushed together here, once.
  if (prefs_->dirty()) prefs_->flush();
  in_step_ = false;
}

// Calls one pass's members in order of first enable. A run is a stretch of one class's array whose
// members are neighbours in that order, so the class's function handles the stretch in one call.
// Null pointers in the range stand for members that are disabled or gone.
void Runtime::run_pass(Pass pass) {
  const int p = static_cast<int>(pass);
  PassRuns& pr = runs_[p];
  if (pr.dirty) rebuild_runs(p);
  // Members join only at the pending starts and leave only at the end of the frame, so the
  // runs and the batches' storage stay put while the pass runs.
  ++passes_running_;
  for (const Run& r : pr.runs) {
    Component* const* calls = r.cls->batches[p].calls.data();
    r.cls->runs[p](calls + r.begin, calls + r.end, this);
  }
  --passes_running_;
}

// Searches the owning object's component list, whose deleters carry the class. A component that
// teardown has taken out of the list yields null, so callers must allow for that.
ComponentClass* Runtime::class_of(const Component& c) {
  if (c.object_ != nullptr)
    for (const ComponentPtr& p : c.object_->components_)
      if (p.get() == &c) return p.get_deleter().cls;
  return nullptr;
}

// Enters a started component into the arrays of each pass its class implements. The position
// follows its first-enable number, not the time of its start.
void Runtime::join_batches(Component& c) {
  ComponentClass* cls = class_of(c);
  if (cls == nullptr) return;
  const std::uint64_t seq = enable_seqs_[c.handle_slot()];
  for (int p = 0; p < kPassCount; ++p) {
    const unsigned bit = 1u << p;
    // Passes over what the class does not implement, what skip_pass declined and what the
    // component has already joined, so a second call adds nothing.
    if (cls->runs[p] == nullptr || (c.skips_ & bit) != 0 || (c.batched_ & bit) != 0) continue;
    PassBatch& b = cls->batches[p];
    PassRuns& pr = runs_[p];
    // A class is listed once per pass, when its first member joins; rebuild_runs merges the listed
    // classes.
    if (!cls->listed[p]) {
      cls->listed[p] = true;
      pr.classes.push_back(cls);
    }
    // A scene's starts join one after another: room for the class's members at once rather
    // than a doubling at every power of two.
    if (b.seqs.size() == b.seqs.capacity()) b.reserve(std::max(cls->members, 2 * b.seqs.size()));
    // A member that is not live still takes its place, with a null call that set_calls fills in
    // later.
    Component* call = c.live_ ? &c : nullptr;
    if (seq > pr.last_seq) {
      // The newest of the pass: it goes last, onto the last run when that run is its class's.
      const auto at = static_cast<std::uint32_t>(b.seqs.size());
      b.seqs.push_back(seq);
      b.members.push_back(&c);
      b.calls.push_back(call);
      pr.last_seq = seq;
      // With runs A[0,2) and B[0,1), a new A member opens a third run A[2,3), while a new B member
      // extends the last one to B[0,2). When a rebuild is already due, the runs are left alone.
      if (!pr.dirty) {
        if (!pr.runs.empty() && pr.runs.back().cls == cls && pr.runs.back().end == at)
          ++pr.runs.back().end;
        else
          pr.runs.push_back({cls, at, at + 1});
      }
    } else {
      // Enabled long ago, started only now: into its place by first-enable number.
      const auto at = std::upper_bound(b.seqs.begin(), b.seqs.end(), seq) - b.seqs.begin();
      // The three arrays are parallel, so each gets its insertion at the same index. Number 5
      // joining 3, 8, 9 goes in at index 1.
      b.seqs.insert(b.seqs.begin() + at, seq);
      b.members.insert(b.members.begin() + at, &c);
      b.calls.insert(b.calls.begin() + at, call);
      // The insertion shifts the later members, and the runs' stored indexes no longer fit.
      pr.dirty = true;
    }
    c.batched_ |= bit;
  }
}

// Tests the bits first, since finding the class costs a search through the object's components.
void Runtime::leave_batches(Component& c, unsigned passes) {
  if ((passes & c.batched_) != 0) leave_batches(c, passes, class_of(c));
}

// Takes a component out of the given passes. Its entry is blanked rather than erased, because a
// pass may be walking the arrays right now. Its number stays in seqs, which keeps them sorted for
// later searches until compact_batches closes the gap.
void Runtime::leave_batches(Component& c, unsigned passes, ComponentClass* cls) {
  passes &= c.batched_;
  if (passes == 0) return;
  c.batched_ &= ~passes;
  if (cls == nullptr) return;
  const std::uint64_t seq = enable_seqs_[c.handle_slot()];
  for (int p = 0; p < kPassCount; ++p) {
    if ((passes & (1u << p)) == 0) continue;
    PassBatch& b = cls->batches[p];
    const std::size_t i = b.find(c, seq);
    if (i == PassBatch::npos) continue;
    b.calls[i] = nullptr;
    b.members[i] = nullptr;
    b.has_leavers = true;
    // One class may lose many members in a frame; the flag keeps it to a single entry in the
    // queue.
    if (!cls->compaction_queued) {
      cls->compaction_queued = true;
      to_compact_.push_back(cls);
    }
  }
}

// Switches a member's calls without moving it, so a component that is disabled and enabled again
// keeps its old turn. Before the component has joined a batch this does nothing.
void Runtime::set_calls(Component& c, bool on) {
  if (c.batched_ == 0) return;
  ComponentClass* cls = class_of(c);
  if (cls == nullptr) return;
  const std::uint64_t seq = enable_seqs_[c.handle_slot()];
  for (int p = 0; p < kPassCount; ++p) {
    if ((c.batched_ & (1u << p)) == 0) continue;
    PassBatch& b = cls->batches[p];
    const std::size_t i = b.find(c, seq);
    if (i != PassBatch::npos) b.calls[i] = on ? &c : nullptr;
  }
}

// Closes the gaps left by leave_batches and keeps the order: a, null, c becomes a, c. This moves
// entries in the arrays, so release_garbage calls it when no pass is running.
void Runtime::compact_batches() {
  for (ComponentClass* cls : to_compact_) {
    cls->compaction_queued = false;
    for (int p = 0; p < kPassCount; ++p) {
      PassBatch& b = cls->batches[p];
      if (!b.has_leavers) continue;
      b.has_leavers = false;
      std::size_t kept = 0;
      for (std::size_t i = 0; i < b.members.size(); ++i) {
        if (b.members[i] == nullptr) continue;
        b.members[kept] = b.members[i];
        b.calls[kept] = b.calls[i];
        b.seqs[kept] = b.seqs[i];
        ++kept;
      }
      b.members.resize(kept);
      b.calls.resize(kept);
      b.seqs.resize(kept);
      runs_[p].dirty = true;
    }
  }
  to_compact_.clear();
}

// Recomputes the call order of a pass from the sorted batches. With A holding numbers 1, 2, 5 and
// B holding 3, 4, the result is A[0,2), B[0,2), A[2,3).
void Runtime::rebuild_runs(int p) {
  PassRuns& pr = runs_[p];
  pr.dirty = false;
  pr.runs.clear();
  // A merge of the classes' batches by first-enable number: each run is as long as its
  // batch stays ahead of every other batch's next member.
  struct Head {
    std::uint64_t seq;
    ComponentClass* cls;
    std::uint32_t at;
  };
  // The standard heap keeps its largest element in front; comparing the other way round puts the
  // smallest number there.
  const auto later = [](const Head& a, const Head& b) { return a.seq > b.seq; };
  std::vector<Head> heads;
  for (ComponentClass* cls : pr.classes)
    if (!cls->batches[p].seqs.empty()) heads.push_back({cls->batches[p].seqs[0], cls, 0});
  std::make_heap(heads.begin(), heads.end(), later);
  while (!heads.empty()) {
    std::pop_heap(heads.begin(), heads.end(), later);
    const Head h = heads.back();
    heads.pop_back();
    // When no other batch is left, the bound is the largest value, and the run takes in the rest
    // of its batch.
    const std::uint64_t bound = heads.empty() ? UINT64_MAX : heads.front().seq;
    const std::vector<std::uint64_t>& seqs = h.cls->batches[p].seqs;
    auto end = h.at + 1;
    while (end < seqs.size() && seqs[end] < bound) ++end;
    pr.runs.push_back({h.cls, h.at, end});
    if (end < seqs.size()) {
      heads.push_back({seqs[end], h.cls, end});
      std::push_heap(heads.begin(), heads.end(), later);
    }
  }
}

void Runtime::run_frames(int n, double dt) {
  for (int i = 0; i < n; ++i) step(dt);
}

// Runs whole frames until the unscaled clock has moved by at least the given time: one second at
// 0.3 takes four frames. It needs a dt that rounds to at least one microsecond and a call from
// outside a frame, since step alone moves the clock.
void Runtime::run_seconds(double seconds, double dt) {
  const std::int64_t end = unscaled_time_us_ + to_us(seconds);
  while (unscaled_time_us_ < end) step(dt);
}

// Counts in frames from the current one and waits at least one: posted in frame 10, a count of 3
// runs in frame 13, and a count of 0 in frame 11.
void Runtime::post(int frames, std::function<void()> fn) {
  posted_.push_back({frame_ + static_cast<std::uint64_t>(frames < 1 ? 1 : frames), std::move(fn)});
}

// ---- Objects --------------------------------------------------------------------------------

template <class Name>
SceneObject& Runtime::new_object(Name&& name, SceneObject* parent, Scene* scene) {
  ObjectPtr obj(::new (object_pool_.allocate()) SceneObject(*this, std::forward<Name>(name)), ObjectDelete{&object_pool_});
  SceneObject& ref = *obj;
  // The object remembers its place in the store, so teardown can remove it without a search.
  ref.store_index_ = static_cast<std::uint32_t>(objects_.size());
  // Made during a build, it stays unbuilt, and the activity functions leave it alone until
  // finish_build.
  ref.built_ = building_ == 0;
  objects_.push_back(std::move(obj));
  if (parent != nullptr) {
    ref.transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&ref.transform_);
  } else {
    // Just a root names its scene. A child's scene is found by climbing to its root, so its own
    // pointer stays null.
    ref.scene_ = scene;
    scene->roots_.push_back(&ref);
  }
  return ref;
}

// During a build, a parentless object goes to the scene being built and nothing wakes yet. Outside
// one it goes to the active scene and becomes active before this returns.
template <class Name>
SceneObject& Runtime::make_object(Name&& name, SceneObject* parent) {
  SceneObject& obj = new_object(std::forward<Name>(name), parent, building_ > 0 ? target_scene_ : active_.get());
  if (building_ == 0) refresh_activity(obj);
  return obj;
}

SceneObject& Runtime::create_object(std::string_view name, SceneObject* parent) { return make_object(name, parent); }

SceneObject& Runtime::create_object(std::string&& name, SceneObject* parent) {
  return make_object(std::move(name), parent);
}

// The flags must be set on the whole subtree first: activation stops at an unbuilt object and
// would leave its branch asleep.
void Runtime::finish_build(SceneObject& root) {
  walk_subtree(root, [](SceneObject& o) {
    o.built_ = true;
    return Walk::Into;
  });
  refresh_activity(root);
}

// Builds the template in the staging scene, moves the root to the active scene and then wakes it.
SceneObject& Runtime::instantiate(const TemplateRef& tpl) {
  ++building_;
  Scene* saved = target_scene_;
  target_scene_ = staging_.get();
  SceneObject& root = create_object(tpl->name + "(Clone)");
  if (tpl->build) tpl->build(root);
  target_scene_ = saved;
  --building_;
  // Move the root from the staging area into the active scene.
  auto& st = staging_->roots_;
  st.erase(std::remove(st.begin(), st.end(), &root), st.end());
  root.scene_ = active_.get();
  active_->roots_.push_back(&root);
  // Skipped inside an outer build. The two overloads below rely on this: they raise building_
  // first, set the pose or parent, and then call finish_build themselves.
  if (building_ == 0) finish_build(root);
  return root;
}

SceneObject& Runtime::instantiate(const TemplateRef& tpl, Vec3 position, Quat rotation) {
  ++building_;  // pose first, so that wake and enable see it
  SceneObject& root = instantiate(tpl);
  root.transform_.set_position(position);
  root.transform_.set_rotation(rotation);
  --building_;
  if (building_ == 0) finish_build(root);
  return root;
}

SceneObject& Runtime::instantiate(const TemplateRef& tpl, Transform& parent) {
  // Held back so that on_wake and on_enable already see the parent, and so that activity is worked
  // out from it.
  ++building_;
  SceneObject& root = instantiate(tpl);
  auto& roots = active_->roots_;
  roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
  root.scene_ = nullptr;
  root.transform_.parent_ = &parent;
  parent.children_.push_back(&root.transform_);
  // The parent was set directly, without going through reparented, so the transform has to be told
  // of the change here.
  root.transform_.moved();
  --building_;
  if (building_ == 0) finish_build(root);
  return root;
}

// Builds a template once in the staging scene and hands the same object out again afterwards.
// finish_build is not called on it, so its components do not wake.
const SceneObject& Runtime::prototype(const TemplateRef& tpl) {
  auto it = prototypes_.find(tpl.get());
  if (it != prototypes_.end()) return *it->second.second;
  ++building_;
  Scene* saved = target_scene_;
  target_scene_ = staging_.get();
  SceneObject& root = create_object(tpl->name);
  if (tpl->build) tpl->build(root);
  target_scene_ = saved;
  --building_;
  prototypes_[tpl.get()] = {tpl, &root};
  return root;
}

// Expects the new parent to be set already, and brings the root lists and activity in line. A move
// from one parent to another touches no root list.
void Runtime::reparented(SceneObject& obj, Transform* old_parent) {
  Transform* now = obj.transform_.parent_;
  if (old_parent == nullptr && now != nullptr) {
    // Leaves the roots of its scene.
    Scene* s = obj.scene_;
    if (s != nullptr) s->roots_.erase(std::remove(s->roots_.begin(), s->roots_.end(), &obj), s->roots_.end());
    obj.scene_ = nullptr;
  } else if (old_parent != nullptr && now == nullptr) {
    // A child that becomes a root stays in the scene of the tree it left; if that tree has no
    // scene, it joins the active one.
    Scene* s = old_parent->root()->owner_->scene_;
    if (s == nullptr) s = active_.get();
    obj.scene_ = s;
    s->roots_.push_back(&obj);
  }
  if (obj.built_) refresh_activity(obj);
}

// Moves the whole tree, because scenes hold roots alone: calling this on a child carries its root
// and siblings along.
void Runtime::keep_across_loads(SceneObject& obj) {
  SceneObject& root = *obj.transform_.root()->owner_;
  Scene* s = root.scene_;
  if (s == persistent_.get() || s == nullptr) return;
  s->roots_.erase(std::remove(s->roots_.begin(), s->roots_.end(), &root), s->roots_.end());
  root.scene_ = persistent_.get();
  persistent_->roots_.push_back(&root);
}

// ---- Activity -------------------------------------------------------------------------------

void Runtime::refresh_activity(SceneObject& obj) {
  // Unbuilt objects wait for finish_build, and destroyed ones are left to teardown.
  if (!obj.built_ || obj.destroyed_) return;
  const SceneObject* p = obj.parent();
  // A root counts as having an active parent, except in the staging scene, where templates must
  // stay asleep.
  const bool parent_active = p == nullptr ? (obj.scene_ != staging_.get()) : p->active_in_hierarchy_;
  const bool now = obj.active_self_ && parent_active;
  // No change means no callbacks, so repeated calls do no harm. An object switched on under an
  // inactive parent ends here too.
  if (now == obj.active_in_hierarchy_) return;
  if (now)
    activate_subtree(obj);
  else
    deactivate_subtree(obj);
}

void Runtime::activate_subtree(SceneObject& obj) {
  // Flags first, parent first in child order; then callbacks, object by object.
  ScratchList scratch(*this);
  std::vector<SceneObject*>& order = scratch.list();
  walk_subtree(obj, [&](SceneObject& o) {
    // Over leaves out the whole branch: below an object that is itself switched off, nothing
    // becomes active.
    if (!o.active_self_ || !o.built_ || o.destroyed_ || o.active_in_hierarchy_) return Walk::Over;
    o.active_in_hierarchy_ = true;
    order.push_back(&o);
    return Walk::Into;
  });
  for (SceneObject* o : order) {
    // The size is read afresh because on_wake may add components. Those are woken as they are
    // attached, and the woken_ and live_ flags keep them from a second round here.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      // An earlier callback may have switched this object off or destroyed it, which ends its
      // turn.
      if (!o->active_in_hierarchy_ || o->destroyed_) break;
      Component* c = o->components_[i].get();
      if (c->destroyed_) continue;
      if (!c->woken_) {
        c->woken_ = true;
        c->on_wake();
        if (!o->active_in_hierarchy_ || o->destroyed_) break;
      }
      if (c->enabled_ && !c->live_ && !c->destroyed_) enable_component(*c);
    }
  }
}

void Runtime::deactivate_subtree(SceneObject& obj) {
  ScratchList scratch(*this);
  std::vector<SceneObject*>& order = scratch.list();
  walk_subtree(obj, [&](SceneObject& o) {
    if (!o.active_in_hierarchy_) return Walk::Over;
    // The whole subtree is marked inactive before the first on_disable, so callbacks see the final
    // state.
    o.active_in_hierarchy_ = false;
    order.push_back(&o);
    return Walk::Into;
  });
  for (SceneObject* o : order) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->live_) disable_component(*c);
      // Deactivating an object ends its components' routines for good. Disabling just the
      // component leaves them running, as disable_component does not stop them.
      stop_routines_of(*c);
    }
  }
}

void Runtime::enable_component(Component& c) {
  c.live_ = true;
  // The reference is finished with before on_enable, which may attach components and make this
  // vector reallocate.
  std::uint64_t& seq = enable_seqs_[c.handle_slot()];
  // Given at the first enable and kept through later ones. This number fixes the component's turn
  // in each pass it joins.
  if (seq == 0) seq = next_enable_seq_++;
  set_calls(c, true);
  c.on_enable();
  // The pending flag keeps a component that is switched off and on within a frame from being
  // queued twice.
  if (!c.started_ && !c.start_pending_) {
    c.start_pending_ = true;
    pending_starts_.push_back(&c);
  }
}

void Runtime::disable_component(Component& c) {
  // Cleared before the callback, so that on_disable cannot set off a second disable of the same
  // component.
  c.live_ = false;
  set_calls(c, false);
  c.on_disable();
}

// Works before and after the component joins: the recorded bit stops a later join_batches, and a
// membership that already exists is given up here.
void Component::skip_pass(Pass pass) {
  const int p = static_cast<int>(pass);
  skips_ |= 1u << p;
  if (joined()) rt().leave_batches(*this, 1u << p);
}

void Runtime::component_attached(Component& c) {
  // A slot freed by something destroyed is handed out again: the record starts afresh.
  const std::uint32_t slot = c.handle_slot();
  if (slot >= enable_seqs_.size()) enable_seqs_.resize(slot + 1);
  enable_seqs_[slot] = 0;
  SceneObject& o = *c.object_;
  // While its object is unbuilt or inactive, a component waits; activate_subtree wakes it later.
  if (!o.built_ || !o.active_in_hierarchy_ || o.destroyed_) return;
  c.woken_ = true;
  c.on_wake();
  // Each condition is tested anew because on_wake may have disabled, enabled or destroyed the
  // component, or switched its object off.
  if (c.enabled_ && !c.live_ && !c.destroyed_ && o.active_in_hierarchy_) enable_component(c);
}

void Runtime::component_enabled_changed(Component& c) {
  SceneObject& o = *c.object_;
  // While the object is inactive just the wish is kept; activate_subtree reads enabled_ when the
  // object comes on.
  if (c.destroyed_ || !o.built_ || !o.active_in_hierarchy_ || !c.woken_) return;
  if (c.enabled_ && !c.live_)
    enable_component(c);
  else if (!c.enabled_ && c.live_)
    disable_component(c);
}

// ---- Destruction ----------------------------------------------------------------------------

void Runtime::mark_destroyed(SceneObject& obj, std::vector<SceneObject*>* order) {
  if (obj.destroyed_) return;
  // Marks the whole subtree at once, so its handles, pass calls and routines end now, while
  // on_disable, on_destroy and the unlinking wait for teardown.
  walk_subtree(obj, [this, order](SceneObject& o) {
    if (order != nullptr) order->push_back(&o);
    o.destroyed_ = true;
    o.invalidate();
    for (auto& c : o.components_) {
      // A component destroyed earlier on its own has already left its class's member count and
      // must not be counted out twice.
      if (!c->destroyed_) {
        c->destroyed_ = true;
        ComponentClass* cls = c.get_deleter().cls;
        --cls->members;
        // Before invalidate, because the batches are searched by the number stored under the
        // component's handle slot.
        if (c->batched_ != 0) leave_batches(*c, kAllPasses, cls);
        c->invalidate();
        stop_routines_of(*c);
      }
    }
    return Walk::Into;
  });
  // The top of the subtree stands for all of it: teardown takes the descendants along.
  pending_object_destroys_.push_back(&obj);
}

void Runtime::mark_destroyed(Component& c) {
  if (c.destroyed_) return;
  c.destroyed_ = true;
  ComponentClass* cls = class_of(c);
  if (cls != nullptr) --cls->members;
  if (c.batched_ != 0) leave_batches(c, kAllPasses, cls);
  c.invalidate();
  stop_routines_of(c);
  pending_component_destroys_.push_back(&c);
}

// A delay in game seconds leaves the object fully alive until it is over; a zero or negative one
// marks it at once. When several requests name the same object, the earliest takes effect and the
// later ones find a dead handle.
void Runtime::destroy(SceneObject& obj, double delay) {
  if (obj.destroyed_) return;
  if (delay > 0) {
    delayed_.push_back({obj.handle(), &obj, nullptr, time_us_ + to_us(delay)});
    return;
  }
  mark_destroyed(obj);
}

void Runtime::destroy(Component& c, double delay) {
  if (c.destroyed_) return;
  if (delay > 0) {
    delayed_.push_back({c.handle(), nullptr, &c, time_us_ + to_us(delay)});
    return;
  }
  mark_destroyed(c);
}

void Runtime::destroy_immediate(SceneObject& obj) {
  if (obj.destroyed_) return;
  mark_destroyed(obj);
  // mark_destroyed has just put the object last in the queue. It is torn down right here, so the
  // entry must not reach flush_destroys.
  pending_object_destroys_.pop_back();
  teardown(obj);
}

void Runtime::destroy_immediate(Component& c) {
  if (c.destroyed_) return;
  mark_destroyed(c);
  pending_component_destroys_.pop_back();
  teardown(c);
}

// Calls on_disable if the component was live and on_destroy if it had ever woken. Each flag is
// cleared before its callback, so a nested teardown cannot repeat it.
void Runtime::teardown(Component& c) {
  if (c.live_) {
    c.live_ = false;
    c.on_disable();
  }
  if (c.woken_) {
    c.woken_ = false;  // on_destroy once
    c.on_destroy();
  }
  stop_routines_of(c);
  // Out of its object now; the memory waits for a safe point.
  auto& comps = c.object_->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it) {
    if (it->get() == &c) {
      // The calling code may be a method of this very component, so the memory is kept until
      // release_garbage.
      component_graveyard_.push_back(std::move(*it));
      comps.erase(it);
      break;
    }
  }
}

// The walk is finished before the first callback, so that callbacks may change the tree.
// unload_scene already has the order from mark_destroyed and calls teardown_walked directly.
void Runtime::teardown(SceneObject& obj, bool callbacks) {
  ScratchList scratch(*this);
  std::vector<SceneObject*>& order = scratch.list();
  walk_subtree(obj, [&](SceneObject& o) {
    order.push_back(&o);
    return Walk::Into;
  });
  teardown_walked(obj, order, callbacks);
}

void Runtime::teardown_walked(SceneObject& obj, const std::vector<SceneObject*>& order, bool callbacks) {
  // Callbacks, parent first in child order.
  for (SceneObject* o : order) {
    o->active_in_hierarchy_ = false;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->live_) {
        c->live_ = false;
        if (callbacks) c->on_disable();
      }
      if (c->woken_) {
        c->woken_ = false;
        if (callbacks) c->on_destroy();
      }
      // A marked one's routines ended then, and a destroyed owner can start none.
      if (!c->destroyed_) stop_routines_of(*c);
    }
  }
  // Just the top is unlinked; the links below it remain, and flush_destroys still climbs them.
  detach_from_tree(obj);
  for (SceneObject* o : order) {
    auto& slot = objects_[o->store_index_];
    object_graveyard_.push_back(std::move(slot));
    // Swap-remove from the store.
    if (o->store_index_ != objects_.size() - 1) {
      // Fills the gap with the last object instead of shifting the rest: removing index 1 of 5
      // moves the object at 4 to 1 and corrects its index. The last object itself is simply
      // popped.
      slot = std::move(objects_.back());
      slot->store_index_ = o->store_index_;
    }
    objects_.pop_back();
  }
}

void Runtime::detach_from_tree(SceneObject& obj) {
  Transform* p = obj.transform_.parent_;
  if (p != nullptr) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &obj.transform_), sib.end());
    obj.transform_.parent_ = nullptr;
    obj.transform_.moved();
  } else if (obj.scene_ != nullptr) {
    auto& roots = obj.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &obj), roots.end());
    obj.scene_ = nullptr;
  }
}

void Runtime::flush_destroys() {
  for (int round = 0; round < kMaxDestroyRounds; ++round) {
    if (pending_object_destroys_.empty() && pending_component_destroys_.empty()) return;
    // Swapped out, so that destroys requested by on_destroy fill fresh lists and are handled in
    // the next round.
    std::vector<SceneObject*> objs;
    objs.swap(pending_object_destroys_);
    std::vector<Component*> comps;
    comps.swap(pending_component_destroys_);
    // When the object is going too, its own teardown takes care of the component.
    for (Component* c : comps)
      if (!c->object_->destroyed_) teardown(*c);
    for (SceneObject* o : objs) {
      // A child whose parent is also going is torn down with the parent.
      SceneObject* p = o->parent();
      bool parent_going = false;
      for (; p != nullptr; p = p->parent())
        if (std::find(objs.begin(), objs.end(), p) != objs.end()) parent_going = true;
      if (!parent_going) teardown(*o);
    }
  }
  log_.error("Destroy requests kept coming back from on_destroy; the rest waits for the next frame");
}

void Runtime::release_garbage(bool all) {
  // A pass or the starts still running (quit from a callback) walk lists that may hold a
  // component in the graveyard's memory: the end of the frame does it.
  if (passes_running_ > 0) return;
  // Comes before the freeing, at a point where no pass is reading the arrays.
  if (!to_compact_.empty()) compact_batches();
  if (unloaded_head_ < unloaded_.size()) {
    // The change's own frame and the new scene's first (every start, its first physics step)
    // free only what earlier changes left.
    const std::size_t waiting = unloaded_.size() - unloaded_head_;
    const std::size_t ready = all || frame_ > unloaded_frame_ + 1 ? waiting : waiting - unloaded_fresh_;
    // Suppose 64 objects wait and a change in frame 100 adds 640. That frame frees min(64, max(8,
    // 704/32)) = 22 and frame 101 frees 21 of the older ones; from frame 102 on, the new ones may
    // go too.
    const std::size_t n = all ? waiting : std::min(ready, std::max(kUnloadedSlice, waiting / kUnloadedShare));
    for (std::size_t i = 0; i < n; ++i) unloaded_[unloaded_head_++].reset();
    if (unloaded_head_ == unloaded_.size()) {
      unloaded_.clear();
      unloaded_head_ = 0;
    }
    // Keeps the fresh count within what is left, so that the subtraction above cannot wrap below
    // zero next time.
    if (unloaded_fresh_ > waiting - n) unloaded_fresh_ = waiting - n;
  }
  if (object_graveyard_.empty() && component_graveyard_.empty()) return;
  // pending_starts_ holds bare pointers, and step would read freed memory if destroyed components
  // stayed in it.
  drop_destroyed_starts();
  object_graveyard_.clear();
  component_graveyard_.clear();
}

void Runtime::drop_destroyed_starts() {
  std::erase_if(pending_starts_, [](Component* c) { return c->destroyed_; });
}

// Hands the objects of a closed scene to the slow release in release_garbage, which would
// otherwise free the whole graveyard in one frame.
void Runtime::retire_unloaded() {
  // Nothing destroyed may wait for a start once its memory can go at any later frame.
  drop_destroyed_starts();
  // A second change within the same frame adds to the fresh objects; in a later frame the earlier
  // ones count as old.
  if (unloaded_frame_ != frame_) unloaded_fresh_ = 0;
  unloaded_fresh_ += object_graveyard_.size();
  if (unloaded_.empty()) {
    unloaded_.swap(object_graveyard_);  // the usual case: no copy, and both keep their storage
  } else {
    if (unloaded_head_ > 0) {
      // The front entries are already freed and empty; they are dropped before the new ones are
      // appended.
      unloaded_.erase(unloaded_.begin(), unloaded_.begin() + static_cast<std::ptrdiff_t>(unloaded_head_));
      unloaded_head_ = 0;
    }
    for (auto& o : object_graveyard_) unloaded_.push_back(std::move(o));
  }
  object_graveyard_.clear();
  unloaded_frame_ = frame_;
}

// ---- Look-ups -------------------------------------------------------------------------------

std::uint32_t Runtime::intern_tag(std::string_view text) {
  if (const auto it = tag_ids_.find(text); it != tag_ids_.end()) return it->second;
  // Numbers run from 0 in order of first use and serve as indexes into tag_holders_, so a text
  // keeps its number.
  const auto id = static_cast<std::uint32_t>(tag_texts_.size());
  const std::string& kept = tag_texts_.emplace_back(text);
  tag_ids_.emplace(kept, id);
  return id;
}

void Runtime::set_tag(SceneObject& obj, std::uint32_t id) {
  if (obj.tag_ == id) return;
  if (obj.tag_ != 0) {
    TagHolders& old = tag_holders_[obj.tag_];
    for (auto it = old.begin(); it != old.end(); ++it) {
      // A dead entry may carry the same address, since pool memory is reused; the handle tells the
      // two apart.
      if (it->obj == &obj && it->handle.alive()) {
        old.erase(it);
        break;
      }
    }
  }
  obj.tag_ = id;
  // Tag 0 keeps no holder list, and looking it up walks the tree instead.
  if (id == 0) return;
  if (id >= tag_holders_.size()) tag_holders_.resize(id + 1);
  TagHolders& h = tag_holders_[id];
  // Destroyed objects leave their entries behind. Clearing them out when the list is full keeps it
  // from growing with objects long gone.
  if (h.size() == h.capacity()) prune(h);
  h.push_back({&obj, obj.handle()});
}

void Runtime::prune(TagHolders& h) {
  h.erase(std::remove_if(h.begin(), h.end(), [](const TagHolder& e) { return !e.handle.alive(); }), h.end());
}

// Tells whether an object counts for tag look-ups: it and its ancestors must be active and not
// destroyed, and its root must be in the active or the persistent scene. Objects in staging fail
// the last test.
bool Runtime::reached(const SceneObject& obj) const {
  const SceneObject* root = &obj;
  for (const Transform* t = &obj.transform_; t != nullptr; t = t->parent_) {
    root = t->owner_;
    if (root->destroyed_ || !root->active_in_hierarchy_) return false;
  }
  return root->scene_ == active_.get() || root->scene_ == persistent_.get();
}

// True means the holder list has settled the question, with one object or, if found is null, with
// none. False means that several qualify, or that the tag is 0, and the caller must walk the tree:
// the list is in order of tagging, not tree order.
bool Runtime::sole_holder(std::uint32_t id, SceneObject*& found) const {
  found = nullptr;
  // A number beyond the lists has had no holder, which is a settled answer; 0 is not.
  if (id == 0 || id >= tag_holders_.size()) return id != 0;
  TagHolders& h = tag_holders_[id];
  prune(h);
  for (const TagHolder& e : h) {
    if (!reached(*e.obj)) continue;
    if (found != nullptr) {
      found = nullptr;
      return false;
    }
    found = e.obj;
  }
  return true;
}

SceneObject* Runtime::find_with_tag(std::string_view tag) const {
  const auto it = tag_ids_.find(tag);
  if (it == tag_ids_.end()) return nullptr;
  const std::uint32_t id = it->second;
  SceneObject* found = nullptr;
  if (sole_holder(id, found)) return found;
  // Returning false ends the walk, so the first holder in tree order wins.
  walk_active([&](SceneObject& o) {
    if (o.tag_ == id) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<SceneObject*> Runtime::find_all_with_tag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  const auto it = tag_ids_.find(tag);
  if (it == tag_ids_.end()) return out;
  const std::uint32_t id = it->second;
  if (SceneObject* sole = nullptr; sole_holder(id, sole)) {
    if (sole != nullptr) out.push_back(sole);
    return out;
  }
  walk_active([&](SceneObject& o) {
    if (o.tag_ == id) out.push_back(&o);
    return true;
  });
  return out;
}

SceneObject* Runtime::find_path(std::string_view path) const {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    parts.push_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // "a/b" splits into a and b. An empty path or one with a leading slash has an empty first part
  // and finds nothing.
  if (parts.empty() || parts[0].empty()) return nullptr;
  for (const Scene* s : {active_.get(), persistent_.get()}) {
    // Within a scene just the first root of that name is tried. If the rest of the path fails
    // below it, the search goes on to the persistent scene, not to another root of the same name.
    SceneObject* o = s->find_root(parts[0]);
    for (std::size_t i = 1; o != nullptr && i < parts.size(); ++i) o = o->find_child(parts[i]);
    if (o != nullptr) return o;
  }
  return nullptr;
}

// ---- Scenes ---------------------------------------------------------------------------------

void Runtime::register_scene(int build_index, std::string name, SceneBuilder builder) {
  catalog_[build_index] = {std::move(name), std::move(builder)};
}

void Runtime::load_scene(int build_index) {
  if (!has_scene(build_index)) {
    log_.error(not_in_build(build_index));
    return;
  }
  // The missing operation marks the request as ready, so it is carried out at the end of a frame
  // as soon as it reaches the front of the queue.
  scene_requests_.push_back({build_index, nullptr});
}

std::shared_ptr<SceneLoadOp> Runtime::load_scene_async(int build_index) {
  auto op = std::make_shared<SceneLoadOp>();
  op->build_index_ = build_index;
  if (!has_scene(build_index)) {
    log_.error(not_in_build(build_index));
    // The caller still gets an operation to look at, marked as refused and not queued.
    op->refused_ = true;
    return op;
  }
  scene_requests_.push_back({build_index, op});
  return op;
}

void Runtime::advance_background_loads() {
  // All of them load at once; they activate one by one, in request order.
  for (SceneRequest& r : scene_requests_) {
    SceneLoadOp* op = r.op.get();
    if (op == nullptr || op->loaded_) continue;
    ++op->frames_loaded_;
    // With three load frames the progress reads 0.3, 0.6, 0.9. It stays at 0.9 until the scene has
    // been built, and step then sets it to 1.
    op->progress_ = std::min(0.9f, 0.9f * static_cast<float>(op->frames_loaded_) /
                                      static_cast<float>(scene_load_frames_));
    if (op->frames_loaded_ >= scene_load_frames_) op->loaded_ = true;
  }
}

void Runtime::open_scene_now(int build_index) {
  // Inside a frame it waits for the frame's end; an unknown build number logs the refusal.
  if (in_step_ || !has_scene(build_index)) {
    load_scene(build_index);
    return;
  }
  // Goes past the queue: requests already waiting stay there and are served by later frames.
  do_load_scene(build_index);
  release_garbage(true);  // no frame to spare it
}

void Runtime::unload_scene(Scene& scene) {
  // What the scene's own callbacks make while it closes (an on_disable, an on_destroy) becomes
  // one of its roots, and goes with it in the next round; otherwise it would run on in no scene.
  constexpr int kRounds = 16;
  ScratchList scratch(*this);
  std::vector<SceneObject*>& roots = scratch.list();
  for (int round = 0;; ++round) {
    roots.clear();
    // A copy is needed, because each teardown takes its root out of the scene's own list.
    for (SceneObject* r : scene.roots_)
      if (!r->destroyed_) roots.push_back(r);
    if (roots.empty()) break;
    const bool last = round == kRounds;
    if (last) log_.error("Objects were still being made as the scene closed; they go without their callbacks");
    ScratchList walked(*this);
    for (SceneObject* r : roots) {
      // A callback of an earlier root may have destroyed this one. It is then queued, and
      // flush_destroys below takes it.
      if (r->destroyed_) continue;
      walked.list().clear();
      mark_destroyed(*r, &walked.list());
      pending_object_destroys_.pop_back();
      teardown_walked(*r, walked.list(), !last);
    }
    if (last) break;
  }
  // Also takes what was marked before the unload began and what its callbacks destroyed in other
  // scenes.
  flush_destroys();
}

void Runtime::do_load_scene(int build_index) {
  auto it = catalog_.find(build_index);
  if (it == catalog_.end()) return;
  // A scene change is a pause anyway: fold the store's journal in now rather than mid-map; in a
  // frame, beside it, so that its syncs do not fall on the frame.
  if (in_step_)
    prefs_->start_checkpoint();
  else
    prefs_->checkpoint();
  // Services hear of the change while the old scene's objects are still in place.
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->before_scene_unload();
  unload_scene(*active_);
  retire_unloaded();
  active_ = std::make_unique<Scene>(build_index, it->second.name);
  Scene* scene = active_.get();
  // Keeps the new scene's objects asleep until the builder is done, so a wake can find objects
  // built after its own.
  ++building_;
  target_scene_ = scene;
  it->second.build(*this);
  --building_;
  // A copy, because callbacks may add, move or destroy roots. One destroyed meanwhile is passed
  // over by refresh_activity.
  const std::vector<SceneObject*> roots = scene->roots_;
  for (SceneObject* r : roots) finish_build(*r);
}

// ---- Routines -------------------------------------------------------------------------------

void Routine::promise_type::suspend_on(WaitKind k) {
  kind = k;
  // The frame and phase are noted so that run_routines does not resume the wait too soon. rt is
  // set by start_routine before the first resume, which is why a routine begins suspended.
  since_frame = rt->frame_;
  since_end_of_frame = rt->in_end_of_frame_phase_;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.suspend_on(WaitKind::Seconds);
  // Due in scaled game time. A wait of zero still lasts until the next frame, because run_routines
  // also asks for a later frame number.
  p.due_us = p.rt->time_us_ + to_us(seconds);
}

// Takes over the coroutine and runs it to its first wait before returning, so the handle may name
// a routine that has already ended. The owner's object must be active, but the component itself
// may be disabled.
RoutineHandle Runtime::start_routine(Component& owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return {};
  if (owner.destroyed_ || !owner.object_->active_in_hierarchy()) {
    h.destroy();
    log_.error("Coroutine couldn't be started because the game object '" + owner.object_->name() +
               "' is inactive!");
    return {};
  }
  h.promise().rt = this;
  const std::uint64_t id = next_routine_id_++;
  // Registered before it first runs, so that its own body can stop it or find it in the list.
  routines_.push_back({h, &owner, id, false, false});
  owner.has_routines_ = true;
  resume(routines_.size() - 1);
  return {id};
}

void Runtime::resume(std::size_t index) {
  Routine::Handle h = routines_[index].h;
  // While this is set, kill marks the routine as dead but leaves the frame alone, since destroying
  // a coroutine that is executing is undefined. The frame is then destroyed below, after control
  // comes back.
  routines_[index].running = true;
  ++resume_depth_;
  h.resume();
  --resume_depth_;
  RoutineSlot& slot = routines_[index];  // the vector may have grown meanwhile
  slot.running = false;
  if (slot.dead || h.done()) {
    slot.dead = true;
    if (slot.h) slot.h.destroy();
    slot.h = {};
  }
}

void Runtime::kill(RoutineSlot& slot) {
  slot.dead = true;
  if (!slot.running && slot.h) {
    slot.h.destroy();
    slot.h = {};
  }
}

void Runtime::stop_routine(RoutineHandle h) {
  for (auto& slot : routines_)
    if (slot.id == h.id && !slot.dead) kill(slot);
}

void Runtime::stop_routines_of(Component& owner) {
  // Most components never start one: no search of every routine for each of them.
  if (!owner.has_routines_) return;
  // The loop ends the routines this owner has; start_routine sets the flag again for a new one.
  owner.has_routines_ = false;
  for (auto& slot : routines_)
    if (slot.owner == &owner && !slot.dead) kill(slot);
}

// A routine that has ended and been swept is no longer listed, which also answers false.
bool Runtime::routine_running(RoutineHandle h) const {
  for (const auto& slot : routines_)
    if (slot.id == h.id) return !slot.dead;
  return false;
}

std::size_t Runtime::routine_count() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return !s.dead; }));
}

void Runtime::run_routines(bool end_of_frame_phase) {
  // Fixed at the start: routines started during the loop have had their first step already and
  // wait for a later call.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineSlot& slot = routines_[i];
    if (slot.dead || slot.running || !slot.h) continue;
    auto& p = slot.h.promise();
    bool ready = false;
    if (end_of_frame_phase) {
      // A wait begun in Update resumes at the end of the same frame. One begun during this phase
      // waits for the next frame, so a loop on end_of_frame runs once per frame.
      ready = p.kind == WaitKind::EndOfFrame && (p.since_frame < frame_ || !p.since_end_of_frame);
    } else {
      switch (p.kind) {
        case WaitKind::Seconds: ready = p.since_frame < frame_ && time_us_ >= p.due_us; break;
        case WaitKind::NextFrame: ready = p.since_frame < frame_; break;
        case WaitKind::Until: ready = p.since_frame < frame_ && p.until && p.until(); break;
        default: break;
      }
    }
    // Indexed afresh rather than through slot, because the predicate may have started a routine
    // and made the vector reallocate.
    if (ready && !routines_[i].dead) resume(i);
  }
}

void Runtime::sweep_routines() {
  // Erasing shifts the slots, and a resume still in progress holds an index into them.
  if (resume_depth_ > 0) return;
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return s.dead; }),
                  routines_.end());
}

// ---- Services and the rest ------------------------------------------------------------------

void Runtime::install_service(std::size_t type_id, std::unique_ptr<Service> s) {
  // A second service of the same type takes over the first one's place, so the calling order stays
  // as it was; a new type goes last.
  if (type_id >= service_slots_.size()) service_slots_.resize(type_id + 1, nullptr);
  Service*& slot = service_slots_[type_id];
  if (slot != nullptr) {
    for (auto& existing : services_)
      if (existing.get() == slot) existing = std::move(s), slot = existing.get();
    return;
  }
  slot = s.get();
  services_.push_back(std::move(s));
}

void Runtime::seed_random(std::uint64_t seed) { rng_state_ = seed; }

namespace {
// splitmix64: the same numbers on every platform.
std::uint64_t next_random(std::uint64_t& state) {
  // Adding an odd constant takes the state through all 2^64 values before it repeats, so a seed of
  // 0 works as well as another.
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

// The upper end is excluded: for 2 and 5 the span is 3, and a draw of 10 gives 2 + 10 % 3 = 3. An
// empty or reversed range returns min without using up a number.
int Runtime::random_range(int min, int max) {
  if (max <= min) return min;
  // Worked out in 64 bits, since the distance between the extreme int values does not fit in an
  // int.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(next_random(rng_state_) % span));
}

float Runtime::random_value() {
  // A float holds 24-bit integers exactly, so the largest result is 16777215/16777216 and 1 is not
  // reached by rounding.
  return static_cast<float>(next_random(rng_state_) >> 40) / static_cast<float>(1ull << 24);
}

// Tells the live components, then closes both scenes with their usual callbacks. Further calls
// return at once.
void Runtime::quit() {
  if (quit_requested_) return;
  quit_requested_ = true;
  // Collected first, because on_application_quit may change the tree that is being walked.
  std::vector<Component*> live;
  walk_active([&](SceneObject& o) {
    for (auto& c : o.components_)
      if (c->live_ && !c->destroyed_) live.push_back(c.get());
    return true;
  });
  for (Component* c : live)
    if (!c->destroyed_) c->on_application_quit();
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->before_scene_unload();
  unload_scene(*active_);
  unload_scene(*persistent_);
  // When quit comes from inside a pass or a start this returns at once, and the end of that frame
  // frees the memory instead.
  release_garbage(true);
  // After the callbacks, so that preferences they set while closing are written too.
  prefs_->flush();
  prefs_->checkpoint();
}

}  // namespace platform
