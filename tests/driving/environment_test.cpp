// Traffic density, the sky and sun kept per map, and the car radio, on the real map scenes.
#include <limits>
#include <string>

#include "customisation/storecolors.h"
#include "driving/Envoirement_Change.h"
#include "driving/GameRadioPlayer.h"
#include "driving/Radio_Controls.h"
#include "driving/trafcdensity.h"
#include "driving_rig.h"
#include "platform/audio/audio_source.h"
#include "platform/render/light.h"
#include "platform/traffic/traffic_system.h"
#include "platform/video/video_player.h"

namespace driving_test {
namespace {

// The extreme int values serve as stored preferences and as a playlist index, where code that adds
// one or casts without clamping would go wrong.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Every accessor looks its object up again on each call, so a test can open a map a second time
// and keep using them. They dereference the result unchecked, so a map has to be open first. The
// lookup by path also reaches inactive objects, which is how a test can ask a switched-off traffic
// root for its state.
class Environment : public Driving {
 protected:
  SceneObject& traffic_root() { return *rt.find_path("World/Traffic"); }
  TrafficSystem& traffic() { return *traffic_root().get<TrafficSystem>(); }
  Slider& density_slider() { return *rt.find_path("Canvas/Environment/Traffic")->get<Slider>(); }
  Dropdown& sky_dropdown() { return *rt.find_path("Canvas/Environment/Sky")->get<Dropdown>(); }
  Slider& sun_slider() { return *rt.find_path("Canvas/Environment/Sun")->get<Slider>(); }
  Light& sun() { return *rt.find_with_tag("SunLight")->get<Light>(); }
  // Gives the name of the skybox material in use, or "none" when no skybox is set, so a comparison
  // never dereferences an empty reference.
  std::string sky_name() {
    const MaterialRef sky = rt.service<RenderSettings>().skybox();
    return sky ? sky->name : "none";
  }
  Radio_Controls& radio() { return *rt.find_first<Radio_Controls>(); }
  GameRadioPlayer& player() { return *rt.find_path("Radio/Player")->get<GameRadioPlayer>(); }
  PreferenceStore& prefs() { return rt.prefs(); }
  // The map's options panel, as the player opens it.
  void open_options() { ASSERT_TRUE(tap("Canvas/EnvironmentButton")); }
};

// ---- Traffic density ----------------------------------------------------------------------------

struct DensityCase {
  const char* name;
  // When false the key is never written and `value` is ignored.
  bool stored;
  int value;
  // Whether the traffic root is active after the first frame. In the cases below only a missing or
  // zero value leaves it off; even a negative one turns it on.
  bool root_at_start;
  int density_at_start;
  int stored_at_start;  // the key right after the first frame (the slider's event may write it)
  int density_later;    // 4 s on, also what is stored
};

class TrafficDensity : public Environment, public ::testing::WithParamInterface<DensityCase> {};

// Checks two moments: the first frame, and just after the reapply delay has run out. The key is
// read with -99 as its default, a number no case stores, so -99 means that nothing has been
// written yet.
TEST_P(TrafficDensity, AppliesTheStoredDensityAtTheStartAndAgainFourSecondsLater) {
  const DensityCase& c = GetParam();
  if (c.stored) prefs().set_int("cardensity", c.value);
  open_map(1);
  frames(1);
  EXPECT_EQ(traffic_root().active_self(), c.root_at_start);
  EXPECT_EQ(traffic().density(), c.density_at_start);
  EXPECT_EQ(prefs().get_int("cardensity", -99), c.stored_at_start);
  // The extra 0.1 s is five frames of 0.02 s, so the reapply has surely run despite rounding in
  // the summed frame times.
  seconds(trafcdensity::kReapplySeconds + 0.1);
  EXPECT_EQ(traffic().density(), c.density_later);
  EXPECT_EQ(prefs().get_int("cardensity", -99), c.density_later);
  EXPECT_EQ(static_cast<int>(traffic().vehicles().size()), c.density_later);
}

// The slider runs 0..30 in whole numbers. A stored value outside it moves the slider, whose
// change event stores the clamped value at once.
INSTANTIATE_TEST_SUITE_P(
    Stored, TrafficDensity,
    ::testing::Values(DensityCase{"Missing", false, 0, false, 0, -99, 0}, DensityCase{"Zero", true, 0, false, 0, 0, 0},
                      DensityCase{"Twelve", true, 12, true, 12, 12, 12},
                      DensityCase{"AboveTheSlider", true, 50, true, 30, 30, 30},
                      DensityCase{"IntMax", true, kIntMax, true, 30, 30, 30},
                      DensityCase{"Negative", true, -5, true, 0, -5, 0},
                      DensityCase{"IntMin", true, kIntMin, true, 0, kIntMin, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// No key is stored, so the map starts with its traffic root off. Moving the slider to 5 switches
// it on; going back to 0 empties the density and the key but leaves the root active.
TEST_F(Environment, TheSliderSwitchesTheTrafficOnButNeverOff) {
  open_map(1);
  frames(1);
  ASSERT_FALSE(traffic_root().active_self());
  density_slider().set_value(5);
  EXPECT_TRUE(traffic_root().active_self());
  EXPECT_EQ(traffic().density(), 5);
  EXPECT_EQ(prefs().get_int("cardensity"), 5);
  density_slider().set_value(0);
  EXPECT_TRUE(traffic_root().active_self()) << "only the next map start switches it off";
  EXPECT_EQ(traffic().density(), 0);
  EXPECT_EQ(prefs().get_int("cardensity", -1), 0);
}

TEST_F(Environment, AFractionalSliderValueDropsItsFraction) {
  open_map(1);
  frames(1);
  // With whole numbers on, the slider itself would not hand on a fraction. Turning that off lets
  // 2.9 reach the handler, which must cut it to 2 and not round it to 3.
  density_slider().set_whole_numbers(false);
  density_slider().set_value(2.9f);
  EXPECT_EQ(traffic().density(), 2);
  EXPECT_EQ(prefs().get_int("cardensity"), 2);
}

// Traffic vehicles share the "Player" tag with the player's car, so the tag alone cannot tell them
// apart; the missing CarController does. The density is the slider's maximum, to have as many of
// them about as possible.
TEST_F(Environment, TrafficCarsAreNoPlayerCarAndPassNoCheckpoint) {
  prefs().set_int("cardensity", 30);
  open_map_with_car(1);
  SceneObject* player_car = car();
  for (SceneObject* v : traffic().vehicles()) {
    EXPECT_EQ(v->get<CarController>(), nullptr);
    EXPECT_EQ(v->tag(), "Player");
  }
  // Five seconds also takes in the density reapply, after which the manager must still hold the
  // same car object.
  seconds(5);
  EXPECT_EQ(car(), player_car);
}

// ---- Sky and sun per map ------------------------------------------------------------------------

struct SkyCase {
  const char* name;
  int map;
  int stored_map1_sky;  // -1: none stored
  int dropdown;         // the dropdown's index after the start
  const char* sky;      // the sky material once the load is in
};

class SkyPerMap : public Environment, public ::testing::WithParamInterface<SkyCase> {};

// Only the key of map 1 is ever written, so a map 2 or 5 that shows anything but its own day sky
// has read the wrong key. The three frames give the sky material time to load.
TEST_P(SkyPerMap, EachMapReadsOnlyItsOwnSky) {
  const SkyCase& c = GetParam();
  if (c.stored_map1_sky >= 0) prefs().set_int("SkyMap1", c.stored_map1_sky);
  open_map(c.map);
  frames(3);
  EXPECT_EQ(sky_dropdown().value(), c.dropdown);
  EXPECT_EQ(sky_name(), c.sky);
}

// A stored 0 and a missing key end alike, with dropdown index 0 and the map's own sky. Indices 1
// and 2 select the cloudy and the sunset sky.
INSTANTIATE_TEST_SUITE_P(Builds, SkyPerMap,
                         ::testing::Values(SkyCase{"Map1Stored", 1, 2, 2, "SkySunset"},
                                           SkyCase{"Map1Cloudy", 1, 1, 1, "SkyCloudy"},
                                           SkyCase{"Map1StoredEditorIndex", 1, 0, 0, "Map1Day"},
                                           SkyCase{"Map1Unset", 1, -1, 0, "Map1Day"},
                                           SkyCase{"Map2IgnoresMap1", 2, 2, 0, "Map2Day"},
                                           SkyCase{"Map5IgnoresMap1", 5, 1, 0, "Map5Day"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Environment, ChoosingASkyStoresItForThisMapOnly) {
  open_map(2);
  frames(1);
  open_options();
  ASSERT_TRUE(sky_dropdown().choose(1));
  // Read before another frame runs: the choice is stored at once, while the material itself
  // arrives in the frames that follow.
  EXPECT_EQ(prefs().get_int("SkyMap2", -1), 1);
  EXPECT_FALSE(prefs().has_key("SkyMap1"));
  frames(2);
  EXPECT_EQ(sky_name(), "SkyCloudy");
}

TEST_F(Environment, AStoredSkyThatNamesNoSkyChangesNothing) {
  // The valid indices are 0 to 2, so 3 and -1 are the nearest values outside on either side.
  for (int bad : {3, -1, kIntMax, kIntMin}) {
    SCOPED_TRACE(bad);
    // Cleared on every pass, so the message found below comes from this value and not from the one
    // before.
    rt.log().clear();
    prefs().set_int("SkyMap1", bad);
    open_map(1);
    frames(3);
    EXPECT_EQ(sky_dropdown().value(), 0);
    EXPECT_EQ(sky_name(), "Map1Day");
    EXPECT_TRUE(rt.log().contains("names no sky"));
    EXPECT_EQ(prefs().get_int("SkyMap1"), bad) << "the key is left alone";
  }
}

TEST_F(Environment, OnlyTheLastOfTwoQuickChoicesIsApplied) {
  open_map(1);
  frames(1);
  open_options();
  // Raised only after the map is up, so that it slows the chosen skies. The first load is then
  // still pending when the second choice is made one frame later.
  loader().set_default_latency(5);
  ASSERT_TRUE(sky_dropdown().choose(1));
  frames(1);
  ASSERT_TRUE(sky_dropdown().choose(2));
  frames(10);
  EXPECT_EQ(sky_name(), "SkySunset");
  // The overtaken load must also give up its hold on the material, or each quick change would keep
  // one more sky loaded.
  EXPECT_EQ(loader().held_count("Skies/Cloudy"), 0u);
}

// The key is written when the choice is made, not when the load succeeds. After a failure the two
// therefore differ: the key says 1 while the old sky stays up.
TEST_F(Environment, AFailedSkyLoadKeepsTheSkyAndTheStoredChoice) {
  open_map(1);
  frames(1);
  open_options();
  loader().set_failure("Skies/Cloudy", "no such sky");
  ASSERT_TRUE(sky_dropdown().choose(1));
  frames(3);
  EXPECT_TRUE(rt.log().has(LogLevel::Error, "Failed to load material: no such sky"));
  EXPECT_EQ(sky_name(), "Map1Day");
  EXPECT_EQ(prefs().get_int("SkyMap1"), 1);
}

// Moving the slider sets the light and the key together, but a map start restores only the light.
// After reopening map 3 the sun is at 0.4 and the slider back at 1.0.
TEST_F(Environment, TheSunKeepsItsStoredIntensityWhileTheSliderShowsItsOwn) {
  open_map(3);
  frames(1);
  sun_slider().set_value(0.4f);
  EXPECT_FLOAT_EQ(sun().intensity, 0.4f);
  EXPECT_FLOAT_EQ(prefs().get_float("SunIntensityMap3"), 0.4f);
  rt.open_scene_now(scene_build::of_map(3));
  frames(2);
  EXPECT_FLOAT_EQ(sun().intensity, 0.4f);
  EXPECT_FLOAT_EQ(sun_slider().value(), 1.0f);
  // Another map keeps its own sun.
  rt.open_scene_now(scene_build::of_map(4));
  frames(2);
  EXPECT_FLOAT_EQ(sun().intensity, 1.0f);
}

// Neither NaN nor infinity may reach the light; it keeps the 1.2 that map 1 is built with.
TEST_F(Environment, ASunIntensityThatIsNotANumberIsRefused) {
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    prefs().set_float("SunIntensityMap1", bad);
    open_map(1);
    frames(1);
    EXPECT_FLOAT_EQ(sun().intensity, 1.2f);
    EXPECT_TRUE(rt.log().contains("sun intensity is not a number"));
  }
}

// ---- Car radio ----------------------------------------------------------------------------------

TEST_F(Environment, TheRadioIsFoundWhenACarWithARadioArrives) {
  open_map_with_car(1);
  frames(1);
  EXPECT_TRUE(rt.log().has("radio found"));
  EXPECT_EQ(radio()._player.get(), &player());
  EXPECT_TRUE(rt.find_path("Canvas/Radio/Next")->active_self());
  EXPECT_TRUE(rt.find_path("Canvas/Radio/Previous")->active_self());
  EXPECT_FLOAT_EQ(radio().speedSlider->max_value(), Radio_Controls::kSpeedMax);
  EXPECT_TRUE(rt.find_path("Canvas/Radio/Progress")->active_self());
  EXPECT_FALSE(rt.find_path("Canvas/Radio/ProgressBar")->active_self());
}

TEST_F(Environment, ACarWithoutARadioLeavesThePlayerToTheFirstPress) {
  open_map_with_car(1);
  // Puts the radio back to having no player, since the car's arrival has already found one. With
  // `haveradio` off, CarSpawned must then leave it empty.
  radio()._player = nullptr;
  car()->get<storecolors>()->haveradio = false;
  radio().CarSpawned();
  EXPECT_EQ(radio()._player.get(), nullptr);
  radio().Play();
  EXPECT_EQ(radio()._player.get(), &player());
  EXPECT_FALSE(player().is_playing()) << "the first press only finds the player";
  radio().Play();
  EXPECT_TRUE(player().is_playing());
}

struct PlaylistCase {
  const char* name;
  // Written straight into the player's index before the step, so it may lie outside the playlist.
  int start;
  bool next;
  int index;
  const char* link;
};

class RadioPlaylist : public Environment, public ::testing::WithParamInterface<PlaylistCase> {};

TEST_P(RadioPlaylist, StepsThroughTheStoredLinks) {
  const PlaylistCase& c = GetParam();
  // The links have to be stored before the map opens, because the player's playlist is filled from
  // them: indices 0 to 2 hold song0 to song2.
  for (int i = 0; i < 3; ++i) prefs().set_string("Musiclink" + std::to_string(i), "song" + std::to_string(i));
  open_map_with_car(1);
  player().current_url_index = c.start;
  if (c.next)
    radio().PlayNextVideo();
  else
    radio().PlayPreviousVideo();
  EXPECT_EQ(player().current_url_index, c.index);
  EXPECT_EQ(player().playing_url(), c.link);
}

// Next wraps from 2 to 0, while previous stops at 0 and plays song0 again. From kIntMax, adding
// one before comparing with the size would overflow.
INSTANTIATE_TEST_SUITE_P(Steps, RadioPlaylist,
                         ::testing::Values(PlaylistCase{"NextFromFirst", 0, true, 1, "song1"},
                                           PlaylistCase{"NextFromLastWraps", 2, true, 0, "song0"},
                                           PlaylistCase{"NextFromPastTheEndWraps", kIntMax, true, 0, "song0"},
                                           PlaylistCase{"PreviousFromLast", 2, false, 1, "song1"},
                                           PlaylistCase{"PreviousFromFirstStays", 0, false, 0, "song0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Environment, WithoutACustomPlaylistTheStepsOnlySaySo) {
  open_map_with_car(1);
  player().custom_playlist = false;
  radio().CarSpawned();
  EXPECT_FALSE(rt.find_path("Canvas/Radio/Next")->active_self());
  radio().PlayNextVideo();
  radio().PlayPreviousVideo();
  EXPECT_TRUE(rt.log().has("Cannot play the next video."));
  EXPECT_TRUE(rt.log().has("Cannot play the previous video."));
  // A count of zero covers both steps and the map start as well: nothing has been played at all.
  EXPECT_EQ(player().play_count(), 0);
}

TEST_F(Environment, AnEmptyPlaylistPlaysNothing) {
  open_map_with_car(1);
  player().playlist_urls.clear();
  radio().PlayNextVideo();
  radio().PlayPreviousVideo();
  EXPECT_EQ(player().play_count(), 0);
  EXPECT_TRUE(rt.log().contains("the playlist is empty"));
}

// The slider position becomes a fraction of the video, so 50 gives 0.5, and seeking also ends the
// drag. The position is rounded to a whole number first: 24.5 goes to the even 24, giving 0.24.
TEST_F(Environment, SeekingNeedsAPlaybackSliderWithARange) {
  open_map_with_car(1);
  VideoPlayer& video = *player().video_player;
  player().progress_slider_dragging = true;
  radio().ChangeVideoTime(50);
  EXPECT_FLOAT_EQ(video.time_fraction(), 0.5f);
  EXPECT_FALSE(player().progress_slider_dragging);
  radio().ChangeVideoTime(24.5f);  // half to even
  EXPECT_FLOAT_EQ(video.time_fraction(), 0.24f);
  // An empty range would mean dividing by zero, so the seek is refused and the video stays at
  // 0.24.
  radio().playbackSlider->set_min_value(0);
  radio().playbackSlider->set_max_value(0);
  radio().ChangeVideoTime(10);
  EXPECT_FLOAT_EQ(video.time_fraction(), 0.24f);
  EXPECT_TRUE(rt.log().contains("no playback slider"));
}

TEST_F(Environment, PlaybackSpeedAndVolumeReachBothOutputs) {
  open_map_with_car(1);
  VideoPlayer& video = *player().video_player;
  VideoPlayer& audio = *player().audio_player;
  // Zero, negative and NaN speeds all end at the lowest speed, 0.5. The loop leaves both outputs
  // there, which the next check relies on.
  for (auto [speed, want] : {std::pair{2.0f, 2.0f}, std::pair{0.0f, 0.5f}, std::pair{-1.0f, 0.5f},
                             std::pair{std::numeric_limits<float>::quiet_NaN(), 0.5f}}) {
    radio().ChangePlaybackSpeed(speed);
    EXPECT_FLOAT_EQ(video.playback_speed(), want);
    EXPECT_FLOAT_EQ(audio.playback_speed(), want);
  }
  // When the video cannot change its speed the audio must not change alone, or the two would drift
  // apart; it stays at 0.5 and not 3.
  video.can_set_playback_speed = false;
  radio().ChangePlaybackSpeed(3);
  EXPECT_FLOAT_EQ(audio.playback_speed(), 0.5f);

  Slider& volume = *radio().volumeSlider;
  volume.set_value(0.3f);  // direct output: both outputs' first track
  EXPECT_FLOAT_EQ(audio.get_direct_audio_volume(0), 0.3f);
  EXPECT_FLOAT_EQ(video.get_direct_audio_volume(0), 0.3f);
  // In this mode the volume goes to the video's audio source and its first direct track. The
  // separate audio output is left at the earlier 0.3.
  video.audio_output_mode = VideoAudioOutputMode::AudioSource;
  volume.set_value(0.6f);
  EXPECT_FLOAT_EQ(video.target_audio_source()->volume(), 0.6f);
  EXPECT_FLOAT_EQ(video.get_direct_audio_volume(0), 0.6f);
  EXPECT_FLOAT_EQ(audio.get_direct_audio_volume(0), 0.3f);
}

TEST_F(Environment, TheStoredLinkReplacesTheEditorsEvenWhenEmpty) {
  for (auto [stored, want] : {std::pair{"", ""}, std::pair{"https://radio.example/a", "https://radio.example/a"}}) {
    prefs().set_string("yturl", stored);
    open_map(1);
    frames(1);
    EXPECT_EQ(player().video_url, want);
  }
  // With the key gone, the link stored by the last pass must not linger in the newly opened map.
  prefs().delete_key("yturl");
  open_map(1);
  frames(1);
  EXPECT_EQ(player().video_url, "");
}

// Each slider's own active state is checked besides the panel's, so hiding the parent alone is not
// enough. `showingVolume` must drop as well, to stay in step with the slider it tracks.
TEST_F(Environment, HidingTheControlsClosesTheirSliders) {
  open_map_with_car(1);
  radio().ToggleVolumeSlider();
  radio().ToggleSpeedSlider();
  EXPECT_TRUE(radio().volumeSlider->object().active_self());
  radio().HideControllers();
  EXPECT_FALSE(rt.find_path("Canvas/Radio")->active_self());
  EXPECT_FALSE(radio().showingVolume);
  EXPECT_FALSE(radio().volumeSlider->object().active_self());
  EXPECT_FALSE(radio().speedSlider->object().active_self());
}

}  // namespace
}  // namespace driving_test
