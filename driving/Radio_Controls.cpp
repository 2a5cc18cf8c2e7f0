/*
 * Passes the radio panel's presses and slider moves to the player held in _player. CarSpawned
 * fills that reference and sets up the controls once a car with a radio is there; Play and Pause
 * can also look the player up, while the other handlers do nothing useful until it is set. A
 * player may hold a second, audio-only video player, so volume and speed have to consider both.
 */
#include "driving/Radio_Controls.h"

#include <cmath>

#include "common/names.h"
#include "common/show.h"
#include "customisation/storecolors.h"
#include "platform/core/runtime.h"
#include "platform/ui/controls.h"
#include "platform/video/online_video_player.h"
#include "platform/video/video_player.h"

using namespace platform;

OnlineVideoPlayer* Radio_Controls::find_player() const {
  SceneObject* radio = rt().find_with_tag(tag::Radio);
  SceneObject* first = radio != nullptr ? radio->child(0) : nullptr;
  return first != nullptr ? first->get<OnlineVideoPlayer>() : nullptr;
}

void Radio_Controls::CarSpawned() {
  SceneObject* car = rt().find_with_tag(tag::Masina);
  if (car == nullptr) return;
  // A car without a radio leaves the panel and the held player as they were.
  const storecolors* look = car->get<storecolors>();
  if (look == nullptr || !look->haveradio) return;

  _player = find_player();
  rt().log().info("radio found");
  // The player is already found by now, so hiding the panel doesn't leave _player unset.
  if (!showPlayerControl) {
    show(controllerMainUI, false);
    return;
  }
  OnlineVideoPlayer* player = _player.get();
  // Both buttons must be set, or neither is touched. They show only for a custom playlist, the
  // same condition NextVideo and PreviousVideo test.
  if (nextVideoButton && previousVideoButton) {
    const bool playlist = player != nullptr && player->custom_playlist;
    nextVideoButton->object().set_active(playlist);
    previousVideoButton->object().set_active(playlist);
  }
  if (!speedSlider) rt().log().warning("Drag the playback speed slider to the speedSlider field.");
  if (!volumeSlider) rt().log().warning("Drag the volume eslider to the volumeSlider field.");
  if (!playbackSlider)
    rt().log().warning(
        "Drag the playback slider to the playbackSlider field, this is necessary to change the video progress.");
  if (Slider* speed = speedSlider.get()) speed->set_max_value(kSpeedMax);
  // The bar and the slider are alternatives: useSliderToProgressVideo shows one and hides the
  // other.
  if (Image* bar = progressRectangle.get()) bar->object().set_active(!useSliderToProgressVideo);
  if (Slider* seek = playbackSlider.get()) seek->object().set_active(useSliderToProgressVideo);
}

// The first press without a player only finds it; the next one plays or pauses.
void Radio_Controls::Play() {
  if (OnlineVideoPlayer* player = _player.get())
    player->play();
  else
    _player = find_player();
}

void Radio_Controls::Pause() {
  if (OnlineVideoPlayer* player = _player.get())
    player->pause();
  else
    _player = find_player();
}

// Unlike Play and Pause, this doesn't look for a player when none is held.
void Radio_Controls::PlayToggle() {
  if (OnlineVideoPlayer* player = _player.get()) player->play_pause();
}

void Radio_Controls::ChangeVolume(Slider& slider) {
  OnlineVideoPlayer* player = _player.get();
  if (player == nullptr) return;
  const float v = slider.value();
  VideoPlayer* video = player->video_player.get();
  // When the sound goes through an audio source, that source takes the volume. With direct output,
  // or no video player, the separate audio player takes it on track 0 instead.
  if (video != nullptr && video->audio_output_mode != VideoAudioOutputMode::Direct) {
    if (AudioSource* source = video->target_audio_source()) source->set_volume(v);
  } else if (VideoPlayer* audio = player->audio_player.get()) {
    audio->set_direct_audio_volume(0, v);
  }
  if (video != nullptr) video->set_direct_audio_volume(0, v);
}

void Radio_Controls::ChangePlaybackSpeed(float speed) {
  OnlineVideoPlayer* player = _player.get();
  if (player == nullptr) return;
  VideoPlayer* video = player->video_player.get();
  // If the video can't change speed, the audio player is left alone too, so the two don't drift
  // apart.
  if (video == nullptr || !video->can_set_playback_speed) return;
  // Written so that a speed that is not a number slows down too, rather than stopping the clip.
  if (!(speed > 0)) speed = kSlowestSpeed;
  video->set_playback_speed(speed);
  // Gets the corrected speed, not the one passed in: for 0, both players run at 0.5.
  if (VideoPlayer* audio = player->audio_player.get()) audio->set_playback_speed(speed);
}

// True means only that the request reached a player with a custom playlist, not that a video has
// started.
bool Radio_Controls::NextVideo() {
  OnlineVideoPlayer* player = _player.get();
  if (player == nullptr || !player->custom_playlist) return false;
  player->next();
  return true;
}

bool Radio_Controls::PreviousVideo() {
  OnlineVideoPlayer* player = _player.get();
  if (player == nullptr || !player->custom_playlist) return false;
  player->previous();
  return true;
}

void Radio_Controls::PlayNextVideo() {
  if (!NextVideo()) rt().log().info("Cannot play the next video.");
}

void Radio_Controls::PlayPreviousVideo() {
  if (!PreviousVideo()) rt().log().info("Cannot play the previous video.");
}

void Radio_Controls::ChangeVideoTime(float value) {
  OnlineVideoPlayer* player = _player.get();
  if (player == nullptr) return;
  const Slider* seek = playbackSlider.get();
  // A maximum of 0 is refused because the value is divided by it below.
  if (seek == nullptr || seek->max_value() == 0 || !std::isfinite(value)) {
    rt().log().error("Radio_Controls: no playback slider to seek with");
    return;
  }
  // Rounded half to even, as the slider rounds.
  const float percent = std::nearbyint(value) * 100.0f / seek->max_value();
  // The player takes a fraction: 30.4 on a slider up to 120 rounds to 30, makes 25 percent and
  // seeks to 0.25.
  player->seek(percent * 0.01f);
  // Ends the drag that PlaybackSliderStartDrag marked, after the new position has been handed
  // over.
  player->progress_slider_dragging = false;
}

void Radio_Controls::PlaybackSliderStartDrag() {
  if (OnlineVideoPlayer* player = _player.get()) player->progress_slider_dragging = true;
}

void Radio_Controls::ToggleFullScreen() {
  if (OnlineVideoPlayer* player = _player.get()) player->toggle_full_screen();
}

void Radio_Controls::HideControllers() {
  if (!controllerMainUI) return;
  show(controllerMainUI, false);
  // The flags are cleared along with the sliders; left true, the next toggle would hide a slider
  // that is already hidden.
  showingVolume = false;
  showingSpeed = false;
  if (Slider* v = volumeSlider.get()) v->object().set_active(false);
  if (Slider* s = speedSlider.get()) s->object().set_active(false);
}

void Radio_Controls::ToggleVolumeSlider() {
  showingVolume = !showingVolume;
  if (Slider* v = volumeSlider.get()) v->object().set_active(showingVolume);
}

void Radio_Controls::ToggleSpeedSlider() {
  showingSpeed = !showingSpeed;
  if (Slider* s = speedSlider.get()) s->object().set_active(showingSpeed);
}
