#pragma once
// Components: the game's behaviour, attached to scene objects and called by the frame loop.
#include <memory>
#include <string>

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {

class Collider;
class ComponentClass;
struct PassBatch;
class Runtime;

// The passes of a frame that call every live component, in frame order.
enum class Pass : unsigned char { Fixed, Update, Late };
inline constexpr int kPassCount = 3;
class SceneObject;
class Transform;

class Component : public Handled {
 public:
  ~Component() override = default;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  // Through the handle table, which is the runtime itself (defined in runtime.h).
  inline Runtime& rt() const;

  // The enabled flag of this component alone; callbacks follow it while the object is active.
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  bool is_active_and_enabled() const;
  // Marked for destruction (reads as absent through every Ref from that moment).
  bool destroyed() const { return destroyed_; }

  // Registers the routine and runs its first step before returning.
  RoutineHandle start_routine(Routine r);
  void stop_routine(RoutineHandle h);
  void stop_all_routines();

  // The class name shown by the scene tree ("Button", "uihandle").
  virtual std::string class_name() const;

 protected:
  Component() = default;

  virtual void on_wake() {}
  virtual void on_enable() {}
  virtual void on_start() {}
  // The defaults take the component out of the pass, so that the loop stops calling them.
  virtual void on_fixed_update() { skip_pass(Pass::Fixed); }
  virtual void on_update() { skip_pass(Pass::Update); }
  virtual void on_late_update() { skip_pass(Pass::Late); }
  virtual void on_disable() {}
  virtual void on_destroy() {}
  virtual void on_application_quit() {}

 public:
  // Called by the physics world; public so that it can reach both objects' components.
  virtual void on_trigger_enter(Collider&) {}
  virtual void on_trigger_stay(Collider&) {}
  virtual void on_trigger_exit(Collider&) {}

 private:
  friend class Runtime;
  friend class SceneObject;
  friend class ComponentClass;

  void skip_pass(Pass p);

  // Kept small: a pass walks components one after another, so every byte here is a byte of
  // each one's stride. Its class (pool and batches) is in the owning pointer of its object,
  // its first-enable number in the runtime, and the runtime is its handle table.
  SceneObject* object_ = nullptr;
  bool enabled_ : 1 = true;
  bool woken_ : 1 = false;
  bool started_ : 1 = false;
  bool live_ : 1 = false;  // received on_enable without a matching on_disable
  bool destroyed_ : 1 = false;
  bool start_pending_ : 1 = false;
  bool has_routines_ : 1 = false;  // may own a routine the runtime still runs
  unsigned char batched_ : kPassCount = 0;  // one bit per pass whose batch holds it
  unsigned char skips_ : kPassCount = 0;    // one bit per pass its class does nothing in
};

// Gives a component's slot back to its class's pool.
struct ComponentDelete {
  ComponentClass* cls = nullptr;
  void operator()(Component* c) const noexcept;
};
using ComponentPtr = std::unique_ptr<Component, ComponentDelete>;

}  // namespace platform
