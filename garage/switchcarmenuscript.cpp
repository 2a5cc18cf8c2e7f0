#include "garage/switchcarmenuscript.h"

#include <fmt/format.h>

#include "common/names.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

using namespace platform;

void switchcarmenuscript::on_start() {
  index = rt().prefs().get_int(pref::index, 0);
  const int count = static_cast<int>(masini.size());
  // "index" is shared with longer lists: a position past this row starts at its nearest end,
  // so that paging works from there.
  if (index < 0 || index >= count) {
    const int nearest = index < 0 || count == 0 ? 0 : count - 1;
    rt().log().error(fmt::format("switchcarmenuscript: no car at index {} (there are {})", index, count));
    index = nearest;
  }
  for (const auto& car : masini)
    if (SceneObject* o = car.get()) o->set_active(false);
  show_only(index);
}

void switchcarmenuscript::LeftCar() {
  if (index > 0) --index;
  show_only(index);
  rt().prefs().set_int(pref::index, index);
}

void switchcarmenuscript::RightCar() {
  if (index < static_cast<int>(masini.size()) - 1) ++index;
  show_only(index);
  rt().prefs().set_int(pref::index, index);
}

void switchcarmenuscript::show_only(int at) {
  // Shown first, then the others hidden, as the row always did.
  if (at >= 0 && static_cast<std::size_t>(at) < masini.size())
    if (SceneObject* o = masini[static_cast<std::size_t>(at)].get()) o->set_active(true);
  for (std::size_t i = 0; i < masini.size(); ++i)
    if (static_cast<int>(i) != at)
      if (SceneObject* o = masini[i].get()) o->set_active(false);
}
