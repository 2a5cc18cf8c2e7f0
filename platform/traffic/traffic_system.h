#pragma once
// The traffic system: a number of plain vehicles driving along its root's forward axis, in a
// loop. The game switches it on and off as a whole through its root object and sets the
// density as a number of vehicles. Traffic vehicles carry no car controller.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"

namespace platform {

class SceneObject;

class TrafficSystem : public Component {
 public:
  // Editor values.
  int max_vehicles = 40;     // what the roads hold; a higher density is cut to it
  float spacing = 10.0f;     // metres between vehicles along the loop
  float speed = 12.0f;       // m/s
  TemplateRef vehicle_template;  // the look of one vehicle; a bare object when unset

  // 0..max_vehicles vehicles from now on, placed under the root; the rest are removed.
  void set_density(int vehicles);
  int density() const { return density_; }
  std::vector<SceneObject*> vehicles() const;

  std::string class_name() const override { return "TrafficSystem"; }

 protected:
  void on_update() override;

 private:
  float loop_length() const;
  std::vector<Ref<SceneObject>> vehicles_;
  std::vector<float> distance_;  // each vehicle's place along the loop
  int density_ = 0;
};

}  // namespace platform
