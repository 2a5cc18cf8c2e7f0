#pragma once
// The scene's full-screen ad wrapper of the code-driven set-up: it listens to the service's
// one full-screen ad, asks for ads and shows them for adsmeneger.
#include "ads/ad_rules.h"
#include "platform/core/component.h"

namespace platform {
class FullScreenAd;
struct AdError;
}  // namespace platform

class interstitialad : public platform::Component {
 public:
  void InitializeInterstitial();
  void RequestInterstitial();
  void ShowInterstitial();

  void OnInterstitialAdLoadedEvent(platform::FullScreenAd& ad);
  void OnInterstitialAdLoadFailedEvent(platform::FullScreenAd& ad, const platform::AdError& error);
  void OnInterstitialAdOpenedEvent(platform::FullScreenAd& ad);
  void OnInterstitialAdOpenFailedEvent(platform::FullScreenAd& ad, const platform::AdError& error);
  void OnInterstitialAdClosedEvent(platform::FullScreenAd& ad);

 protected:
  void on_destroy() override;

 private:
  AdListeners listeners_;
};
