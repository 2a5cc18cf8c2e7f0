#pragma once
// A self-contained ad manager kept for the whole run: it starts the service once, loads a
// full-screen ad and a rewarded video, keeps a banner at the bottom centre and offers show and
// hide to scene controls. It reads no preference: no full-screen rule, no reward, and its
// banner ignores the no-ads flag. Later copies remove their whole object.
#include "ads/ad_rules.h"
#include "platform/core/component.h"
#include "platform/ads/ad_service.h"
#include "platform/core/ref.h"

namespace platform {
class FullScreenAd;
class Runtime;
struct AdError;
}  // namespace platform

class Ads_manager : public platform::Component {
 public:
  static platform::Ref<Ads_manager>& Instance(platform::Runtime& rt);

  bool PrivacyDialog = false;
  platform::BannerRef bannerAdView;

  void showBanner();
  void hideBanner();
  void showInterstitial();
  void showRewarded();

 protected:
  void on_wake() override;
  void on_start() override;
  void on_destroy() override;

 private:
  void RequestBanner();
  void InitializeInterstitial();
  void InitializeRewardedAds();
  void OnInitFinished(bool success, const platform::AdError& error);

  void OnInterstitialAdLoadedEvent(platform::FullScreenAd& ad);
  void OnInterstitialAdLoadFailedEvent(platform::FullScreenAd& ad, const platform::AdError& error);
  void OnInterstitialAdOpenedEvent(platform::FullScreenAd& ad);
  void OnInterstitialAdOpenFailedEvent(platform::FullScreenAd& ad, const platform::AdError& error);
  void OnInterstitialAdClosedEvent(platform::FullScreenAd& ad);
  void OnRewardAdLoadedEvent(platform::FullScreenAd& ad);
  void OnRewardAdLoadFailedEvent(platform::FullScreenAd& ad, const platform::AdError& error);
  void OnRewardAdOpenedEvent(platform::FullScreenAd& ad);
  void OnRewardAdOpenFailedEvent(platform::FullScreenAd& ad, const platform::AdError& error);
  void OnRewardAdClosedEvent(platform::FullScreenAd& ad);
  void OnRewardAdEarnedEvent(platform::FullScreenAd& ad);

  AdListeners init_listener_;
  AdListeners interstitial_listeners_;
  AdListeners video_listeners_;
};
