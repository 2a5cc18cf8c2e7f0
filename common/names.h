#pragma once
// The game's shared names, each in one place: preference keys that more than one class reads
// or writes, the scenes' build numbers and the tags. A key's symbol is spelled as the key
// itself (pref::SpawnIndex is "SpawnIndex"), so one search finds its definition and every use.
// A key that only one class touches stays next to that class.
#include <climits>
#include <string_view>

namespace pref {

// Garage and shop (a catalogue number), read by the map's spawner.
inline constexpr std::string_view SpawnIndex = "SpawnIndex";
// The older car index: the menu's counter, the older pickers and spawners.
inline constexpr std::string_view index = "index";
// The chosen map, 1..5; the map scene is its build number minus one.
inline constexpr std::string_view harta = "harta";
// The trophies, the one currency.
inline constexpr std::string_view misiuni = "misiuni";
inline constexpr std::string_view completedmissions = "completedmissions";

// Mission flags that the driving-scene manager, the missions and the trailer pass each other.
inline constexpr std::string_view lostmis = "lostmis";
inline constexpr std::string_view detach = "detach";
inline constexpr std::string_view onetime = "onetime";

// Daily reward and the loading screen.
inline constexpr std::string_view notStarted = "notStarted";
inline constexpr std::string_view firstreward = "firstreward";
inline constexpr std::string_view RwrdDAy = "RwrdDAy";

// Ad counters: map loads, the launch skip and the no-ads flag.
inline constexpr std::string_view ads = "ads";
inline constexpr std::string_view st1 = "st1";
inline constexpr std::string_view dezads = "dezads";
// The cloud save's upload marker.
inline constexpr std::string_view firstlogin = "firstlogin";

// Settings that the settings menu or the tuning panel write and the scenes read.
inline constexpr std::string_view framerate = "framerate";
inline constexpr std::string_view ReflectionSwitch = "ReflectionSwitch";
inline constexpr std::string_view RenderDistanceMUIPSliderValue = "RenderDistanceMUIPSliderValue";
inline constexpr std::string_view GrassDistanceMUIPSliderValue = "GrassDistanceMUIPSliderValue";
inline constexpr std::string_view TreeDistanceMUIPSliderValue = "TreeDistanceMUIPSliderValue";
inline constexpr std::string_view steerSpeed = "steerSpeed";
inline constexpr std::string_view tppsesnsiv = "tppsesnsiv";
inline constexpr std::string_view driver = "driver";
inline constexpr std::string_view yturl = "yturl";
// Saved widgets of the settings menu that the map's HUD reads: the walker view (1 = third
// person) and the gearbox ("true" = manual).
inline constexpr std::string_view HorizontalSelector_Character = "HorizontalSelector_Character";
inline constexpr std::string_view ManualSwitch = "ManualSwitch";
// Saved widgets of the settings menu that the settings menu and the map's drive options read:
// the controller choice (0 buttons, 1 wheel, 2 joystick), the drive mode and the pedal
// ("true" = gradual).
inline constexpr std::string_view HorizontalSelector_controlertype = "HorizontalSelector_controlertype";
inline constexpr std::string_view HorizontalSelector_DriveMode = "HorizontalSelector_DriveMode";
inline constexpr std::string_view GassSwitch = "GassSwitch";
// The drive mode last picked in a map's behaviour dropdown, which its initialiser shows.
inline constexpr std::string_view drivemode = "drivemode";

// The licence plates, which the main menu stores and the plate labels show: 1 hides them.
inline constexpr std::string_view aplate = "aplate";
inline constexpr std::string_view inmatriculare = "inmatriculare";

// Day (0) or night, and the map's signal flags that both driving-scene managers reset.
inline constexpr std::string_view sky = "sky";
inline constexpr std::string_view restartmis = "restartmis";
inline constexpr std::string_view yes = "yes";
// Read by the game, written by nothing in it: the older manager's view distances and the
// body spinner's steering.
inline constexpr std::string_view render = "render";
inline constexpr std::string_view iarba = "iarba";
inline constexpr std::string_view tree = "tree";
inline constexpr std::string_view stering = "stering";
// The settings menu's frame rate for the older manager; 0 = 60.
inline constexpr std::string_view fps = "fps";

// A car's look, after its car object name ("e36(Clone)_CarColor").
namespace suffix {
inline constexpr std::string_view CarColor = "_CarColor";
inline constexpr std::string_view RimsColor = "_RimsColor";
inline constexpr std::string_view ColorMetalic = "_ColorMetalic";
inline constexpr std::string_view ColorReflections = "_ColorReflections";
}  // namespace suffix

}  // namespace pref

// Float properties of the car paint material that the look and the pickers set.
namespace material_property {
inline constexpr std::string_view Metallic = "_Metallic";
inline constexpr std::string_view Glossiness = "_Glossiness";
}  // namespace material_property

namespace tag {
inline constexpr std::string_view meneger = "meneger";        // the scene's manager object
inline constexpr std::string_view Masina = "Masina";          // a car's root
inline constexpr std::string_view Player = "Player";          // a car's other colliders
inline constexpr std::string_view character = "character";    // the walker
inline constexpr std::string_view plate = "plate";            // licence plates
inline constexpr std::string_view inremorca = "inremorca";    // a trailer's load volume
inline constexpr std::string_view MainCamera = "MainCamera";
inline constexpr std::string_view SunLight = "SunLight";
inline constexpr std::string_view Radio = "Radio";            // the car radio; its player is child 0
}  // namespace tag

namespace scene_build {
inline constexpr int kIntro = 0;
inline constexpr int kMenu = 1;
inline constexpr int kFirstMap = 2;   // map 1
inline constexpr int kMapCount = 5;
inline constexpr int kDirectMap = 5;  // the map that its own menu button opens
// The build number of map `harta` (1..5); a stored INT_MAX names no scene instead of wrapping.
constexpr int of_map(int harta) { return harta < INT_MAX ? harta + 1 : INT_MAX; }
}  // namespace scene_build
