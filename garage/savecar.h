#pragma once
// An entry of the older car list: whether its car is owned, by a threshold of its own.
#include <string>

#include "platform/core/component.h"

class savecar : public platform::Component {
 public:
  std::string nume;           // the car's unlock counter key
  bool unlok = false;         // owned, as of the entry's last start or enable
  bool unlokwithads = false;
  int adsnumber = 1;          // owned from this counter value on; not the catalogue's threshold

 protected:
  void on_enable() override;
  void on_start() override;

 private:
  void refresh();
};
