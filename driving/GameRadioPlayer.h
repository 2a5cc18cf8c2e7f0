#pragma once
// The car radio's video player with the game's link rules: the player's own link from "yturl",
// and a playlist whose entries are the keys "Musiclink" + index.
#include <string>

#include "platform/video/online_video_player.h"

class GameRadioPlayer : public platform::OnlineVideoPlayer {
 public:
  std::string class_name() const override { return "GameRadioPlayer"; }

 protected:
  void start_step() override;
  void next_step() override;
  void previous_step() override;

 private:
  // The stored text of playlist entry `index`.
  std::string music_link(int index) const;
  bool has_playlist() const;
};
