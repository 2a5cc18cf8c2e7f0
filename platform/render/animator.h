#pragma once
// Animator parameters as recorded state: the game sets them, tests read them back.
#include <map>
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace platform {

class Animator : public Component {
 public:
  void set_float(std::string_view name, float value);
  void set_bool(std::string_view name, bool value);
  // A parameter never set reads 0 or false.
  float get_float(std::string_view name) const;
  bool get_bool(std::string_view name) const;
  bool has_float(std::string_view name) const { return floats_.find(name) != floats_.end(); }
  bool has_bool(std::string_view name) const { return bools_.find(name) != bools_.end(); }

  std::string class_name() const override { return "Animator"; }

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace platform
