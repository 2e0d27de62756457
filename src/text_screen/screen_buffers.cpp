/*
 * Each buffer is a function-local static, zero-filled and created on first call.
 */
#include "text_screen/screen_buffers.h"

namespace omni {

ScreenBuffer& SavedUserScreen() {
  static ScreenBuffer screen{};
  return screen;
}

ScreenBuffer& ScreenBackup() {
  static ScreenBuffer screen{};
  return screen;
}

}  // namespace omni
