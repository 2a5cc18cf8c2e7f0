#pragma once
// The ad-mediation service, run locally: initialisation, one full-screen ad and one rewarded
// video for the whole run, and banner views that the service owns until they are destroyed.
//
// Everything the service reports arrives at the start of a later frame, on the main thread
// (loads, initialisation and events all take kLatencyFrames). Requests fill while fill is on
// (the default); `ads fill|fail` in a play script switches it for the requests that follow.
// An open ad stays open until the player closes it (close_open_ad), which scripts do with
// `ads close` and `ads reward`.
//
// While a full-screen ad or a video is open, game time stops (time scale 0) and the listener
// is muted; closing it, or a failed open, sets both back to 1.
//
// So that a play script and `cargame tree` can see them, an open ad and each banner view appear
// as objects under the kept root "Ads": "Ads/FullScreenAd", "Ads/RewardedVideo" (active while
// open) and "Ads/Banner" (active while loaded and not hidden).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/service.h"

namespace platform {

class AdService;
class SceneObject;

struct AdError {
  std::string message;
  const std::string& text() const { return message; }
};

struct AdBuildConfig {
  bool privacy_dialog = false;
};

// One of the two full-screen objects of the run.
class FullScreenAd {
 public:
  FullScreenAd(AdService& service, bool rewarded) : service_(&service), rewarded_(rewarded) {}
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  Event<FullScreenAd&> loaded;
  Event<FullScreenAd&, const AdError&> load_failed;
  Event<FullScreenAd&> opened;
  Event<FullScreenAd&, const AdError&> open_failed;
  Event<FullScreenAd&> closed;
  Event<FullScreenAd&> earned;  // videos only

  // Asks for an ad. A loaded ad stays loaded, and a request in flight is not doubled.
  void load();
  bool is_loaded() const { return loaded_; }
  // Opens the loaded ad; without one, or while another ad is open, the open fails.
  void show();
  bool is_open() const { return open_; }
  bool is_rewarded() const { return rewarded_; }
  // After a failed load the service asks again, kRetryFrames later.
  void set_retry_after_failed_load(bool on) { retry_ = on; }
  bool retry_after_failed_load() const { return retry_; }

 private:
  friend class AdService;
  void finish_load(bool fill);
  void close(bool earn);

  AdService* service_;
  bool rewarded_;
  bool loaded_ = false;
  bool loading_ = false;
  bool open_ = false;
  bool retry_ = false;
};

enum class BannerSize { Standard, Large, Smart, Adaptive, MediumRectangle };

// Position codes: one vertical plus one horizontal.
namespace banner_position {
inline constexpr int kLeft = 1;
inline constexpr int kCentre = 2;
inline constexpr int kRight = 4;
inline constexpr int kTop = 8;
inline constexpr int kMiddle = 16;
inline constexpr int kBottom = 32;
}  // namespace banner_position

class BannerView {
 public:
  BannerView(AdService& service, BannerSize size, int position) : service_(&service), size_(size), position_(position) {}
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  Event<BannerView&> loaded;
  Event<BannerView&, const AdError&> load_failed;
  Event<BannerView&> opened;
  Event<BannerView&, const AdError&> open_failed;
  Event<BannerView&> closed;

  BannerSize size() const { return size_; }
  int position() const { return position_; }
  void set_placement_id(std::string id) { placement_id_ = std::move(id); }
  const std::string& placement_id() const { return placement_id_; }

  void load();
  void show() { hidden_ = false; }
  void hide() { hidden_ = true; }
  // Gone at once: every BannerRef to the view reads empty from here.
  void destroy() { destroyed_ = true; }
  bool destroyed() const { return destroyed_; }
  bool is_loaded() const { return loaded_; }
  bool is_hidden() const { return hidden_; }
  bool is_visible() const { return loaded_ && !hidden_; }
  // The player taps the banner: its ad opens, and closes again when the player comes back,
  // one frame later.
  void tap();

 private:
  friend class AdService;
  AdService* service_;
  BannerSize size_;
  int position_;
  std::string placement_id_;
  bool loaded_ = false;
  bool loading_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  Ref<SceneObject> screen_;
};

// A weak link to a banner view of the service: empty once the view is destroyed.
class BannerRef {
 public:
  BannerRef() = default;
  BannerView* get() const {
    auto v = view_.lock();
    return v && !v->destroyed() ? v.get() : nullptr;
  }
  BannerView* operator->() const { return get(); }
  BannerView& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { view_.reset(); }
  friend bool operator==(const BannerRef& a, const BannerRef& b) { return a.get() == b.get(); }

 private:
  friend class AdService;
  explicit BannerRef(std::weak_ptr<BannerView> v) : view_(std::move(v)) {}
  std::weak_ptr<BannerView> view_;
};

class AdService : public Service {
 public:
  static constexpr int kLatencyFrames = 1;
  static constexpr int kRetryFrames = 120;

  explicit AdService(Runtime& rt);
  ~AdService() override;

  // ---- Initialisation ----------------------------------------------------------------------
  void set_build_config(const AdBuildConfig& config) { config_ = config; }
  const AdBuildConfig& build_config() const { return config_; }
  // The three privacy switches: COPPA, GDPR and CCPA.
  void set_user_under_age_of_consent(bool on) { coppa_ = on; }
  void set_user_consent(bool on) { gdpr_ = on; }
  void set_do_not_sell(bool on) { ccpa_ = on; }
  bool user_under_age_of_consent() const { return coppa_; }
  bool user_consent() const { return gdpr_; }
  bool do_not_sell() const { return ccpa_; }
  // Also when already initialised: init_finished is raised again, with success.
  void initialize();
  bool is_initialized() const { return initialized_; }
  Event<bool, const AdError&> init_finished;
  // Times the privacy dialog was put in front of the player (it is accepted at once).
  int privacy_dialogs_shown() const { return privacy_dialogs_; }

  FullScreenAd& interstitial() { return interstitial_; }
  FullScreenAd& rewarded_video() { return rewarded_; }

  // A new view of the service's; it stays until destroyed, across scene loads.
  BannerRef create_banner(BannerSize size, int position);
  // The views that are not destroyed, oldest first.
  std::vector<BannerView*> banners() const;

  // ---- The local network and the player -----------------------------------------------------
  void set_fill(bool on) { fill_ = on; }
  bool fills() const { return fill_; }
  // Whether initialisations from now on succeed.
  void set_init_succeeds(bool on) { init_succeeds_ = on; }
  // The next show of a loaded ad fails to open with this error.
  void fail_next_open(std::string error) { next_open_error_ = std::move(error); }
  // The open ad or video, or null.
  FullScreenAd* open_ad();
  // Closes the open ad; `earn` first earns the open video's reward. False when nothing is
  // open, or when `earn` is asked of an ad that is not a video.
  bool close_open_ad(bool earn);

 protected:
  void end_frame() override;

 private:
  friend class FullScreenAd;
  friend class BannerView;
  BannerRef ref_to(BannerView* view) const;
  void later(int frames, std::function<void()> fn);
  void pause_for_ad();
  // Time and sound come back once no ad is open any more.
  void resume_after_ad_if_idle();
  SceneObject& screen_root();
  void show_screen(Ref<SceneObject>& screen, const char* name, bool on);

  AdBuildConfig config_;
  bool coppa_ = false;
  bool gdpr_ = false;
  bool ccpa_ = false;
  bool initialized_ = false;
  bool initializing_ = false;
  bool init_succeeds_ = true;
  int privacy_dialogs_ = 0;
  bool fill_ = true;
  std::string next_open_error_;
  FullScreenAd interstitial_;
  FullScreenAd rewarded_;
  // Shared only so that BannerRef can see a view go; the service alone keeps them.
  std::vector<std::shared_ptr<BannerView>> banners_;
  Ref<SceneObject> root_;
  Ref<SceneObject> interstitial_screen_;
  Ref<SceneObject> rewarded_screen_;
};

}  // namespace platform
