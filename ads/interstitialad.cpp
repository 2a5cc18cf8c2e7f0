/*
 * Drives the service's full-screen ad for one scene: load, show, load the next.
 * InitializeInterstitial hooks the handlers up and asks for an ad; ShowInterstitial shows a ready
 * one. Closing an ad, or failing to open it, leads back to RequestInterstitial, so that a later
 * show can find one loaded. The handlers hold this component while the ad lives on, so on_destroy
 * takes them off.
 */
#include "ads/interstitialad.h"

#include "platform/ads/ad_service.h"
#include "platform/core/runtime.h"

using namespace platform;

void interstitialad::InitializeInterstitial() {
  FullScreenAd& ad = rt().service<AdService>().interstitial();
  // Once per component, however often it is asked: the ad outlives the scene.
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
}

void interstitialad::RequestInterstitial() { rt().service<AdService>().interstitial().load(); }

void interstitialad::ShowInterstitial() {
  FullScreenAd& ad = rt().service<AdService>().interstitial();
  // A show that finds nothing loaded is not queued: the request made instead serves a later call.
  if (ad.is_loaded()) {
    ad.show();
    rt().log().info("Show Interstitial");
  } else {
    RequestInterstitial();
  }
}

void interstitialad::OnInterstitialAdLoadedEvent(FullScreenAd&) { rt().log().info("OnInterstitialAdLoadedEvent"); }

// The service asks again on its own: its retry option is on.
void interstitialad::OnInterstitialAdLoadFailedEvent(FullScreenAd&, const AdError& error) {
  rt().log().info("OnInterstitialAdLoadFailedEvent: " + error.text());
}

void interstitialad::OnInterstitialAdOpenedEvent(FullScreenAd&) { rt().log().info("OnInterstitialAdOpenedEvent"); }

void interstitialad::OnInterstitialAdOpenFailedEvent(FullScreenAd&, const AdError& error) {
  rt().log().info("OnInterstitialAdOpenFailedEvent: " + error.text());
  // An ad that could not open is replaced from here, unlike a failed load, whose repeat is left to
  // the service.
  RequestInterstitial();
}

void interstitialad::OnInterstitialAdClosedEvent(FullScreenAd&) {
  rt().log().info("OnInterstitialAdClosedEvent");
  RequestInterstitial();
}

void interstitialad::on_destroy() { listeners_.remove_all(); }
