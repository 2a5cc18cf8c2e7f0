#pragma once
// The ad service's ready-made scene components: the initialiser, the banner and the
// rewarded-video button.
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/bind.h"
#include "platform/ui/controls.h"

namespace platform {

// Starts the service when it starts, and stays for the whole run. A second copy removes
// itself (the component; its object stays).
class AdInitializer : public Component {
 public:
  // The run's initialiser, empty until one wakes.
  static Ref<AdInitializer>& instance(Runtime& rt);
  // True once the initialisation has succeeded.
  bool is_initialized = false;

  std::string class_name() const override { return "AdInitializer"; }

 protected:
  void on_wake() override;
  void on_start() override;
  void on_destroy() override;

 private:
  ListenerId init_listener_ = 0;
};

// A banner view of the component's own: it loads 2.0 s after the component starts (unless it
// waits for its buttons), hides its view when disabled and shows it again when enabled.
// With keep_across_loads on (the default) its object, and its banner, last the whole run;
// otherwise the view goes with the component.
//
// load(), show() and hide() first ask banner_allowed(), the game's rule: when it says no,
// they do nothing at all. Showing the view again on enable does not ask.
class BannerComponent : public Component {
 public:
  enum class Vertical { Top, Middle, Bottom };
  enum class Horizontal { Centre, Left, Right };
  static constexpr double kLoadDelay = 2.0;

  BannerSize size = BannerSize::Standard;
  Vertical vertical = Vertical::Bottom;
  Horizontal horizontal = Horizontal::Centre;
  bool keep_across_loads = true;
  std::string placement_id;        // none when empty
  bool load_on_its_own = true;     // false: a scene's buttons call load, hide and destroy_view

  // Raised with the view's events.
  Event<> ad_loaded;
  Event<> ad_failed_to_load;
  Event<> ad_opened;
  Event<> ad_failed_to_open;
  Event<> ad_closed;

  // Destroys the previous view, then creates, sets up and loads a new one.
  void load();
  void show();
  void hide();
  void destroy_view();
  const BannerRef& view() const { return view_; }
  int position_code() const;

  std::string class_name() const override { return "BannerComponent"; }

 protected:
  virtual bool banner_allowed() { return true; }

  void on_wake() final;
  void on_start() final;
  void on_enable() final;
  void on_disable() final;
  void on_destroy() final;

 private:
  Routine LoadLater();

  BannerRef view_;
};

// A button that plays a rewarded video: it asks for a video when it starts; a tap with a video
// loaded listens to the video and shows it (without one it only logs); once the reward is
// earned it raises on_reward; when the video closes, or fails to open, it stops listening and
// asks for the next.
class RewardedVideoButton : public Button {
 public:
  Event<> on_reward;

  RewardedVideoButton();
  void show_video();
  bool listening() const { return earned_listener_ != 0; }

  std::vector<std::string> bound_handlers() const override;
  std::vector<std::string> bound_calls() const override;
  std::string class_name() const override { return "RewardedVideoButton"; }

 protected:
  void on_start() override;
  void on_destroy() override;

 private:
  void stop_listening();

  ListenerId earned_listener_ = 0;
  ListenerId closed_listener_ = 0;
  ListenerId open_failed_listener_ = 0;
};

}  // namespace platform
