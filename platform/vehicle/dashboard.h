#pragma once
// The dashboard display: the speedometer of the player car, shown in full while driving and
// reduced to the tuning controls in the customisation view, which shows its customisation
// menu (hidden in the full view).
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {

enum class DashboardView { Full, Customization };

class SceneObject;

class Dashboard : public Component {
 public:
  DashboardView view = DashboardView::Full;
  Ref<SceneObject> customization_menu;  // the tuning controls
  void set_view(DashboardView v);

  // The player car's speed, whole km/h, as last shown (0 without a player car).
  int shown_speed() const { return shown_speed_; }

  std::string class_name() const override { return "Dashboard"; }

 protected:
  void on_update() override;

 private:
  int shown_speed_ = 0;
};

}  // namespace platform
