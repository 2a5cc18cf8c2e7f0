#pragma once
// The look data asset: the streamed sky materials, in the order of a map's sky dropdown, and
// the exhaust-flame materials, which the stored flame choice indexes. One for the whole run.
#include <string_view>
#include <vector>

#include "platform/assets/streamed.h"
#include "platform/render/material.h"

class DataBasejok {
 public:
  // How the editor offers it: create-asset menu entry, default file name, menu order.
  static constexpr std::string_view kMenuName = "DataJOK";
  static constexpr std::string_view kFileName = "DataBaseJOK";
  static constexpr int kMenuOrder = 1;

  std::vector<platform::AssetRef<platform::Material>> skys;
  std::vector<platform::MaterialRef> flames;
};
