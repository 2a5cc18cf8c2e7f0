/*
 * Drives a picture output and a sound output as a pair, giving both the same play, pause and seek
 * calls and skipping whichever is unset. Playlist steps pick an entry and pass it to play(url),
 * the one place that loads a link and counts a play.
 */
#include "platform/video/online_video_player.h"

#include "platform/video/video_player.h"

namespace platform {

void OnlineVideoPlayer::play() {
  // Another link since the last play starts from its beginning; the same one resumes.
  if (plays_ == 0 || playing_url_ != video_url) {
    play(video_url);
    return;
  }
  playing_ = true;
  for (VideoPlayer* out : {video_player.get(), audio_player.get()})
    if (out != nullptr) out->play();
}

void OnlineVideoPlayer::play(std::string url) {
  video_url = std::move(url);
  // Kept apart from video_url, which is public: a later edit there makes the two differ, and the
  // next play() loads the new link instead of resuming.
  playing_url_ = video_url;
  ++plays_;
  playing_ = true;
  for (VideoPlayer* out : {video_player.get(), audio_player.get()}) {
    if (out == nullptr) continue;
    out->url = playing_url_;
    out->seek_fraction(0);
    out->play();
  }
}

void OnlineVideoPlayer::pause() {
  playing_ = false;
  for (VideoPlayer* out : {video_player.get(), audio_player.get()})
    if (out != nullptr) out->pause();
}

void OnlineVideoPlayer::play_pause() {
  if (playing_)
    pause();
  else
    play();
}

void OnlineVideoPlayer::seek(float fraction) {
  for (VideoPlayer* out : {video_player.get(), audio_player.get()})
    if (out != nullptr) out->seek_fraction(fraction);
}

std::string OnlineVideoPlayer::playlist_entry(int index) const {
  if (index < 0 || index >= static_cast<int>(playlist_urls.size())) return {};
  return playlist_urls[static_cast<std::size_t>(index)];
}

void OnlineVideoPlayer::start_step() {
  if (auto_play) play(custom_playlist ? playlist_entry(current_url_index) : video_url);
}

void OnlineVideoPlayer::next_step() {
  if (!custom_playlist) return;
  ++current_url_index;
  // With three entries, index 2 steps to 3 and wraps to 0. An empty list also ends at 0, and
  // playlist_entry() then yields an empty link.
  if (current_url_index >= static_cast<int>(playlist_urls.size())) current_url_index = 0;
  play(playlist_entry(current_url_index));
}

void OnlineVideoPlayer::previous_step() {
  if (!custom_playlist) return;
  // At index 0 the position stays, so the first entry restarts from its beginning.
  if (current_url_index > 0) --current_url_index;
  play(playlist_entry(current_url_index));
}

}  // namespace platform
