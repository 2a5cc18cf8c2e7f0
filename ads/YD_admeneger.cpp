/*
 * Loads the interstitial for a scene and offers it once through the shared full-screen rule. On
 * start it sets up at once if the ad initialiser has finished, or after a fixed wait if not. Setup
 * attaches the listeners, requests an ad and passes the rule a callback that shows it. From then
 * on, closing or failing to open requests the next one.
 */
#include "ads/YD_admeneger.h"

#include "common/names.h"
#include "platform/ads/ad_components.h"
#include "platform/ads/ad_service.h"
#include "platform/core/runtime.h"

using namespace platform;

Ref<YD_admeneger>& YD_admeneger::instance(Runtime& rt) { return rt.singletons().slot<YD_admeneger>(); }

void YD_admeneger::on_wake() {
  Ref<YD_admeneger>& first = instance(rt());
  if (first && first.get() != this) {
    // Removes only this component; the object it sits on stays.
    rt().destroy(*this);
    return;
  }
  first = this;
}

void YD_admeneger::on_start() {
  rt().service<AdService>().interstitial().set_retry_after_failed_load(true);
  // Without an initialiser in the run (a map opened on its own) the service is not ready.
  const AdInitializer* init = AdInitializer::instance(rt()).get();
  if (init != nullptr && init->is_initialized)
    InitializeInterstitial();
  else
    start_routine(Initialized());
  rt().prefs().set_int(pref::st1, 0);
}

// Waits a fixed time and then goes ahead without looking at the initialiser again.
Routine YD_admeneger::Initialized() {
  co_await wait_seconds(kInitWait);
  InitializeInterstitial();
}

void YD_admeneger::InitializeInterstitial() {
  rt().log().info("initialize interstitial");
  FullScreenAd& ad = rt().service<AdService>().interstitial();
  // Subscribes only once, so a second setup would not double the handlers.
  if (listeners_.empty()) {
    listeners_.add(ad.loaded, *this, [this](FullScreenAd& a) { OnInterstitialAdLoadedEvent(a); });
    listeners_.add(ad.load_failed, *this,
                   [this](FullScreenAd& a, const AdError& e) { OnInterstitialAdLoadFailedEvent(a, e); });
    listeners_.add(ad.opened, *this, [this](FullScreenAd& a) { OnInterstitialAdOpenedEvent(a); });
    listeners_.add(ad.open_failed, *this,
                   [this](FullScreenAd& a, const AdError& e) { OnInterstitialAdOpenFailedEvent(a, e); });
    listeners_.add(ad.closed, *this, [this](FullScreenAd& a) { OnInterstitialAdClosedEvent(a); });
  }
  RequestInterstitial();
  if (full_screen_rule(rt(), adsnumber, [this] { ShowInterstitial(); })) rt().log().warning("Interstitial");
}

void YD_admeneger::RequestInterstitial() { rt().service<AdService>().interstitial().load(); }

// Shows nothing if the load has not finished, and does not try again by itself.
void YD_admeneger::ShowInterstitial() {
  FullScreenAd& ad = rt().service<AdService>().interstitial();
  if (!ad.is_loaded()) return;
  ad.show();
  rt().log().warning("Interstitial_loaded");
}

void YD_admeneger::LoadBanner() {
  if (BannerComponent* b = baner.get())
    b->load();
  else
    rt().log().error("YD_admeneger: no banner component set");
}

void YD_admeneger::OnInterstitialAdLoadedEvent(FullScreenAd&) { rt().log().info("OnInterstitialAdLoadedEvent"); }

// Only logs; further attempts come from the retry setting made in on_start.
void YD_admeneger::OnInterstitialAdLoadFailedEvent(FullScreenAd&, const AdError& error) {
  rt().log().info("OnInterstitialAdLoadFailedEvent: " + error.text());
}

void YD_admeneger::OnInterstitialAdOpenedEvent(FullScreenAd&) { rt().log().info("OnInterstitialAdOpenedEvent"); }

void YD_admeneger::OnInterstitialAdOpenFailedEvent(FullScreenAd&, const AdError& error) {
  rt().log().info("OnInterstitialAdOpenFailedEvent: " + error.text());
  RequestInterstitial();
}

void YD_admeneger::OnInterstitialAdClosedEvent(FullScreenAd&) {
  rt().log().info("OnInterstitialAdClosedEvent");
  RequestInterstitial();
}

// The handlers capture `this`, and the service's ad can outlive this component, so they are
// detached here.
void YD_admeneger::on_destroy() { listeners_.remove_all(); }
