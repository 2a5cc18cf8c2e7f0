#pragma once
// Services that the runtime owns: physics, input, streamed assets and the stand-ins for
// outside services. Each one hooks the frame at fixed places.

namespace platform {

class Runtime;

class Service {
 public:
  explicit Service(Runtime& rt) : rt_(&rt) {}
  virtual ~Service() = default;
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  Runtime& rt() const { return *rt_; }

  // Start of a frame: deliver completions of work that has arrived.
  virtual void deliver() {}
  // One fixed physics step of game time, after the components' fixed updates.
  virtual void fixed_step(double /*dt*/) {}
  // After scene changes, at the very end of a frame.
  virtual void end_frame() {}
  // Before the objects of a scene that is being replaced are destroyed.
  virtual void before_scene_unload() {}

 private:
  Runtime* rt_;
};

}  // namespace platform
