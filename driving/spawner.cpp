#include "driving/spawner.h"

#include <algorithm>

#include <fmt/format.h>

#include "common/names.h"
#include "platform/core/runtime.h"

using namespace platform;

void spawner::on_wake() {
  Spawn(rt().prefs().get_int(pref::SpawnIndex, 0));
  if (SceneObject* label = loadinglabel.get()) label->set_active(true);
}

void spawner::Spawn(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= carreferences.size()) {
    rt().log().error(fmt::format("spawner: no car at index {} (the map has {})", index, carreferences.size()));
    return;
  }
  TemplateLoad load = rt().service<AssetLoader>().load(carreferences[static_cast<std::size_t>(index)]);
  load.on_completed(*this, [this](const TemplateLoad& done) { loaded(done); });
  pending_.push_back(std::move(load));
}

void spawner::loaded(const TemplateLoad& load) {
  if (load.status() != LoadStatus::Succeeded || !load.result()) {
    std::erase(pending_, load);
    // The label stays on and nothing retries.
    rt().log().error("failed to load");
    return;
  }
  if (!started_) {
    // Delivered in the scene's first frame, ahead of its starts: the manager must open the
    // scene before the car arrives, so the car waits for the next frame.
    const Ref<spawner> self(this);
    rt().post(1, [self, load] {
      if (spawner* s = self.get()) s->place(load);
    });
    return;
  }
  place(load);
}

void spawner::place(const TemplateLoad& load) {
  std::erase(pending_, load);
  if (!load.valid()) return;  // released meanwhile
  if (opHandle.valid()) held_.push_back(opHandle);
  opHandle = load;
  // The car controller is created and enabled inside this call, which hands the car over.
  if (SceneObject* parent = spawnpoint.get())
    rt().instantiate(load.result(), parent->transform());
  else
    rt().instantiate(load.result());
  if (SceneObject* label = loadinglabel.get()) label->set_active(false);
}

std::string spawner::on_screen() const {
  const TemplateRef model = opHandle.result();
  return model ? "shows " + model->name : std::string();
}

void spawner::on_destroy() {
  for (TemplateLoad& l : pending_) l.release();
  for (TemplateLoad& l : held_) l.release();
  opHandle.release();
  pending_.clear();
  held_.clear();
}
