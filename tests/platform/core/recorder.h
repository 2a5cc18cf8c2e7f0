#pragma once
// A component that writes every callback it receives as "object.callback" into one list.
#include <string>
#include <vector>

#include "platform/core/runtime.h"

namespace platform::testing {

using Trace = std::vector<std::string>;

class Recorder : public Component {
 public:
  explicit Recorder(Trace& trace, std::string label = {}) : trace_(&trace), label_(std::move(label)) {}
  bool record_frames = true;  // updates and late updates too

 protected:
  void on_wake() override { note("wake"); }
  void on_enable() override { note("enable"); }
  void on_start() override { note("start"); }
  void on_update() override {
    if (record_frames) note("update");
  }
  void on_late_update() override {
    if (record_frames) note("late");
  }
  void on_disable() override { note("disable"); }
  void on_destroy() override { note("destroy"); }
  void on_application_quit() override { note("quit"); }

  void note(const char* what) { trace_->push_back((label_.empty() ? object().name() : label_) + "." + what); }

 private:
  Trace* trace_;
  std::string label_;
};

}  // namespace platform::testing
