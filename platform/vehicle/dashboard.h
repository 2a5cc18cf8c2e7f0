#pragma once
// The dashboard display: the speedometer of the player car, shown in full while driving and
// reduced to the tuning controls in the customisation view.
#include "platform/core/component.h"

namespace platform {

enum class DashboardView { Full, Customization };

class Dashboard : public Component {
 public:
  DashboardView view = DashboardView::Full;
  void set_view(DashboardView v) { view = v; }

  // The player car's speed, whole km/h, as last shown (0 without a player car).
  int shown_speed() const { return shown_speed_; }

  std::string class_name() const override { return "Dashboard"; }

 protected:
  void on_update() override;

 private:
  int shown_speed_ = 0;
};

}  // namespace platform
