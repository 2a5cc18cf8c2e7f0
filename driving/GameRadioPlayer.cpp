#include "driving/GameRadioPlayer.h"

#include <string_view>

#include "common/names.h"
#include "platform/core/runtime.h"

std::string GameRadioPlayer::music_link(int index) const {
  return rt().prefs().get_string("Musiclink" + std::to_string(index), "");
}

void GameRadioPlayer::start_step() {
  // An empty stored link counts: it replaces the editor's.
  if (rt().prefs().has_key(pref::yturl)) video_url = rt().prefs().get_string(pref::yturl, "");
  if (!auto_play) return;
  if (custom_playlist)
    play(music_link(current_url_index));
  else
    play(video_url);
}

bool GameRadioPlayer::has_playlist() const {
  if (playlist_urls.empty()) {
    rt().log().error("GameRadioPlayer: the playlist is empty");
    return false;
  }
  return true;
}

void GameRadioPlayer::next_step() {
  if (!custom_playlist || !has_playlist()) return;
  // Past the last entry (or any position beyond the list) wraps to the first.
  const int last = static_cast<int>(playlist_urls.size()) - 1;
  current_url_index = current_url_index >= last ? 0 : current_url_index + 1;
  play(music_link(current_url_index));
}

void GameRadioPlayer::previous_step() {
  if (!custom_playlist || !has_playlist()) return;
  if (current_url_index > 0) --current_url_index;
  play(music_link(current_url_index));
}
