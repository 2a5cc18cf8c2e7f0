/*
 * Loads and shows the service's rewarded video and pays for a watched one. InitializeRewardedAds
 * hooks up the handlers and asks for a video; ShowRewardedAds starts it, and the earned event
 * brings the payment. Closing the video or failing to open it asks for the next one.
 */
#include "ads/rewardedads.h"

#include <fmt/format.h>

#include "common/names.h"
#include "garage/savecar.h"
#include "platform/ads/ad_service.h"
#include "platform/core/runtime.h"

using namespace platform;

namespace {
constexpr int kTrophies = 3;
}

void rewardedads::InitializeRewardedAds() {
  FullScreenAd& video = rt().service<AdService>().rewarded_video();
  // Asking again must not add the handlers twice, or one video would be paid twice.
  if (listeners_.empty()) {
    listeners_.add(video.loaded, *this, [this](FullScreenAd& v) { OnRewardAdLoadedEvent(v); });
    listeners_.add(video.load_failed, *this, [this](FullScreenAd& v, const AdError& e) { OnRewardAdLoadFailedEvent(v, e); });
    listeners_.add(video.opened, *this, [this](FullScreenAd& v) { OnRewardAdOpenedEvent(v); });
    listeners_.add(video.open_failed, *this, [this](FullScreenAd& v, const AdError& e) { OnRewardAdOpenFailedEvent(v, e); });
    listeners_.add(video.closed, *this, [this](FullScreenAd& v) { OnRewardAdClosedEvent(v); });
    listeners_.add(video.earned, *this, [this](FullScreenAd& v) { OnRewardAdEarnedEvent(v); });
  }
  video.load();
}

void rewardedads::ShowRewardedAds(bool masina) {
  // Set before the show, because the earned handler reads it to choose the payment.
  isunlokcarbutton = masina;
  FullScreenAd& video = rt().service<AdService>().rewarded_video();
  if (!video.is_loaded()) return;
  video.show();
  rt().log().info("show");
}

void rewardedads::OnRewardAdLoadedEvent(FullScreenAd&) { rt().log().info("OnRewardAdLoadedEvent"); }

void rewardedads::OnRewardAdLoadFailedEvent(FullScreenAd&, const AdError& error) {
  rt().log().info("OnRewardAdLoadFailedEvent: " + error.text());
}

void rewardedads::OnRewardAdOpenedEvent(FullScreenAd&) { rt().log().info("OnRewardAdOpenedEvent"); }

void rewardedads::OnRewardAdOpenFailedEvent(FullScreenAd& video, const AdError& error) {
  rt().log().info("OnRewardAdOpenFailedEvent: " + error.text());
  video.load();
}

void rewardedads::OnRewardAdClosedEvent(FullScreenAd& video) {
  rt().log().info("OnRewardAdClosedEvent");
  video.load();
}

void rewardedads::OnRewardAdEarnedEvent(FullScreenAd&) {
  rt().log().info("OnRewardAdEarnedEvent");
  PreferenceStore& prefs = rt().prefs();
  const int index = prefs.get_int(pref::index, 0);
  SceneObject* list = cars.get();
  // The sign is tested before the cast, since -1 would become a huge std::size_t.
  SceneObject* child = list != nullptr && index >= 0 ? list->child(static_cast<std::size_t>(index)) : nullptr;
  savecar* e = child != nullptr ? child->get<savecar>() : nullptr;
  if (e == nullptr) {
    // The video was watched, so the player is paid; without the entry it can only be in trophies.
    rt().log().error(fmt::format("rewardedads: the older car list has no entry at \"index\" {}", index));
  } else if (!e->unlok && e->unlokwithads && isunlokcarbutton) {
    // Videos are counted under the entry's nume: with adsnumber 3 and 2 stored, this one makes 3
    // and unlocks the car.
    if (add_to_pref(prefs, e->nume, 1) >= e->adsnumber) e->unlok = true;
    return;
  }
  // Reached also for an entry already unlocked, one not unlocked with ads, or a video not started
  // for a car.
  add_to_pref(prefs, pref::misiuni, kTrophies);
}

void rewardedads::on_destroy() { listeners_.remove_all(); }
