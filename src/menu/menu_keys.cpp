/*
 * Turns raw key codes from the PC into menu and light-bar commands. ReadCommand drops every code
 * except 0, Enter, Esc and Space, and reads the scan code that follows a 0. It keeps reading until
 * the decode lambda turns a code into a command.
 */
#include "menu/menu_keys.h"

#include <optional>

#include "base/key_codes.h"

namespace omni {
namespace {

// Reads key codes until `decode` turns one into a command; extended keys arrive as 0 and a scan.
template <typename Command, typename Decode>
Command ReadCommand(Pc& pc, Decode decode) {
  while (true) {
    const uint8_t code = pc.ReadKeyCode();
    if (code != 0 && code != ascii::kEnter && code != ascii::kEscape && code != ascii::kSpace) {
      // A dropped code is discarded on its own; no scan code is read after it.
      continue;
    }
    const bool extended = code == 0;
    // The scan code is read straight after its 0, so it never passes through the character filter
    // above.
    if (auto command = decode(extended, extended ? pc.ReadKeyCode() : code)) return *command;
  }
}

}  // namespace

MenuKey ReadMenuKey(Pc& pc) {
  return ReadCommand<MenuKey>(pc, [](bool extended, uint8_t code) -> std::optional<MenuKey> {
    // Only Enter, Esc and Space reach this point unextended, so Enter and Space both mean kChoose.
    if (!extended) return code == ascii::kEscape ? MenuKey::kEscape : MenuKey::kChoose;
    switch (code) {
      case scan::kUp:
      case scan::kLeft:
        return MenuKey::kPrevious;
      case scan::kDown:
      case scan::kRight:
        return MenuKey::kNext;
      case scan::kHome:
        return MenuKey::kFirst;
      case scan::kEnd:
        return MenuKey::kLast;
      default:
        return std::nullopt;
    }
  });
}

ListKey ReadListKey(Pc& pc) {
  return ReadCommand<ListKey>(pc, [](bool extended, uint8_t code) -> std::optional<ListKey> {
    if (!extended) {
      if (code == ascii::kEnter) return ListKey::kConfirm;
      // Esc is the only unextended code left at this point.
      return code == ascii::kSpace ? ListKey::kToggle : ListKey::kEscape;
    }
    switch (code) {
      case scan::kUp:
        return ListKey::kUp;
      case scan::kDown:
        return ListKey::kDown;
      case scan::kHome:
        return ListKey::kHome;
      case scan::kEnd:
        return ListKey::kEnd;
      default:
        return std::nullopt;
    }
  });
}

}  // namespace omni
