#pragma once
// The garage and the shop of the menu scene. The catalogue is split into owned and locked
// cars by their unlock counters; one car at a time stands at the spot as an inert preview.
// The garage steps through the owned cars and records the car to drive in "SpawnIndex"; the
// shop steps through the locked cars, each with its one way of being unlocked.
//
// A cloud load can shorten the lists under an open garage or shop, and a stored position may be
// anything: every step first brings its position into its list, and a step whose position had
// to move shows the car it now names, so no wrong car is shown, sold or recorded.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/controls.h"
#include "platform/ui/on_screen.h"
#include "platform/ui/pack/progress_bar.h"

class GameData;
struct Vehicul;

class iconimage : public platform::Component, public platform::OnScreen {
 public:
  // The first garage of the runtime's scenes; later copies destroy themselves.
  static platform::Ref<iconimage>& Instance(platform::Runtime& rt);

  std::shared_ptr<GameData> gameData;
  platform::Ref<platform::SceneObject> carSpawnposition;  // previews stand at its position
  platform::Ref<platform::SceneObject> reflection;
  platform::Ref<platform::ProgressBar> hp, accel, speed;     // garage: power, torque, top speed
  platform::Ref<platform::ProgressBar> hp2, accel2, speed2;  // shop
  platform::Ref<platform::Label> pret;
  platform::Ref<platform::Label> misiunitext;
  platform::Ref<platform::SceneObject> purchasetrophee;
  platform::Ref<platform::SceneObject> findcaronmap;
  platform::Ref<platform::SceneObject> unlokwithads;
  platform::Ref<platform::SceneObject> allCarsUnlocked;
  platform::Ref<platform::Label> numarreclame;
  platform::Ref<platform::SceneObject> shoppanel;
  std::vector<platform::Ref<platform::SceneObject>> allmenuUI;
  std::vector<int> lockedcars;    // catalogue numbers, in catalogue order
  std::vector<int> unlockedcars;
  int garageIdex = 0;             // position in unlockedcars of the garage's car
  int shopindex = 0;              // position in lockedcars of the shop's car
  platform::Ref<platform::SceneObject> lastcar;
  platform::Event<> on_noEnoughtTrophees;
  platform::Event<> on_purchaseaccepted;
  platform::Event<> on_canbepurchased;

  void LoadData();
  void UnlockCarWithAds();
  void UpdateCarSpecCustomize();
  void UpdateCarSpecSop();

  void OpenGarage();
  void NextGarage();
  void PrevieusGarage();
  void OpenShop();
  void NextShop();
  void PrevieousShop();
  void CumparaBtn();
  void AcceptCumparare();
  void SetSpecsModeCustomize(bool mode);
  void DezactivateAllUI();
  void ActivateAllUI();

  // The car model of the preview on show, for the scene tree.
  std::string on_screen() const override;

 protected:
  void on_wake() override;
  void on_start() override;
  void on_update() override;

 private:
  int FindGarageIndex(int realindex) const;
  void SetAcizitonButton();
  void DezactivateAll_acizitionButtons();
  platform::Routine DezactivateShop();

  // `pos` brought into `list` (0 for an empty list).
  static int clamp_position(int pos, const std::vector<int>& list);
  // Brings `shopindex` into the locked list and gives the catalogue number there, or -1 when
  // every car is unlocked.
  int shop_car();
  // One step through the owned or the locked cars: +1 next, -1 previous.
  void step_garage(int delta);
  void step_shop(int delta);
  void hide_car();
  const Vehicul* record(int n) const;
  bool show_car(int n);
  void show_reflection();
  void show_balance();
  void refresh_bars(bool shop);
  // The bars follow a new preview once the vehicle scene manager has registered it, at the
  // end of the frame in which it was made.
  void refresh_bars_when_registered(bool shop);
  platform::Routine RefreshAfterRegistration(bool shop);

  int shown_ = -1;  // catalogue number of the preview on show
  platform::RoutineHandle bars_routine_;
};
