#pragma once
// The rewarded-video controller of the code-driven set-up. Its earned handler pays one step of
// the older car list's selected entry when the video was started to unlock that car and the
// entry is a locked ads car, and 3 trophies otherwise. It hears every rewarded video of its
// scene, also one started by a rewarded-video button.
#include "ads/ad_rules.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace platform {
class FullScreenAd;
struct AdError;
}  // namespace platform

class rewardedads : public platform::Component {
 public:
  bool isunlokcarbutton = false;
  platform::Ref<platform::SceneObject> cars;  // the older car list: savecar children

  void InitializeRewardedAds();
  void ShowRewardedAds(bool masina);

  void OnRewardAdLoadedEvent(platform::FullScreenAd& ad);
  void OnRewardAdLoadFailedEvent(platform::FullScreenAd& ad, const platform::AdError& error);
  void OnRewardAdOpenedEvent(platform::FullScreenAd& ad);
  void OnRewardAdOpenFailedEvent(platform::FullScreenAd& ad, const platform::AdError& error);
  void OnRewardAdClosedEvent(platform::FullScreenAd& ad);
  void OnRewardAdEarnedEvent(platform::FullScreenAd& ad);

 protected:
  void on_destroy() override;

 private:
  AdListeners listeners_;
};
