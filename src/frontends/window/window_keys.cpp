#include "frontends/window/window_keys.h"

#include "frontends/keys/hid_keys.h"

namespace omni {

std::optional<InputEvent> WindowKeyEvent(SDL_Scancode scancode, SDL_Keycode key,
                                         uint16_t modifiers) {
  // SDL's scancodes are the keys' USB HID usages.
  const HeldKeys held{{.shift = (modifiers & KMOD_SHIFT) != 0,
                       .alt = (modifiers & KMOD_LALT) != 0,
                       .ctrl = (modifiers & KMOD_CTRL) != 0},
                      (modifiers & KMOD_NUM) != 0};
  const char letter = key >= 'a' && key <= 'z' ? static_cast<char>(key) : 0;
  return HidKeyEvent(static_cast<uint16_t>(scancode), letter, held);
}

}  // namespace omni
