#pragma once
// The code-driven ad manager: it sets the service up and starts it, then drives the scene's
// full-screen wrapper, rewarded-video controller and its own banner, and applies the
// full-screen rule once the service is ready.
#include "ads/ad_rules.h"
#include "platform/core/component.h"
#include "platform/ads/ad_service.h"
#include "platform/core/ref.h"

namespace platform {
struct AdError;
}  // namespace platform

class interstitialad;
class rewardedads;

class adsmeneger : public platform::Component {
 public:
  int adsnumber = 0;
  platform::BannerRef bannerAdView;
  platform::Ref<interstitialad> interstital;
  platform::Ref<rewardedads> rewarded;

  void ShowBanner();
  void Destroybanner();

 protected:
  void on_start() override;
  void on_destroy() override;

 private:
  void OnInitFinished(bool success, const platform::AdError& error);
  void RequestBanner();
  // Wrapper, videos, banner, the rule and the launch skip, once the service is ready.
  void set_up_scene(bool log_calls);

  AdListeners listeners_;
};
