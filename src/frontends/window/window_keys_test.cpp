/*
 * Checks WindowKeyEvent against a table of presses, each a scan code, key code and modifier set
 * with the event expected. The rows cover named keys with modifiers, the keypad on either side of
 * Num Lock, letters with each Alt and with Ctrl, and breaking.
 */
#include "frontends/window/window_keys.h"

#include <gtest/gtest.h>

namespace omni {
namespace {

TEST(WindowKeys, KeysBecomeWhatTheBiosDelivers) {
  // One press. The key code is given beside the scan code because letters are matched on it, and
  // nullopt means the press is left to text input.
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode key;
    uint16_t modifiers;
    std::optional<InputEvent> event;
  };
  // Wraps a stroke as the optional event that WindowKeyEvent returns, so each row compares with a
  // single EXPECT_EQ.
  const auto key = [](KeyStroke stroke) { return std::optional(InputEvent::Key(stroke)); };
  // The right-Ctrl rows check that either Ctrl key counts, and the Shift-alone row checks that a
  // modifier key pressed by itself yields nothing.
  const Case kCases[] = {
      {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, key(ExtendedKey(scan::kPageDown))},
      {SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, key(ExtendedKey(scan::kF10))},
      {SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, key(ExtendedKey(scan::kF12))},
      {SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, key(ExtendedKey(84))},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_RCTRL, key(ExtendedKey(scan::kCtrlLeft))},
      {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, key(ExtendedKey(scan::kShiftTab))},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, key(CharacterKey(ascii::kEnter))},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, key(CharacterKey(ascii::kEnter))},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, key(CharacterKey(ascii::kEscape))},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, key(CharacterKey(ascii::kBackspace))},
      // The keypad: cursor keys without Num Lock, digits (text) with it.
      {SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NONE, key(ExtendedKey(scan::kPageUp))},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, key(ExtendedKey(scan::kDelete))},
      {SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NUM, std::nullopt},
      // Letters: as text alone, the Alt scan code with left Alt, control codes with Ctrl.
      {SDL_SCANCODE_D, SDLK_d, KMOD_NONE, std::nullopt},
      {SDL_SCANCODE_D, SDLK_d, KMOD_LSHIFT, std::nullopt},
      {SDL_SCANCODE_D, SDLK_d, KMOD_LALT, key(ExtendedKey(scan::kAltD))},
      {SDL_SCANCODE_D, SDLK_d, KMOD_RALT, std::nullopt},  // AltGr: its character comes as text
      {SDL_SCANCODE_Y, SDLK_y, KMOD_LCTRL, key(CharacterKey(ascii::kCtrlY))},
      {SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, std::nullopt},
      // Breaking, and what a window has no use for.
      {SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, InputEvent::Break()},
      {SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL, InputEvent::Break()},
      {SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_NONE, std::nullopt},
      {SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL, std::nullopt},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
  };
  // A failure names the scan code and the raw modifier bits, since several rows share one key.
  for (const Case& c : kCases) {
    EXPECT_EQ(WindowKeyEvent(c.scancode, c.key, c.modifiers), c.event)
        << SDL_GetScancodeName(c.scancode) << " with modifiers " << c.modifiers;
  }
}

}  // namespace
}  // namespace omni
