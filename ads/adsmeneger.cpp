/*
 * Starts the ad service when the scene starts and sets the scene's ads up once the service is
 * ready. A service that is already initialised leads straight to set_up_scene; otherwise
 * OnInitFinished gets there after a success.
 */
#include "ads/adsmeneger.h"

#include "ads/interstitialad.h"
#include "ads/rewardedads.h"
#include "common/names.h"
#include "platform/ads/ad_service.h"
#include "platform/core/runtime.h"

using namespace platform;

namespace {
constexpr int kBottomCentre = banner_position::kBottom + banner_position::kCentre;
}

void adsmeneger::on_start() {
  AdService& ads = rt().service<AdService>();
  ads.set_build_config(AdBuildConfig{.privacy_dialog = true});
  ads.interstitial().set_retry_after_failed_load(true);
  // Added before initialize(), so a result reported during that call is heard too.
  listeners_.add(ads.init_finished, *this, [this](bool ok, const AdError& e) { OnInitFinished(ok, e); });
  if (!ads.is_initialized()) {
    ads.initialize();
    return;
  }
  rt().log().info("ads iniialized");
  set_up_scene(true);
}

void adsmeneger::OnInitFinished(bool success, const AdError& error) {
  if (!success) {
    rt().log().info("Ads initialization failed: " + error.text());
    return;
  }
  rt().log().info("Ads initialization succeeded");
  set_up_scene(false);
}

void adsmeneger::set_up_scene(bool log_calls) {
  interstitialad* wrapper = interstital.get();
  if (wrapper != nullptr)
    wrapper->InitializeInterstitial();
  else
    rt().log().error("adsmeneger: no interstital set");
  if (rewardedads* videos = rewarded.get())
    videos->InitializeRewardedAds();
  else
    rt().log().error("adsmeneger: no rewarded set");
  RequestBanner();
  // The wrapper asked for an ad just above; if none is ready yet, ShowInterstitial only asks
  // again, and the counter still goes back to 0.
  full_screen_rule(rt(), adsnumber, [&] {
    if (log_calls) rt().log().info("CallInterstitial");
    if (wrapper != nullptr) wrapper->ShowInterstitial();
  });
  // Cleared after the rule has read it, so a 1 skips one set-up; clearing it earlier would lose
  // the skip.
  rt().prefs().set_int(pref::st1, 0);
}

void adsmeneger::RequestBanner() {
  if (rt().prefs().get_int(pref::dezads, 0) != 0) return;
  if (BannerView* old = bannerAdView.get()) old->destroy();
  bannerAdView = rt().service<AdService>().create_banner(BannerSize::Standard, kBottomCentre);
  bannerAdView->load();
}

void adsmeneger::ShowBanner() { RequestBanner(); }

void adsmeneger::Destroybanner() {
  if (rt().prefs().get_int(pref::dezads, 0) == 0)
    if (BannerView* view = bannerAdView.get()) view->destroy();
  bannerAdView.reset();
}

void adsmeneger::on_destroy() { listeners_.remove_all(); }
