#pragma once
// Pages left and right through a row of car objects, one shown at a time, and keeps the
// position shown as the older car index "index".
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class SceneObject;
}

class switchcarmenuscript : public platform::Component {
 public:
  std::vector<platform::Ref<platform::SceneObject>> masini;  // the cars, in paging order
  int index = 0;                                             // the position shown

  void LeftCar();
  void RightCar();

  std::string class_name() const override { return "switchcarmenuscript"; }

 protected:
  void on_start() override;

 private:
  void show_only(int at);
};
