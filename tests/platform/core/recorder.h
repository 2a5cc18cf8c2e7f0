#pragma once
// A component that writes every callback it receives as "object.callback" into one list:
// lifecycle callbacks, the frame passes, trigger callbacks ("zone.enter car"), resumes of
// the routines it starts ("A.next_frame") and deliveries of the work it posts ("A.delivery").
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/physics/collider.h"

namespace platform::testing {

using Trace = std::vector<std::string>;

class Recorder : public Component {
 public:
  explicit Recorder(Trace& trace, std::string label = {}) : trace_(&trace), label_(std::move(label)) {}
  bool record_frames = true;  // updates and late updates too
  bool record_fixed = false;  // fixed updates, one per physics step

  // Routines that note their resume.
  Routine AfterSeconds(double seconds) {
    co_await wait_seconds(seconds);
    note("seconds");
  }
  Routine AfterFrame() {
    co_await next_frame();
    note("next_frame");
  }
  Routine AtEndOfFrame() {
    co_await end_of_frame();
    note("end_of_frame");
  }
  // Work delivered at the start of a later frame, noted unless this component is gone.
  void post_delivery(int frames) {
    rt().post(frames, [self = Ref<Recorder>(this)] {
      if (self) self->note("delivery");
    });
  }

  void on_trigger_enter(Collider& other) override { note("enter " + other.object().name()); }
  void on_trigger_stay(Collider& other) override { note("stay " + other.object().name()); }
  void on_trigger_exit(Collider& other) override { note("exit " + other.object().name()); }

 protected:
  void on_wake() override { note("wake"); }
  void on_enable() override { note("enable"); }
  void on_start() override { note("start"); }
  void on_fixed_update() override {
    if (record_fixed) note("fixed");
  }
  void on_update() override {
    if (record_frames) note("update");
  }
  void on_late_update() override {
    if (record_frames) note("late");
  }
  void on_disable() override { note("disable"); }
  void on_destroy() override { note("destroy"); }
  void on_application_quit() override { note("quit"); }

  void note(const std::string& what) { trace_->push_back((label_.empty() ? object().name() : label_) + "." + what); }

 private:
  Trace* trace_;
  std::string label_;
};

}  // namespace platform::testing
