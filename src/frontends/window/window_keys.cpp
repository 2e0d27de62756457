/*
 * Turns an SDL key press into the PC key it stands for, or into nothing when the window's text
 * input should type it instead. NamedKey settles the keys known by their position: cursor and
 * editing keys, Enter, Escape, the function keys and the keypad. WindowKeyEvent reads the
 * modifiers, catches Ctrl+Pause, tries NamedKey, and passes letters held with Ctrl or left Alt to
 * the shared ToInputEvent.
 */
#include "frontends/window/window_keys.h"

#include "frontends/keys/terminal_key.h"

namespace omni {
namespace {

std::optional<PcKey> NamedKey(SDL_Scancode scancode, bool num_lock) {
  switch (scancode) {
    case SDL_SCANCODE_UP:
      return PcKey::kUp;
    case SDL_SCANCODE_DOWN:
      return PcKey::kDown;
    case SDL_SCANCODE_RIGHT:
      return PcKey::kRight;
    case SDL_SCANCODE_LEFT:
      return PcKey::kLeft;
    case SDL_SCANCODE_HOME:
      return PcKey::kHome;
    case SDL_SCANCODE_END:
      return PcKey::kEnd;
    case SDL_SCANCODE_PAGEUP:
      return PcKey::kPageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return PcKey::kPageDown;
    case SDL_SCANCODE_INSERT:
      return PcKey::kInsert;
    case SDL_SCANCODE_DELETE:
      return PcKey::kDelete;
    case SDL_SCANCODE_TAB:
      return PcKey::kTab;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return PcKey::kEnter;
    case SDL_SCANCODE_BACKSPACE:
      return PcKey::kBackspace;
    case SDL_SCANCODE_ESCAPE:
      return PcKey::kEscape;
    default:
      break;
  }
  // The function keys are taken by offset, so F10 is F1 plus 9. This holds as long as PcKey lists
  // F1 to F12 in order, as SDL's scan codes do.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return static_cast<PcKey>(static_cast<int>(PcKey::kF1) + (scancode - SDL_SCANCODE_F1));
  }
  // With Num Lock on, the keypad's digit and period keys get nothing here, so their characters
  // arrive as text; keypad Enter was already taken above either way.
  if (num_lock) return std::nullopt;  // the keypad types digits, as text
  switch (scancode) {
    case SDL_SCANCODE_KP_8:
      return PcKey::kUp;
    case SDL_SCANCODE_KP_2:
      return PcKey::kDown;
    case SDL_SCANCODE_KP_6:
      return PcKey::kRight;
    case SDL_SCANCODE_KP_4:
      return PcKey::kLeft;
    case SDL_SCANCODE_KP_7:
      return PcKey::kHome;
    case SDL_SCANCODE_KP_1:
      return PcKey::kEnd;
    case SDL_SCANCODE_KP_9:
      return PcKey::kPageUp;
    case SDL_SCANCODE_KP_3:
      return PcKey::kPageDown;
    case SDL_SCANCODE_KP_0:
      return PcKey::kInsert;
    case SDL_SCANCODE_KP_PERIOD:
      return PcKey::kDelete;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<InputEvent> WindowKeyEvent(SDL_Scancode scancode, SDL_Keycode key,
                                         uint16_t modifiers) {
  // Only left Alt counts, because right Alt is AltGr and the characters it makes come as text.
  const KeyModifiers held{.shift = (modifiers & KMOD_SHIFT) != 0,
                          .alt = (modifiers & KMOD_LALT) != 0,
                          .ctrl = (modifiers & KMOD_CTRL) != 0};
  // Pause without Ctrl falls through the rest and gets nothing.
  if (scancode == SDL_SCANCODE_PAUSE && held.ctrl) return InputEvent::Break();
  if (const std::optional<PcKey> named = NamedKey(scancode, (modifiers & KMOD_NUM) != 0)) {
    return InputEvent::Key(PcKeyStroke(*named, held));
  }
  // Letters with Ctrl or Alt: the control character or the Alt scan code, Ctrl+C breaking, as a
  // terminal's keys do. Ctrl+Z suspends nothing in a window.
  if ((held.ctrl || held.alt) && key >= 'a' && key <= 'z') {
    // SDL gives a letter's key code in lower case whatever Shift does, so 'a' to 'z' covers every
    // letter; a digit with Ctrl, such as Ctrl+1, gets nothing.
    std::optional<InputEvent> event = ToInputEvent({static_cast<char32_t>(key), held});
    if (event && event->kind == InputEvent::Kind::kSuspend) return std::nullopt;
    return event;
  }
  return std::nullopt;
}

}  // namespace omni
