#pragma once
// The daily reward: once per day of the month, after a map has been loaded since the last
// collection. Only the day is compared, as the game always has.
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class Label;
class SceneObject;
}  // namespace platform

class dailyreward : public platform::Component {
 public:
  platform::LocalDate dateCurrent;  // the local date when the component is created
  std::vector<platform::Ref<platform::SceneObject>> colectable;  // shown while it can be collected
  platform::Ref<platform::SceneObject> wascolectedtext;           // the already-collected notice
  platform::Ref<platform::SceneObject> waitingforcolectafterstart;  // start a drive first
  platform::Ref<platform::Label> ammount;

  void COllect();

  std::string class_name() const override { return "dailyreward"; }

 protected:
  void on_wake() override;
  void on_start() override;

 private:
  int today_reward() const { return dateCurrent.day % 2 != 0 ? 5 : 3; }
  void show_collectable(bool on);
};
