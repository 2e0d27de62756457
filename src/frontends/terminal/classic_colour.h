#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace omni {

// A cell's colours as an ANSI-BBS terminal (SyncTERM's CTerm, NetRunner, ANSI.SYS) is told them:
// a foreground of the 16 (SGR 30-37, bright with SGR 1), a background of the first 8 (SGR 40-47)
// and the attribute's blink bit (SGR 5), which blinks, or with iCE colours (CSI ?33h) brightens
// the background, as the VGA's bit 7 does in its two modes.
struct ClassicAttribute {
  uint8_t foreground = 7;  // 0-15, in ANSI order (red 1, green 2, blue 4)
  uint8_t background = 0;  // 0-7
  bool blink_bit = false;
  friend bool operator==(const ClassicAttribute&, const ClassicAttribute&) = default;
};

// The attribute for a foreground and background of the 16 colours and a blinking cell: a bright
// background needs the blink bit, which shows it with iCE colours and blinks the cell without.
ClassicAttribute ToClassicAttribute(uint8_t foreground, uint8_t background, bool blink);

// What the terminal has been told so far; nothing where that is not known (after a reset its
// colours are its own, and after a redraw nothing is known).
struct ClassicPen {
  std::optional<uint8_t> foreground, background;  // 0-7
  std::optional<bool> bright, blink_bit;
};
// After SGR 0.
constexpr ClassicPen kClassicPenAfterReset{std::nullopt, std::nullopt, false, false};

// The SGR sequence that brings the pen to the attribute using only SGR 0, 1, 5, 30-37 and 40-47
// (a reset first when brightness or the blink bit must go off); empty when it has it already.
std::string ClassicSgr(ClassicPen& pen, const ClassicAttribute& attribute);

// The byte written for a code page 437 glyph: the glyph itself, except where the byte is a control
// character the terminal would act on or drop (0-31, 127): the nearest glyph that prints.
char ClassicGlyphByte(uint8_t glyph);

}  // namespace omni
