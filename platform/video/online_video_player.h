#pragma once
// The car radio's player: plays links through a video output and a separate audio output,
// with an optional playlist. Its start and its next and previous steps are virtual so that
// the game can put its own link rules there; the bodies here are the package's own.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {

class VideoPlayer;

class OnlineVideoPlayer : public Component {
 public:
  // Editor values.
  std::string video_url;                   // the link to play
  bool auto_play = true;                   // play on start
  bool custom_playlist = false;
  int current_url_index = 0;               // the playlist position; starts at its editor value
  std::vector<std::string> playlist_urls;  // the editor playlist
  Ref<VideoPlayer> video_player;           // the video output
  Ref<VideoPlayer> audio_player;           // the separate audio output
  bool progress_slider_dragging = false;   // the user holds the progress slider

  // Plays the current link (or resumes it).
  void play();
  // Plays `url`, which becomes the current link.
  void play(std::string url);
  void pause();
  void play_pause();
  // Moves both outputs to a fraction of the clip, 0..1.
  void seek(float fraction);
  void toggle_full_screen() { full_screen_ = !full_screen_; }
  bool full_screen() const { return full_screen_; }

  void next() { next_step(); }
  void previous() { previous_step(); }

  bool is_playing() const { return playing_; }
  // The link most recently handed to the outputs.
  const std::string& playing_url() const { return playing_url_; }
  int play_count() const { return plays_; }

  std::string class_name() const override { return "OnlineVideoPlayer"; }

 protected:
  // When it starts: plays the link if auto_play.
  virtual void start_step();
  // With a custom playlist: one entry on (wrapping) or back (not below 0), then plays it.
  virtual void next_step();
  virtual void previous_step();
  // The playlist entry at `index`, empty when out of range.
  std::string playlist_entry(int index) const;

  void on_start() final { start_step(); }

 private:
  bool playing_ = false;
  bool full_screen_ = false;
  std::string playing_url_;
  int plays_ = 0;
};

}  // namespace platform
