/*
 * Gives every caller the same MenuState, built on the first call.
 */
#include "menu/menu_state.h"

namespace omni {

MenuState& Menu() {
  static MenuState state;
  return state;
}

}  // namespace omni
