#pragma once
// The ad service's banner component with the game's rule: while the no-ads flag "dezads" is
// set, its load, show and hide do nothing at all (a banner already up stays up).
#include "platform/ads/ad_components.h"

class GameBanner : public platform::BannerComponent {
 public:
  std::string class_name() const override { return "BannerComponent"; }

 protected:
  bool banner_allowed() override;
};
