#include "frontends/keys/hid_keys.h"

#include "frontends/keys/terminal_key.h"

namespace omni {
namespace {

std::optional<PcKey> NamedKey(uint16_t usage, bool num_lock) {
  switch (usage) {
    case hid::kUp:
      return PcKey::kUp;
    case hid::kDown:
      return PcKey::kDown;
    case hid::kRight:
      return PcKey::kRight;
    case hid::kLeft:
      return PcKey::kLeft;
    case hid::kHome:
      return PcKey::kHome;
    case hid::kEnd:
      return PcKey::kEnd;
    case hid::kPageUp:
      return PcKey::kPageUp;
    case hid::kPageDown:
      return PcKey::kPageDown;
    case hid::kInsert:
      return PcKey::kInsert;
    case hid::kDelete:
      return PcKey::kDelete;
    case hid::kTab:
      return PcKey::kTab;
    case hid::kEnter:
    case hid::kKeypadEnter:
      return PcKey::kEnter;
    case hid::kBackspace:
      return PcKey::kBackspace;
    case hid::kEscape:
      return PcKey::kEscape;
    default:
      break;
  }
  if (usage >= hid::kF1 && usage <= hid::kF12) {
    return static_cast<PcKey>(static_cast<int>(PcKey::kF1) + (usage - hid::kF1));
  }
  if (num_lock) return std::nullopt;  // the keypad types digits, as text
  // The keypad from 1 to 9, then 0 and the point, as the cursor keys printed on them (5 has
  // none).
  static constexpr std::optional<PcKey> kKeypad[] = {
      PcKey::kEnd,  PcKey::kDown, PcKey::kPageDown, PcKey::kLeft,   std::nullopt,  PcKey::kRight,
      PcKey::kHome, PcKey::kUp,   PcKey::kPageUp,   PcKey::kInsert, PcKey::kDelete};
  if (usage >= hid::kKeypad1 && usage <= hid::kKeypadPeriod) return kKeypad[usage - hid::kKeypad1];
  return std::nullopt;
}

}  // namespace

std::optional<InputEvent> HidKeyEvent(uint16_t usage, char letter, HeldKeys held) {
  const KeyModifiers& modifiers = held.modifiers;
  if (usage == hid::kPause && modifiers.ctrl) return InputEvent::Break();
  if (const std::optional<PcKey> named = NamedKey(usage, held.num_lock)) {
    return InputEvent::Key(PcKeyStroke(*named, modifiers));
  }
  // Letters with Ctrl or Alt: the control character or the Alt scan code, Ctrl+C breaking, as a
  // terminal's keys do.
  if ((modifiers.ctrl || modifiers.alt) && letter >= 'a' && letter <= 'z') {
    std::optional<InputEvent> event = ToInputEvent({static_cast<char32_t>(letter), modifiers});
    if (event && event->kind == InputEvent::Kind::kSuspend) return std::nullopt;
    return event;
  }
  return std::nullopt;
}

}  // namespace omni
