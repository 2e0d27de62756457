#pragma once

#include <cstdint>
#include <optional>

#include "base/key_codes.h"
#include "frontends/keys/input_event.h"

namespace omni {

// Keys by their USB HID usage (keyboard page): where a key sits on the keyboard, whatever its
// layout. SDL's scancodes and the browser's KeyboardEvent.code name keys the same way.
namespace hid {
constexpr uint16_t kEnter = 0x28, kEscape = 0x29, kBackspace = 0x2A, kTab = 0x2B;
constexpr uint16_t kF1 = 0x3A, kF12 = 0x45;
constexpr uint16_t kPause = 0x48, kInsert = 0x49, kHome = 0x4A, kPageUp = 0x4B, kDelete = 0x4C,
                   kEnd = 0x4D, kPageDown = 0x4E, kRight = 0x4F, kLeft = 0x50, kDown = 0x51,
                   kUp = 0x52;
constexpr uint16_t kKeypadEnter = 0x58, kKeypad1 = 0x59, kKeypadPeriod = 0x63;
}  // namespace hid

// The state of the keyboard with a key: the shift keys held (Alt is the left Alt key; the right
// one is AltGr, whose characters come as text) and whether Num Lock is on.
struct HeldKeys {
  KeyModifiers modifiers;
  bool num_lock = false;
};

// What a key pressed on a PC keyboard means to the PC, from its HID usage, the letter the
// layout gives it ('a'-'z', or 0) and the keys held: the named keys of the BIOS table with their
// Shift, Ctrl and Alt forms, the keypad as cursor keys while Num Lock is off, Ctrl and Alt with a
// letter, Ctrl+Break (and Ctrl+C, as in DOS) as Ctrl-Break. Nothing for a key that types text
// (printable characters without Ctrl or Alt: a front-end takes those as the characters typed),
// nor for Ctrl+Z, which suspends nothing outside a terminal, nor for a key the PC lacks.
std::optional<InputEvent> HidKeyEvent(uint16_t usage, char letter, HeldKeys held);

}  // namespace omni
