// The catalogue's contents: eight cars in the order of the car templates. The five starters
// are owned by the counters the garage writes; one car is sold for trophies, one is unlocked
// by videos and one is found on a map.
#include "scenes/game_data.h"

#include <iterator>

#include "garage/GameData.h"
#include "platform/core/runtime.h"
#include "platform/core/service.h"
#include "scenes/cars.h"

namespace scenes {

namespace {

struct Entry {
  const char* CarSaveName;
  int price;
  int UnlockPrice;
  int StartLevelPrice;
  bool unlockwithads;
  bool findonmap;
};

constexpr Entry kCatalogue[] = {
    {"Tico", 0, 1, 1, false, false},      {"e36", 0, 5, 2, false, false},    {"Daciapr", 0, 5, 1, false, false},
    {"Politie", 0, 5, 1, false, false},   {"autobuz", 0, 5, 1, false, false}, {"Trophycar", 20, 5, 3, false, false},
    {"Adscar", 0, 3, 1, true, false},     {"Hiddencar", 0, 1, 1, false, true},
};
static_assert(std::size(kCatalogue) == kCarCount, "one catalogue record per car template");

std::shared_ptr<GameData> make_game_data() {
  auto data = std::make_shared<GameData>();
  const auto& templates = car_templates();
  for (std::size_t i = 0; i < std::size(kCatalogue); ++i) {
    const Entry& e = kCatalogue[i];
    Vehicul v;
    v.CarSaveName = e.CarSaveName;
    v.masina = i < templates.size() ? templates[i] : nullptr;
    v.price = e.price;
    v.UnlockPrice = e.UnlockPrice;
    v.StartLevelPrice = e.StartLevelPrice;
    v.unlockwithads = e.unlockwithads;
    v.findonmap = e.findonmap;
    data->vehiculs.push_back(std::move(v));
  }
  return data;
}

class GameDataAsset final : public platform::Service {
 public:
  explicit GameDataAsset(platform::Runtime& rt) : Service(rt), data(make_game_data()) {}
  std::shared_ptr<GameData> data;
};

}  // namespace

std::shared_ptr<GameData> game_data(platform::Runtime& rt) { return rt.service<GameDataAsset>().data; }

}  // namespace scenes
