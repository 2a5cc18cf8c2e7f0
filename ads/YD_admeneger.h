#pragma once
// The full-screen manager of scenes whose service is started by the initialiser component. It
// applies the full-screen rule when its scene opens, at once when the service is ready, else
// 2.0 s later; and passes banner loads on to the scene's banner component. One live manager:
// a second in the same scene removes its own component.
#include "ads/ad_rules.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {
class BannerComponent;
class Runtime;
class FullScreenAd;
struct AdError;
}  // namespace platform

class YD_admeneger : public platform::Component {
 public:
  static constexpr double kInitWait = 2.0;
  static platform::Ref<YD_admeneger>& instance(platform::Runtime& rt);

  int adsnumber = 0;
  platform::Ref<platform::BannerComponent> baner;

  void LoadBanner();

 protected:
  void on_wake() override;
  void on_start() override;
  void on_destroy() override;

 private:
  void InitializeInterstitial();
  void RequestInterstitial();
  void ShowInterstitial();
  platform::Routine Initialized();

  void OnInterstitialAdLoadedEvent(platform::FullScreenAd& ad);
  void OnInterstitialAdLoadFailedEvent(platform::FullScreenAd& ad, const platform::AdError& error);
  void OnInterstitialAdOpenedEvent(platform::FullScreenAd& ad);
  void OnInterstitialAdOpenFailedEvent(platform::FullScreenAd& ad, const platform::AdError& error);
  void OnInterstitialAdClosedEvent(platform::FullScreenAd& ad);

  AdListeners listeners_;
};
