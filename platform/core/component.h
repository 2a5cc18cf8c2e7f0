#pragma once
// Components: the game's behaviour, attached to scene objects and called by the frame loop.
#include <string>

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {

class Collider;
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
  virtual void on_fixed_update() { skips_[static_cast<int>(Pass::Fixed)] = true; }
  virtual void on_update() { skips_[static_cast<int>(Pass::Update)] = true; }
  virtual void on_late_update() { skips_[static_cast<int>(Pass::Late)] = true; }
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
  bool in_passes_ = false;
  bool start_pending_ = false;
  bool skips_[kPassCount] = {};  // its class does nothing in that pass
};

}  // namespace platform
