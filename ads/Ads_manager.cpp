/*
 * Runs the ad service's life cycle from one object that survives scene loads. The first copy
 * claims the shared slot on wake, and on start it sets the options, subscribes to the init result
 * and starts the service. A successful init loads the interstitial and the rewarded video and
 * creates the banner. After that the service's events drive it: an ad that closes or fails to open
 * is loaded again, while the show methods display only what is already loaded.
 */
#include "ads/Ads_manager.h"

#include <fmt/format.h>

#include "platform/ads/ad_service.h"
#include "platform/core/runtime.h"
#include "platform/core/text.h"

using namespace platform;

namespace {
constexpr int kBottomCentre = banner_position::kBottom + banner_position::kCentre;
}

Ref<Ads_manager>& Ads_manager::Instance(Runtime& rt) { return rt.singletons().slot<Ads_manager>(); }

// A later copy destroys its whole object and returns before touching the slot, so the first
// manager and its banner stay in charge.
void Ads_manager::on_wake() {
  Ref<Ads_manager>& first = Instance(rt());
  if (first && first.get() != this) {
    rt().destroy(object());
    return;
  }
  first = this;
  rt().keep_across_loads(object());
}

void Ads_manager::on_start() {
  AdService& ads = rt().service<AdService>();
  // Either the service's privacy dialog is switched on, or the three consent settings are given
  // directly; the two ways are not combined.
  if (PrivacyDialog) {
    ads.set_build_config(AdBuildConfig{.privacy_dialog = true});
  } else {
    ads.set_user_under_age_of_consent(false);
    ads.set_user_consent(true);
    ads.set_do_not_sell(false);
  }
  // The load-failed handlers below only log, so repeated attempts after a failed load rest on
  // these two settings.
  ads.interstitial().set_retry_after_failed_load(true);
  ads.rewarded_video().set_retry_after_failed_load(true);
  // Subscribed before initialize() so that the answer cannot arrive unheard.
  init_listener_.add(ads.init_finished, *this, [this](bool ok, const AdError& e) { OnInitFinished(ok, e); });
  ads.initialize();
}

void Ads_manager::OnInitFinished(bool success, const AdError& error) {
  rt().log().info(fmt::format("Ads init finished: {}{}", to_text(success), error.text().empty() ? "" : ", " + error.text()));
  // After a failed init nothing is loaded and no ad listener is attached.
  if (!success) {
    rt().log().info("Ads initialization failed");
    return;
  }
  rt().log().info("Ads initialization succeeded");
  InitializeInterstitial();
  InitializeRewardedAds();
  RequestBanner();
}

// A repeated successful init loads again but adds no second set of listeners; with two sets, each
// event would be handled twice and a closed ad would request two loads.
void Ads_manager::InitializeInterstitial() {
  FullScreenAd& ad = rt().service<AdService>().interstitial();
  ad.load();
  if (!interstitial_listeners_.empty()) return;  // once for the run, however often the service answers
  interstitial_listeners_.add(ad.loaded, *this, [this](FullScreenAd& a) { OnInterstitialAdLoadedEvent(a); });
  interstitial_listeners_.add(ad.load_failed, *this,
                              [this](FullScreenAd& a, const AdError& e) { OnInterstitialAdLoadFailedEvent(a, e); });
  interstitial_listeners_.add(ad.opened, *this, [this](FullScreenAd& a) { OnInterstitialAdOpenedEvent(a); });
  interstitial_listeners_.add(ad.open_failed, *this,
                              [this](FullScreenAd& a, const AdError& e) { OnInterstitialAdOpenFailedEvent(a, e); });
  interstitial_listeners_.add(ad.closed, *this, [this](FullScreenAd& a) { OnInterstitialAdClosedEvent(a); });
}

// Follows the interstitial's pattern with its own listener list, so each ad type is subscribed
// once independently of the other.
void Ads_manager::InitializeRewardedAds() {
  FullScreenAd& video = rt().service<AdService>().rewarded_video();
  video.load();
  if (!video_listeners_.empty()) return;
  video_listeners_.add(video.loaded, *this, [this](FullScreenAd& v) { OnRewardAdLoadedEvent(v); });
  video_listeners_.add(video.load_failed, *this,
                       [this](FullScreenAd& v, const AdError& e) { OnRewardAdLoadFailedEvent(v, e); });
  video_listeners_.add(video.opened, *this, [this](FullScreenAd& v) { OnRewardAdOpenedEvent(v); });
  video_listeners_.add(video.open_failed, *this,
                       [this](FullScreenAd& v, const AdError& e) { OnRewardAdOpenFailedEvent(v, e); });
  video_listeners_.add(video.closed, *this, [this](FullScreenAd& v) { OnRewardAdClosedEvent(v); });
  video_listeners_.add(video.earned, *this, [this](FullScreenAd& v) { OnRewardAdEarnedEvent(v); });
}

// The old view is destroyed first because replacing the reference alone would not take that banner
// down explicitly.
void Ads_manager::RequestBanner() {
  if (BannerView* old = bannerAdView.get()) old->destroy();
  bannerAdView = rt().service<AdService>().create_banner(BannerSize::Standard, kBottomCentre);
  bannerAdView->load();
}

// Builds and loads a new banner each time, since hideBanner destroys the view instead of keeping
// it hidden.
void Ads_manager::showBanner() { RequestBanner(); }

void Ads_manager::hideBanner() {
  if (BannerView* view = bannerAdView.get()) view->destroy();
  bannerAdView.reset();
}

// If no ad is ready the call does nothing: it neither queues the ad for later nor requests a load.
void Ads_manager::showInterstitial() {
  FullScreenAd& ad = rt().service<AdService>().interstitial();
  if (ad.is_loaded()) ad.show();
}

void Ads_manager::showRewarded() {
  FullScreenAd& video = rt().service<AdService>().rewarded_video();
  if (video.is_loaded()) video.show();
}

void Ads_manager::OnInterstitialAdLoadedEvent(FullScreenAd&) { rt().log().info("OnInterstitialAdLoadedEvent"); }

void Ads_manager::OnInterstitialAdLoadFailedEvent(FullScreenAd&, const AdError& error) {
  rt().log().info("OnInterstitialAdLoadFailedEvent: " + error.text());
}

void Ads_manager::OnInterstitialAdOpenedEvent(FullScreenAd&) { rt().log().info("OnInterstitialAdOpenedEvent"); }

// The retry setting covers failed loads only, so a failed opening has to ask for the next ad
// itself.
void Ads_manager::OnInterstitialAdOpenFailedEvent(FullScreenAd& ad, const AdError& error) {
  rt().log().info("OnInterstitialAdOpenFailedEvent: " + error.text());
  ad.load();
}

// Loads the next ad as soon as this one is closed, so that a later showInterstitial can find one
// ready.
void Ads_manager::OnInterstitialAdClosedEvent(FullScreenAd& ad) {
  rt().log().info("OnInterstitialAdClosedEvent");
  ad.load();
}

void Ads_manager::OnRewardAdLoadedEvent(FullScreenAd&) { rt().log().info("OnRewardAdLoadedEvent"); }

void Ads_manager::OnRewardAdLoadFailedEvent(FullScreenAd&, const AdError& error) {
  rt().log().info("OnRewardAdLoadFailedEvent: " + error.text());
}

void Ads_manager::OnRewardAdOpenedEvent(FullScreenAd&) { rt().log().info("OnRewardAdOpenedEvent"); }

void Ads_manager::OnRewardAdOpenFailedEvent(FullScreenAd& video, const AdError& error) {
  rt().log().info("OnRewardAdOpenFailedEvent: " + error.text());
  video.load();
}

// The next video is requested on closing, whether or not the earned event came.
void Ads_manager::OnRewardAdClosedEvent(FullScreenAd& video) {
  rt().log().info("OnRewardAdClosedEvent");
  video.load();
}

void Ads_manager::OnRewardAdEarnedEvent(FullScreenAd&) { rt().log().info("OnRewardAdEarnedEvent"); }

// The listeners capture `this`, so they must be detached before the component goes away.
void Ads_manager::on_destroy() {
  init_listener_.remove_all();
  interstitial_listeners_.remove_all();
  video_listeners_.remove_all();
}
