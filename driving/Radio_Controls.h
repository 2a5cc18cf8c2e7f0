#pragma once
// The map's radio panel: finds the radio's player when the car arrives and forwards the
// panel's buttons and sliders to it.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class Button;
class Image;
class OnlineVideoPlayer;
class SceneObject;
class Slider;
}  // namespace platform

class Radio_Controls : public platform::Component {
 public:
  static constexpr float kSpeedMax = 3.0f;
  static constexpr float kSlowestSpeed = 0.5f;

  platform::Ref<platform::OnlineVideoPlayer> _player;  // child 0 of the object tagged "Radio"
  bool showPlayerControl = true;
  platform::Ref<platform::Slider> playbackSlider;
  platform::Ref<platform::Image> progressRectangle;
  platform::Ref<platform::Slider> speedSlider;
  platform::Ref<platform::Slider> volumeSlider;
  platform::Ref<platform::Button> nextVideoButton;
  platform::Ref<platform::Button> previousVideoButton;
  bool showingVolume = false;
  bool showingSpeed = false;
  platform::Ref<platform::SceneObject> controllerMainUI;
  bool useSliderToProgressVideo = true;

  void CarSpawned();
  void Play();
  void Pause();
  void PlayToggle();
  void ChangeVolume(platform::Slider& slider);
  void ChangePlaybackSpeed(float speed);
  bool NextVideo();
  bool PreviousVideo();
  void PlayNextVideo();
  void PlayPreviousVideo();
  void ChangeVideoTime(float value);
  void PlaybackSliderStartDrag();
  void ToggleFullScreen();
  void HideControllers();
  void ToggleVolumeSlider();
  void ToggleSpeedSlider();

  std::string class_name() const override { return "Radio_Controls"; }

 private:
  // The player under the object tagged "Radio", or null.
  platform::OnlineVideoPlayer* find_player() const;
};
