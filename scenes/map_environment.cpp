// The map environment of every map: the traffic with its density slider, the sky and sun
// choice, and the car radio with its panel.
#include <functional>
#include <string>

#include "common/names.h"
#include "driving/Envoirement_Change.h"
#include "driving/GameRadioPlayer.h"
#include "driving/Radio_Controls.h"
#include "driving/trafcdensity.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/traffic/traffic_system.h"
#include "platform/ui/bind.h"
#include "platform/ui/controls.h"
#include "platform/ui/widget.h"
#include "platform/vehicle/vehicle_events.h"
#include "platform/video/video_player.h"
#include "scenes/customisation.h"
#include "scenes/map_scene.h"
#include "scenes/scene_util.h"

using namespace platform;

namespace scenes {

namespace {

// The traffic loops north along the map's east edge, clear of the spawn, the mission starts,
// the tuning service, the fall zone and the hidden cars, whose triggers fire for any tag.
constexpr Vec3 kTrafficStart{170, 0.45f, -50};
constexpr int kTrafficMax = 30;
constexpr float kTrafficSpacing = 10;

TemplateRef traffic_car() {
  // No car controller: a traffic car must never become the player car. Tagged like a car's
  // other colliders, so it passes no checkpoint.
  static const TemplateRef tpl = make_template("TrafficCar", [](SceneObject& root) {
    root.set_tag(tag::Player);
    root.add<BoxCollider>(Vec3{1.8f, 1.4f, 4.2f});
  });
  return tpl;
}

Slider& slider(Runtime& rt, std::string_view name, SceneObject& parent, float lo, float hi, float value, bool whole) {
  Slider& s = object(rt, name, &parent).add<Slider>();
  s.set_max_value(hi);
  s.set_min_value(lo);
  s.set_whole_numbers(whole);
  s.set_value_without_notify(value);
  return s;
}

void add_traffic(MapScene& map, SceneObject& panel) {
  Runtime& rt = *map.rt;
  SceneObject& root = placed(rt, "Traffic", kTrafficStart, map.world);
  TrafficSystem& system = root.add<TrafficSystem>();
  system.max_vehicles = kTrafficMax;
  system.spacing = kTrafficSpacing;
  system.vehicle_template = traffic_car();

  trafcdensity& density = object(rt, "TrafficDensity", map.meneger).add<trafcdensity>();
  Slider& s = slider(rt, "Traffic", panel, 0, static_cast<float>(kTrafficMax), 0, true);
  density.cardensity = s;
  density.trafic = root;
  UI_BIND(s.on_value_changed, density, trafcdensity, CarDEnsityslider);
}

void add_sky_and_sun(MapScene& map, SceneObject& panel) {
  Runtime& rt = *map.rt;
  // A root of its own, built after the sun it looks up when it wakes.
  Envoirement_Change& env = object(rt, "Environment").add<Envoirement_Change>();
  env.data = look_data(rt);
  Dropdown& sky = object(rt, "Sky", &panel).add<Dropdown>();
  sky.options = {"Clear", "Cloudy", "Sunset"};
  // Index 0 stands for the map's own sky: a stored 0 changes nothing.
  sky.set_value_without_notify(0);
  Slider& sun = slider(rt, "Sun", panel, 0, 2, 1, false);
  env.skydselect = sky;
  env.SunLight = sun;
  UI_BIND(sky.on_value_changed, env, Envoirement_Change, Set_Sky, std::ref(sky));
  UI_BIND(sun.on_value_changed, env, Envoirement_Change, Set_Sun_Light, std::ref(sun));
}

void add_radio(MapScene& map) {
  Runtime& rt = *map.rt;
  SceneObject& radio = object(rt, "Radio");
  radio.set_tag(tag::Radio);
  SceneObject& player_object = object(rt, "Player", &radio);
  AudioSource& speaker = player_object.add<AudioSource>();
  VideoPlayer& video = player_object.add<VideoPlayer>();
  video.set_target_audio_source(&speaker);
  VideoPlayer& audio = object(rt, "AudioOutput", &player_object).add<VideoPlayer>();
  GameRadioPlayer& player = player_object.add<GameRadioPlayer>();
  player.auto_play = false;
  player.custom_playlist = true;
  player.playlist_urls = {"Musiclink0", "Musiclink1", "Musiclink2"};
  player.video_player = video;
  player.audio_player = audio;

  SceneObject& ui = object(rt, "Radio", map.canvas);
  Radio_Controls& controls = object(rt, "RadioControls", map.meneger).add<Radio_Controls>();
  controls.controllerMainUI = ui;
  UI_BIND(rt.service<VehicleEvents>().car_spawned, controls, Radio_Controls, CarSpawned);
  UI_BIND(button(rt, "RadioButton", *map.canvas).on_click, ui, SceneObject, set_active, true);

  UI_BIND(button(rt, "Play", ui).on_click, controls, Radio_Controls, Play);
  UI_BIND(button(rt, "Pause", ui).on_click, controls, Radio_Controls, Pause);
  UI_BIND(button(rt, "PlayPause", ui).on_click, controls, Radio_Controls, PlayToggle);
  Button& next = button(rt, "Next", ui);
  Button& previous = button(rt, "Previous", ui);
  controls.nextVideoButton = next;
  controls.previousVideoButton = previous;
  UI_BIND(next.on_click, controls, Radio_Controls, PlayNextVideo);
  UI_BIND(previous.on_click, controls, Radio_Controls, PlayPreviousVideo);
  UI_BIND(button(rt, "FullScreen", ui).on_click, controls, Radio_Controls, ToggleFullScreen);
  UI_BIND(button(rt, "Hide", ui).on_click, controls, Radio_Controls, HideControllers);
  UI_BIND(button(rt, "VolumeButton", ui).on_click, controls, Radio_Controls, ToggleVolumeSlider);
  UI_BIND(button(rt, "SpeedButton", ui).on_click, controls, Radio_Controls, ToggleSpeedSlider);

  // The volume and speed sliders show only when their buttons open them.
  Slider& volume = slider(rt, "Volume", ui, 0, 1, 1, false);
  volume.object().set_active(false);
  controls.volumeSlider = volume;
  UI_BIND(volume.on_value_changed, controls, Radio_Controls, ChangeVolume, std::ref(volume));
  Slider& speed = slider(rt, "Speed", ui, 0, 1, 1, false);
  speed.object().set_active(false);
  controls.speedSlider = speed;
  UI_BIND(speed.on_value_changed, controls, Radio_Controls, ChangePlaybackSpeed);

  Slider& progress = slider(rt, "Progress", ui, 0, 100, 0, true);
  controls.playbackSlider = progress;
  UI_BIND(progress.on_value_changed, controls, Radio_Controls, ChangeVideoTime);
  UI_BIND(progress.object().add<PointerArea>().on_pointer_down, controls, Radio_Controls, PlaybackSliderStartDrag);
  controls.progressRectangle = object(rt, "ProgressBar", &ui, false).add<Image>();
}

}  // namespace

void add_map_environment(MapScene& map) {
  Runtime& rt = *map.rt;
  // The map's options for traffic, sky and sun, opened from the map's screen.
  SceneObject& panel = object(rt, "Environment", map.canvas, false);
  UI_BIND(button(rt, "EnvironmentButton", *map.canvas).on_click, panel, SceneObject, set_active, true);
  UI_BIND(button(rt, "Close", panel).on_click, panel, SceneObject, set_active, false);
  add_traffic(map, panel);
  add_sky_and_sun(map, panel);
  add_radio(map);
}

}  // namespace scenes
