#pragma once
// A video output as recorded state: what it plays, how fast, and where its sound goes.
#include <map>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/mathf.h"

namespace platform {

enum class VideoAudioOutputMode { None, AudioSource, Direct, APIOnly };

class VideoPlayer : public Component {
 public:
  // Editor values.
  std::string url;
  VideoAudioOutputMode audio_output_mode = VideoAudioOutputMode::Direct;
  bool can_set_playback_speed = true;  // what the platform's decoder allows
  bool play_on_awake = false;

  void play() { playing_ = true; }
  void pause() { playing_ = false; }
  void stop() {
    playing_ = false;
    time_fraction_ = 0;
  }
  bool is_playing() const { return playing_; }
  // Position in the clip, 0..1.
  float time_fraction() const { return time_fraction_; }
  void seek_fraction(float f) { time_fraction_ = clamp01(f); }

  float playback_speed() const { return playback_speed_; }
  // Ignored where the speed cannot be set, and for negative speeds.
  void set_playback_speed(float s);

  // Per audio track; a track never set plays at 1. Clamped to 0..1.
  float get_direct_audio_volume(int track) const;
  void set_direct_audio_volume(int track, float v);

  // Where the sound goes in the audio-source mode: the one set here, else the one on this object.
  AudioSource* target_audio_source() const;
  void set_target_audio_source(AudioSource* s) { target_audio_source_ = s; }

  std::string class_name() const override { return "VideoPlayer"; }

 protected:
  void on_enable() override {
    if (play_on_awake) play();
  }

 private:
  bool playing_ = false;
  float time_fraction_ = 0;
  float playback_speed_ = 1.0f;
  std::map<int, float> direct_volumes_;
  Ref<AudioSource> target_audio_source_;
};

}  // namespace platform
