/*
 * Works out on start which milestone rows are reached but unpaid, and pays them together when
 * Colect runs. on_start leaves the sum in sumadecolectat and the new row count in lst; Colect only
 * stores and pays those two, so it depends on on_start having run first.
 */
#include "missions/misionsrewards.h"

#include <algorithm>

#include <fmt/format.h>

#include "common/names.h"
#include "missions/trophies.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/math/mathf.h"
#include "platform/ui/controls.h"

using namespace platform;

namespace {

constexpr std::string_view kCollected = "LastValue0";

void set_text(const Ref<Label>& label, std::string text) {
  if (Label* l = label.get()) l->text = std::move(text);
}

}  // namespace

void misionsrewards::tint_collected(int rows_collected) {
  SceneObject* rows = contentHandle.get();
  if (rows == nullptr) return;
  // The cap keeps a stored count larger than the list from reaching past the last child; a
  // negative count tints nothing.
  const int n = std::min(rows_collected, static_cast<int>(rows->child_count()));
  for (int i = 0; i < n; ++i)
    if (Image* image = rows->child(static_cast<std::size_t>(i))->get<Image>()) image->color = collect6edcolor;
}

void misionsrewards::set_button_label(const char* text) {
  SceneObject* button = colectbtn.get();
  SceneObject* first = button != nullptr ? button->child(0) : nullptr;
  if (Label* label = first != nullptr ? first->get<Label>() : nullptr) label->text = text;
}

void misionsrewards::on_start() {
  const PreferenceStore& prefs = rt().prefs();
  const int collected = prefs.get_int(kCollected, 0);
  const int completed = prefs.get_int(pref::completedmissions, 0);
  const int rows = contentHandle ? static_cast<int>(contentHandle->child_count()) : 0;
  tint_collected(collected);
  set_text(totalcompletedmissions, fmt::format("Missions completed: {}", completed));
  // With no row due, lst stays at the stored count, so Colect writes back the value it found.
  lst = collected;
  if (collected < 0 || collected > rows) {
    // Not a count of our rows: pay nothing rather than rows that may have been paid.
    rt().log().error(fmt::format("misionsrewards: {} = {} is not between 0 and {} rows", kCollected, collected, rows));
  } else {
    // With 4 rows, collected 1 and completed 5, row 0 is skipped as paid, rows 1 and 2 (needing 3
    // and 5) add 6 and 10, and row 3 needs 7. The sum is 16 and lst is 3.
    for (int i = 0; i < rows; ++i) {
      if (completed >= indx2 && i >= collected) {
        sumadecolectat = add_saturated(sumadecolectat, indxsum);
        lst = i + 1;
        rt().log().info(fmt::format("{}", sumadecolectat));
      }
      // Both values advance for skipped rows too, since they belong to the row index.
      indxsum = add_saturated(indxsum, 4);
      indx2 = add_saturated(indx2, 2);
    }
  }
  set_text(sumadeincasatxt, fmt::format("+{}", sumadecolectat));
  if (sumadecolectat == 0) set_button_label("Complete Missions");
}

void misionsrewards::Colect() {
  PreferenceStore& prefs = rt().prefs();
  prefs.set_int(kCollected, lst);
  add_trophies(prefs, sumadecolectat);
  set_text(sumadeincasatxt, "+0");
  // Clearing the sum makes a second press add 0.
  sumadecolectat = 0;
  tint_collected(prefs.get_int(kCollected, 0));
  set_button_label("Collected");
}
