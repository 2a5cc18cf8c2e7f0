/*
 * Connects scene components to the ad service, whose answers come back later as events. The
 * initialiser claims a slot shared by the whole run and starts the service; the banner holds one
 * view at a time and passes its events on without arguments; the button borrows the service's
 * single rewarded video, listening only from a tap until that video closes or fails to open.
 * Listeners are attached before the call whose answer they await.
 */
#include "platform/ads/ad_components.h"

#include "platform/core/runtime.h"

namespace platform {

// ---- Initialiser ------------------------------------------------------------------------------

Ref<AdInitializer>& AdInitializer::instance(Runtime& rt) { return rt.singletons().slot<AdInitializer>(); }

void AdInitializer::on_wake() {
  Ref<AdInitializer>& first = instance(rt());
  if (first && first.get() != this) {
    rt().destroy(*this);
    return;
  }
  first = this;
  rt().keep_across_loads(object());
}

void AdInitializer::on_start() {
  // Only the copy holding the slot may start the service, so a duplicate that gets this far does
  // nothing.
  if (instance(rt()).get() != this) return;
  AdService& ads = rt().service<AdService>();
  // Added before initialize() so that the answer is heard. A service that is already initialised
  // still answers, with success.
  init_listener_ = ads.init_finished.add(*this, [this](bool ok, const AdError&) {
    if (ok) is_initialized = true;
  });
  ads.initialize();
}

void AdInitializer::on_destroy() {
  // The service may be absent at this point, and an id of 0 means that no listener was ever added.
  if (AdService* ads = rt().find_service<AdService>(); ads != nullptr && init_listener_ != 0)
    ads->init_finished.remove(init_listener_);
}

// ---- Banner -------------------------------------------------------------------------------------

int BannerComponent::position_code() const {
  using namespace banner_position;
  // Bottom here and Right below are the fallbacks, so a value added to either enum would silently
  // map to them.
  const int v = vertical == Vertical::Top ? kTop : vertical == Vertical::Middle ? kMiddle : kBottom;
  const int h = horizontal == Horizontal::Centre ? kCentre : horizontal == Horizontal::Left ? kLeft : kRight;
  return v + h;
}

void BannerComponent::on_wake() {
  if (keep_across_loads) rt().keep_across_loads(object());
}

void BannerComponent::on_start() {
  if (load_on_its_own) start_routine(LoadLater());
}

Routine BannerComponent::LoadLater() {
  co_await wait_seconds(kLoadDelay);
  load();
}

void BannerComponent::on_enable() {
  // On the first enable there is no view yet, so nothing happens until load() creates one.
  if (BannerView* v = view_.get()) v->show();
}

void BannerComponent::on_disable() { hide(); }

void BannerComponent::on_destroy() {
  if (!keep_across_loads) destroy_view();
}

void BannerComponent::load() {
  if (!banner_allowed()) return;
  // AdService keeps a destroyed view's memory until the end of the frame, so load() can be called
  // from a handler of the old view.
  destroy_view();
  view_ = rt().service<AdService>().create_banner(size, position_code());
  BannerView& v = *view_;
  if (!placement_id.empty()) v.set_placement_id(placement_id);
  Log& log = rt().log();
  // Each load creates a new view, so these handlers do not pile up over repeated loads and their
  // ids need not be kept.
  v.loaded.add(*this, [this, &log](BannerView&) {
    log.info("Banner view loaded");
    ad_loaded.invoke();
  });
  v.load_failed.add(*this, [this, &log](BannerView&, const AdError& e) {
    log.info("Banner view failed to load: " + e.text());
    ad_failed_to_load.invoke();
  });
  v.opened.add(*this, [this, &log](BannerView&) {
    log.info("Banner view opened");
    ad_opened.invoke();
  });
  v.open_failed.add(*this, [this, &log](BannerView&, const AdError& e) {
    log.info("Banner view failed to open: " + e.text());
    ad_failed_to_open.invoke();
  });
  v.closed.add(*this, [this, &log](BannerView&) {
    log.info("Banner view closed");
    ad_closed.invoke();
  });
  v.load();
}

void BannerComponent::show() {
  if (!banner_allowed()) return;
  if (BannerView* v = view_.get()) v->show();
}

void BannerComponent::hide() {
  if (!banner_allowed()) return;
  if (BannerView* v = view_.get()) v->hide();
}

void BannerComponent::destroy_view() {
  if (BannerView* v = view_.get()) v->destroy();
  view_.reset();
}

// ---- Rewarded-video button ------------------------------------------------------------------------

RewardedVideoButton::RewardedVideoButton() {
  // Unnamed, so that the scene tree lists only what the scene bound. Not owned: the event is
  // the button's own, and the button has not joined its runtime yet.
  on_click.add([this] { show_video(); });
}

// Lists the click handlers first, then the reward handlers, so the scene's bindings on both events
// appear together.
std::vector<std::string> RewardedVideoButton::bound_handlers() const {
  std::vector<std::string> out = on_click.names();
  for (auto& n : on_reward.names()) out.push_back(std::move(n));
  return out;
}

std::vector<std::string> RewardedVideoButton::bound_calls() const {
  std::vector<std::string> out = on_click.calls();
  for (auto& n : on_reward.calls()) out.push_back(std::move(n));
  return out;
}

// Several buttons can ask for the same video: load() ignores a request while one is loaded or
// loading.
void RewardedVideoButton::on_start() { rt().service<AdService>().rewarded_video().load(); }

void RewardedVideoButton::show_video() {
  FullScreenAd& video = rt().service<AdService>().rewarded_video();
  if (!video.is_loaded()) {
    rt().log().info("The rewarded video is not ready yet");
    return;
  }
  // A second tap before the video ends must not add a second set of listeners, or one video would
  // raise on_reward twice.
  if (!listening()) {
    earned_listener_ = video.earned.add(*this, [this](FullScreenAd&) { on_reward.invoke(); });
    // The service raises earned before closed, so the reward is delivered before this handler
    // stops listening.
    closed_listener_ = video.closed.add(*this, [this](FullScreenAd& v) {
      stop_listening();
      v.load();
    });
    // A video that never opened never closes: stop listening then too, or a later video that
    // another control starts would pay this button's reward.
    open_failed_listener_ = video.open_failed.add(*this, [this](FullScreenAd& v, const AdError&) {
      stop_listening();
      // If another ad was open, the video is still loaded and this request does nothing; after
      // other failures to open it asks for a new one.
      v.load();
    });
  }
  video.show();
}

void RewardedVideoButton::stop_listening() {
  FullScreenAd& video = rt().service<AdService>().rewarded_video();
  video.earned.remove(earned_listener_);
  video.closed.remove(closed_listener_);
  video.open_failed.remove(open_failed_listener_);
  // listening() reads only the earned id, so the three are cleared together to let the next tap
  // attach a full set.
  earned_listener_ = closed_listener_ = open_failed_listener_ = 0;
}

void RewardedVideoButton::on_destroy() {
  // The video belongs to the service and outlives the button; a button destroyed while its video
  // plays raises no reward.
  if (listening()) stop_listening();
}

}  // namespace platform
