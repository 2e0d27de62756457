#pragma once

#include <SDL.h>

#include <optional>

#include "frontends/keys/input_event.h"

namespace omni {

// What a key pressed in the window means to the PC, from its scan code (where the key sits) and
// the modifiers held: the named keys of the BIOS table with their Shift, Ctrl and Alt forms, the
// keypad as cursor keys while Num Lock is off, Ctrl and Alt with a letter, Ctrl+Break (and
// Ctrl+C, as in DOS) as Ctrl-Break. Nothing for a key that types through the window's text input
// (printable characters without Ctrl or left Alt) or that the PC does not have. The right Alt key
// is AltGr: the characters it makes come as text.
std::optional<InputEvent> WindowKeyEvent(SDL_Scancode scancode, SDL_Keycode key,
                                         uint16_t modifiers);

}  // namespace omni
