/*
 * Keeps the checked playback settings: speed, volume per track and the source that receives the
 * sound.
 */
#include "platform/video/video_player.h"

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/math/mathf.h"

namespace platform {

void VideoPlayer::set_playback_speed(float s) {
  // Written as !(s >= 0) so that NaN is refused along with negative speeds.
  if (!can_set_playback_speed || !(s >= 0)) return;
  playback_speed_ = s;
}

float VideoPlayer::get_direct_audio_volume(int track) const {
  auto it = direct_volumes_.find(track);
  return it == direct_volumes_.end() ? 1.0f : it->second;
}

void VideoPlayer::set_direct_audio_volume(int track, float v) {
  if (track < 0) return;
  direct_volumes_[track] = clamp01(v);
}

AudioSource* VideoPlayer::target_audio_source() const {
  // A source that was set wins over one on this object; the result is null when neither exists.
  if (AudioSource* s = target_audio_source_.get()) return s;
  return object().get<AudioSource>();
}

}  // namespace platform
