#pragma once
// The older frame-rate choice: it only remembers "fps" and highlights its image.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class Image;
}

class fpsmeneger : public platform::Component {
 public:
  std::vector<platform::Ref<platform::Image>> grafica;  // 30, 60, 90

  void F30() { choose(30); }
  void F60() { choose(60); }
  void F90() { choose(90); }

  std::string class_name() const override { return "fpsmeneger"; }

 protected:
  void on_start() override;

 private:
  void choose(int fps);
  void set_alpha(std::size_t i, float a);
};
