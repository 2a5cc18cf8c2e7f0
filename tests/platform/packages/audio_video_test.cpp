/*
 * Checks volume clamping on the listener and the video tracks, speed and output choice on
 * VideoPlayer, and the playback and playlist rules of OnlineVideoPlayer. For the last, a Radio
 * scene joins an online player to two VideoPlayers, and a subclass logs each overridable step
 * before handing it to the base. Settings that affect starting must be in place before the first
 * rt.step, because that is when the player starts and may play by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/video/online_video_player.h"
#include "platform/video/video_player.h"

namespace platform {
namespace {

TEST(Audio, ListenerAndSourceVolumesClampToUnit) {
  Runtime rt;
  AudioListener& l = rt.service<AudioListener>();
  EXPECT_EQ(l.volume(), 1.0f);
  l.set_volume(0.3f);
  EXPECT_EQ(l.volume(), 0.3f);
  l.set_volume(-2);
  EXPECT_EQ(l.volume(), 0.0f);
  l.set_volume(7);
  EXPECT_EQ(l.volume(), 1.0f);
  auto& s = rt.create_object("radio").add<AudioSource>();
  s.set_volume(0.25f);
  EXPECT_EQ(s.volume(), 0.25f);
}

TEST(VideoPlayer, SpeedOnlyWhereSupportedAndVolumesPerTrack) {
  Runtime rt;
  auto& o = rt.create_object("screen");
  auto& v = o.add<VideoPlayer>();
  v.set_playback_speed(2);
  EXPECT_EQ(v.playback_speed(), 2.0f);
  // With the flag off, set_playback_speed is ignored, so the 2 set earlier stays.
  v.can_set_playback_speed = false;
  v.set_playback_speed(3);
  EXPECT_EQ(v.playback_speed(), 2.0f);
  EXPECT_EQ(v.get_direct_audio_volume(0), 1.0f);
  v.set_direct_audio_volume(0, 0.4f);
  v.set_direct_audio_volume(1, 3);
  EXPECT_EQ(v.get_direct_audio_volume(0), 0.4f);
  EXPECT_EQ(v.get_direct_audio_volume(1), 1.0f);
  // The source beside it, unless another one is set.
  EXPECT_EQ(v.target_audio_source(), nullptr);
  auto& beside = o.add<AudioSource>();
  // The call before this one returned null, so a miss is not remembered: the neighbour is looked
  // up again.
  EXPECT_EQ(v.target_audio_source(), &beside);
  auto& other = rt.create_object("speaker").add<AudioSource>();
  v.set_target_audio_source(&other);
  EXPECT_EQ(v.target_audio_source(), &other);
}

// Records the steps so the extension points show, and adds a game-like rule of its own.
class RadioPlayer : public OnlineVideoPlayer {
 public:
  // Each entry is written before the base call, so it shows that the step was reached even where
  // the base then changes nothing.
  std::vector<std::string> steps;

 protected:
  void start_step() override {
    steps.push_back("start");
    OnlineVideoPlayer::start_step();
  }
  void next_step() override {
    steps.push_back("next");
    OnlineVideoPlayer::next_step();
  }
  void previous_step() override {
    steps.push_back("previous");
    OnlineVideoPlayer::previous_step();
  }
};

struct Radio {
  Runtime rt;
  VideoPlayer* video = nullptr;
  VideoPlayer* audio = nullptr;
  RadioPlayer* player = nullptr;

  // Runs no step, so a test can still change settings before the player starts. Starting at index
  // 1 of three leaves room to step both ways.
  explicit Radio(bool playlist) {
    auto& o = rt.create_object("player");
    video = &rt.create_object("video", &o).add<VideoPlayer>();
    audio = &rt.create_object("audio", &o).add<VideoPlayer>();
    player = &o.add<RadioPlayer>();
    player->video_player = video;
    player->audio_player = audio;
    player->video_url = "link-a";
    player->custom_playlist = playlist;
    player->playlist_urls = {"p0", "p1", "p2"};
    player->current_url_index = 1;
  }
};

TEST(OnlineVideoPlayer, PlaysItsLinkOnStartThroughBothOutputs) {
  Radio r(false);
  r.rt.step(0.02);
  EXPECT_EQ(r.player->steps, (std::vector<std::string>{"start"}));
  EXPECT_TRUE(r.player->is_playing());
  EXPECT_EQ(r.player->playing_url(), "link-a");
  EXPECT_EQ(r.video->url, "link-a");
  EXPECT_TRUE(r.audio->is_playing());
}

TEST(OnlineVideoPlayer, PauseToggleSeekAndFullScreen) {
  Radio r(false);
  // Has to come before the step, which would otherwise start the link.
  r.player->auto_play = false;
  r.rt.step(0.02);
  EXPECT_FALSE(r.player->is_playing());
  r.player->play_pause();
  EXPECT_TRUE(r.player->is_playing());
  r.player->seek(0.4f);
  EXPECT_FLOAT_EQ(r.video->time_fraction(), 0.4f);
  r.player->play_pause();
  EXPECT_FALSE(r.player->is_playing());
  EXPECT_FALSE(r.video->is_playing());
  r.player->play();  // the same link resumes where it was
  EXPECT_FLOAT_EQ(r.audio->time_fraction(), 0.4f);
  // Counts starts from the beginning, not resumes: the pause and resume above leave it at 1, and
  // link-b makes it 2.
  EXPECT_EQ(r.player->play_count(), 1);
  r.player->play("link-b");  // another link starts from the beginning
  EXPECT_EQ(r.player->video_url, "link-b");
  EXPECT_EQ(r.video->time_fraction(), 0.0f);
  EXPECT_EQ(r.player->play_count(), 2);
  // A fraction past the end clamps to 1.
  r.player->seek(3);
  EXPECT_EQ(r.video->time_fraction(), 1.0f);
  EXPECT_FALSE(r.player->full_screen());
  r.player->toggle_full_screen();
  EXPECT_TRUE(r.player->full_screen());
}

TEST(OnlineVideoPlayer, PlaylistStepsWrapForwardAndStopAtTheFirst) {
  Radio r(true);
  r.rt.step(0.02);
  EXPECT_EQ(r.player->playing_url(), "p1");
  std::vector<std::string> played;
  for (int i = 0; i < 3; ++i) {
    r.player->next();
    played.push_back(r.player->playing_url());
  }
  // From index 1 the steps go to 2, wrap to 0, and come back to 1.
  EXPECT_EQ(played, (std::vector<std::string>{"p2", "p0", "p1"}));
  // The first call goes from 1 to 0; the other two stay there, since going back does not wrap.
  r.player->previous();
  r.player->previous();
  r.player->previous();
  EXPECT_EQ(r.player->current_url_index, 0);
  EXPECT_EQ(r.player->playing_url(), "p0");
  // One start, three next and three previous: the hook runs even for the calls that cannot go
  // further back.
  EXPECT_EQ(r.player->steps.size(), 7u);
}

TEST(OnlineVideoPlayer, NoPlaylistNoSteps) {
  Radio r(false);
  r.rt.step(0.02);
  r.player->next();
  r.player->previous();
  // Without a playlist both hooks still run, but the index and the play count keep their values
  // from the start.
  EXPECT_EQ(r.player->current_url_index, 1);
  EXPECT_EQ(r.player->play_count(), 1);
  EXPECT_EQ(r.player->steps, (std::vector<std::string>{"start", "next", "previous"}));
}

}  // namespace
}  // namespace platform
