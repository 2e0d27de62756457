#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace omni {

// The Unicode code point of the glyph a PC shows for a code page 437 byte.
char32_t Cp437ToUnicode(uint8_t byte);

// The code point a terminal is given for a code page 437 byte: its glyph, but a blank for 0 and
// 255 (255's glyph is a no-break space, which some terminals draw differently).
char32_t Cp437ToTerminalGlyph(uint8_t byte);

// The code page 437 byte showing a code point; nothing when the code page lacks it. Control
// characters (below 0x20 and 0x7F) map to themselves.
std::optional<uint8_t> UnicodeToCp437(char32_t code_point);

// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace omni
