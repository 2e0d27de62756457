/*
 * Turns 16-colour cell attributes into the SGR sequences and glyph bytes an ANSI-BBS terminal is
 * sent. ClassicSgr works against a ClassicPen that the caller keeps between calls: it writes only
 * what differs and then updates the pen to match.
 */
#include "frontends/terminal/classic_colour.h"

#include <array>

namespace omni {
namespace {

constexpr uint8_t kBrightBit = 8;

// The code page's pictures of the control characters (☺ ♥ • ◘ ► ◄ ↑ ↓ ▲ ▼ ...) and of 127 (⌂),
// each as the printing glyph nearest to it.
constexpr std::array<char, 32> kControlPictures = {
    ' ', 'o', 'o', '*', '*', '*', '*',    '\xF9', '\xDB', 'o', '\xDB', 'o', 'o',    '#', '#', '*',
    '>', '<', '|', '!', 'P', 'S', '\xDC', '|',    '^',    'v', '>',    '<', '\xC0', '-', '^', 'v',
};

}  // namespace

ClassicAttribute ToClassicAttribute(uint8_t foreground, uint8_t background, bool blink) {
  return {static_cast<uint8_t>(foreground & 15), static_cast<uint8_t>(background & 7),
          blink || (background & kBrightBit) != 0};
}

std::string ClassicSgr(ClassicPen& pen, const ClassicAttribute& attribute) {
  const bool bright = (attribute.foreground & kBrightBit) != 0;
  std::string parameters;
  // SGR 0 is the only way to turn brightness or the blink bit off, and an unknown state counts as
  // on, so both lead to a reset; e.g. an empty pen with {7, 0, false} gives ESC [0;37;40m.
  if ((!bright && pen.bright != false) || (!attribute.blink_bit && pen.blink_bit != false)) {
    parameters += "0;";
    pen = kClassicPenAfterReset;
  }
  if (bright && pen.bright != true) parameters += "1;";
  if (attribute.blink_bit && pen.blink_bit != true) parameters += "5;";
  const uint8_t foreground = attribute.foreground & 7;
  if (pen.foreground != foreground) parameters += std::to_string(30 + foreground) + ';';
  if (pen.background != attribute.background) {
    parameters += std::to_string(40 + attribute.background) + ';';
  }
  // The pen takes the attribute even when nothing was written.
  pen = {foreground, attribute.background, bright, attribute.blink_bit};
  if (parameters.empty()) return parameters;
  parameters.back() = 'm';
  return "\x1b[" + parameters;
}

char ClassicGlyphByte(uint8_t glyph) {
  if (glyph < kControlPictures.size()) return kControlPictures[glyph];
  if (glyph == 0x7F) return '^';
  return static_cast<char>(glyph);
}

}  // namespace omni
