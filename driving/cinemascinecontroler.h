#pragma once
// A developer's cinematic: each Space press runs the virtual camera's dolly along its track,
// one step of 0.025 path units every `spede` seconds.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class TrackedDolly;
class VirtualCamera;
}  // namespace platform

class cinemascinecontroler : public platform::Component {
 public:
  platform::Ref<platform::VirtualCamera> camera;
  platform::TrackedDolly* dolly = nullptr;  // camera's dolly, found at start
  float tracklenght = 0;                    // the last path position
  float spede = 0;                          // seconds per step

  std::string class_name() const override { return "cinemascinecontroler"; }

 protected:
  void on_start() override;
  void on_update() override;

 private:
  platform::Routine run();
};
