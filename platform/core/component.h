#pragma once
// Components: the game's behaviour, attached to scene objects and called by the frame loop.
#include <string>

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {

class Collider;
class Runtime;
class SceneObject;
class Transform;

class Component : public Handled {
 public:
  ~Component() override = default;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Runtime& rt() const { return *rt_; }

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
  // The defaults mark the component so that the loop stops calling them.
  virtual void on_fixed_update() { skip_fixed_ = true; }
  virtual void on_update() { skip_update_ = true; }
  virtual void on_late_update() { skip_late_ = true; }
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

  SceneObject* object_ = nullptr;
  Runtime* rt_ = nullptr;
  bool enabled_ = true;
  bool woken_ = false;
  bool started_ = false;
  bool live_ = false;          // received on_enable without a matching on_disable
  bool destroyed_ = false;
  bool in_update_list_ = false;
  bool start_pending_ = false;
  bool skip_fixed_ = false;
  bool skip_update_ = false;
  bool skip_late_ = false;
};

}  // namespace platform
