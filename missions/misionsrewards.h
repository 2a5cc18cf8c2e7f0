#pragma once
// The milestone list: row i pays 2 + 4·i trophies once "completedmissions" reaches 1 + 2·i;
// one collect pays every row due and not yet collected.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"

namespace platform {
class Label;
class SceneObject;
}  // namespace platform

class misionsrewards : public platform::Component {
 public:
  platform::Ref<platform::Label> sumadeincasatxt;         // the sum to collect
  platform::Ref<platform::Label> totalcompletedmissions;  // the count of completed missions
  platform::Ref<platform::SceneObject> contentHandle;     // child i is row i, with an image
  platform::Ref<platform::SceneObject> colectbtn;         // its child 0 carries the button's label
  platform::Color collect6edcolor = platform::Color::white();  // tint of collected rows
  int sumadecolectat = 0;  // trophies due
  int lst = 0;             // "LastValue0" after collecting: one past the last due row
  int indxsum = 2;         // reward of the row being examined
  int indx2 = 1;           // missions that row needs

  void Colect();

  std::string class_name() const override { return "misionsrewards"; }

 protected:
  void on_start() override;

 private:
  void tint_collected(int rows_collected);
  void set_button_label(const char* text);
};
