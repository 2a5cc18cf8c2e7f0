#include "platform/ads/ad_service.h"

#include <algorithm>

#include "platform/audio/audio_listener.h"
#include "platform/core/runtime.h"

namespace platform {

namespace {
const AdError kNoFill{"No fill"};
const AdError kNotInitialized{"The ad service is not initialized"};
const AdError kInitFailed{"The ad service could not be initialized"};
const AdError kNothingLoaded{"No ad is loaded"};
const AdError kAnotherOpen{"Another ad is open"};
const AdError kBannerHidden{"The banner is not on screen"};
}  // namespace

// ---- Full-screen ads -------------------------------------------------------------------------

void FullScreenAd::load() {
  if (loaded_ || loading_) return;
  loading_ = true;
  const bool fill = service_->fill_;
  service_->later(AdService::kLatencyFrames, [this, fill] { finish_load(fill); });
}

void FullScreenAd::finish_load(bool fill) {
  loading_ = false;
  // Fill as it stood at the request; readiness as it stands now, so a load asked for just
  // before the service became ready is still served.
  if (fill && service_->initialized_) {
    loaded_ = true;
    loaded.invoke(*this);
    return;
  }
  load_failed.invoke(*this, service_->initialized_ ? kNoFill : kNotInitialized);
  if (retry_) service_->later(AdService::kRetryFrames, [this] { load(); });
}

void FullScreenAd::show() {
  if (!loaded_) {
    // Nothing was put on screen, so time and sound are left as they are.
    service_->later(AdService::kLatencyFrames, [this] { open_failed.invoke(*this, kNothingLoaded); });
    return;
  }
  if (service_->open_ad() != nullptr) {
    service_->later(AdService::kLatencyFrames, [this] { open_failed.invoke(*this, kAnotherOpen); });
    return;
  }
  loaded_ = false;
  if (!service_->next_open_error_.empty()) {
    AdError error{std::move(service_->next_open_error_)};
    service_->next_open_error_.clear();
    service_->resume_after_ad_if_idle();
    service_->later(AdService::kLatencyFrames, [this, error] { open_failed.invoke(*this, error); });
    return;
  }
  open_ = true;
  service_->pause_for_ad();
  service_->later(AdService::kLatencyFrames, [this] { opened.invoke(*this); });
}

void FullScreenAd::close(bool earn) {
  open_ = false;
  service_->resume_after_ad_if_idle();
  service_->later(AdService::kLatencyFrames, [this, earn] {
    if (earn) earned.invoke(*this);
    closed.invoke(*this);
  });
}

// ---- Banner views -----------------------------------------------------------------------------

void BannerView::load() {
  if (loading_) return;
  loading_ = true;
  const bool fill = service_->fill_;
  BannerRef self = service_->ref_to(this);
  service_->later(AdService::kLatencyFrames, [self, fill] {
    BannerView* v = self.get();
    if (v == nullptr) return;  // destroyed meanwhile: nothing is delivered
    v->loading_ = false;
    if (fill && v->service_->initialized_) {
      v->loaded_ = true;
      v->loaded.invoke(*v);
    } else {
      v->load_failed.invoke(*v, v->service_->initialized_ ? kNoFill : kNotInitialized);
    }
  });
}

void BannerView::tap() {
  BannerRef self = service_->ref_to(this);
  if (!is_visible()) {
    service_->later(AdService::kLatencyFrames, [self] {
      if (BannerView* v = self.get()) v->open_failed.invoke(*v, kBannerHidden);
    });
    return;
  }
  service_->later(AdService::kLatencyFrames, [self] {
    if (BannerView* v = self.get()) v->opened.invoke(*v);
  });
  service_->later(AdService::kLatencyFrames + 1, [self] {
    if (BannerView* v = self.get()) v->closed.invoke(*v);
  });
}

// ---- The service ------------------------------------------------------------------------------

AdService::AdService(Runtime& rt) : Service(rt), interstitial_(*this, false), rewarded_(*this, true) {}

AdService::~AdService() = default;

void AdService::later(int frames, std::function<void()> fn) { rt().post(frames, std::move(fn)); }

void AdService::initialize() {
  if (initialized_) {
    later(kLatencyFrames, [this] { init_finished.invoke(true, AdError{}); });
    return;
  }
  if (initializing_) return;  // the one answer on the way reaches every listener
  initializing_ = true;
  if (config_.privacy_dialog) ++privacy_dialogs_;
  const bool succeeds = init_succeeds_;
  later(kLatencyFrames, [this, succeeds] {
    initializing_ = false;
    initialized_ = succeeds;
    init_finished.invoke(succeeds, succeeds ? AdError{} : kInitFailed);
  });
}

BannerRef AdService::create_banner(BannerSize size, int position) {
  banners_.push_back(std::make_shared<BannerView>(*this, size, position));
  return BannerRef(banners_.back());
}

BannerRef AdService::ref_to(BannerView* view) const {
  for (const auto& b : banners_)
    if (b.get() == view) return BannerRef(b);
  return {};
}

std::vector<BannerView*> AdService::banners() const {
  std::vector<BannerView*> out;
  for (const auto& b : banners_)
    if (!b->destroyed()) out.push_back(b.get());
  return out;
}

FullScreenAd* AdService::open_ad() {
  if (interstitial_.open_) return &interstitial_;
  if (rewarded_.open_) return &rewarded_;
  return nullptr;
}

bool AdService::close_open_ad(bool earn) {
  FullScreenAd* ad = open_ad();
  if (ad == nullptr || (earn && !ad->rewarded_)) return false;
  ad->close(earn);
  return true;
}

void AdService::pause_for_ad() {
  rt().set_time_scale(0);
  rt().service<AudioListener>().set_volume(0);
}

void AdService::resume_after_ad_if_idle() {
  if (open_ad() != nullptr) return;
  rt().set_time_scale(1);
  rt().service<AudioListener>().set_volume(1);
}

// ---- What the screen shows ------------------------------------------------------------------

SceneObject& AdService::screen_root() {
  if (!root_) {
    SceneObject& root = rt().create_object("Ads");
    rt().keep_across_loads(root);
    root_ = root;
    // Both there from the start, so that a script can also see them closed.
    interstitial_screen_ = rt().create_object("FullScreenAd", &root);
    interstitial_screen_->set_active(false);
    rewarded_screen_ = rt().create_object("RewardedVideo", &root);
    rewarded_screen_->set_active(false);
  }
  return *root_;
}

void AdService::show_screen(Ref<SceneObject>& screen, const char* name, bool on) {
  if (!screen) {
    if (!on) return;
    screen = rt().create_object(name, &screen_root());
  }
  if (screen->active_self() != on) screen->set_active(on);
}

void AdService::end_frame() {
  // After the frame's scene change, so the objects join the kept ones and never a dying scene.
  // Nothing is made until the service first has something on screen.
  if (!root_ && open_ad() == nullptr && banners().empty()) return;
  screen_root();
  show_screen(interstitial_screen_, "FullScreenAd", interstitial_.open_);
  show_screen(rewarded_screen_, "RewardedVideo", rewarded_.open_);
  for (auto& b : banners_) {
    if (b->destroyed()) {
      if (SceneObject* s = b->screen_.get()) rt().destroy(*s);
      continue;
    }
    show_screen(b->screen_, "Banner", b->is_visible());
  }
  // The memory goes here, at the end of the frame: a handler of a view may have destroyed it.
  std::erase_if(banners_, [](const std::shared_ptr<BannerView>& b) { return b->destroyed(); });
}

}  // namespace platform
