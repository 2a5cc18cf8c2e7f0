/*
 * The two handlers switch the linked component off and on if it still exists; the leading :: names
 * the class, because the member shares its name.
 */
#include "customisation/uimeneger.h"

#include "frontend/rotatecameramenu.h"

void uimeneger::Changecolorbuton() {
  if (::rotatecameramenu* orbit = rotatecameramenu.get()) orbit->set_enabled(false);
}

void uimeneger::close() {
  if (::rotatecameramenu* orbit = rotatecameramenu.get()) orbit->set_enabled(true);
}
