#include "testing/terminal/classic_bytes.h"

#include <algorithm>
#include <cstdint>

#include "base/cp437.h"

namespace omni::testing {

std::string ClassicByteProblems(std::string_view bytes) {
  std::string problems;
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != '\x1b' || bytes[i + 1] != '[') continue;
    size_t end = i + 2;
    while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
    const std::string_view body = bytes.substr(i + 2, end - i - 2);
    const char final_byte = end < bytes.size() ? bytes[end] : 0;
    if (final_byte == 'm') {
      size_t at = 0;
      while (at <= body.size()) {
        const size_t next = std::min(body.find(';', at), body.size());
        const int value = next > at ? std::stoi(std::string(body.substr(at, next - at))) : 0;
        if (!(value == 0 || value == 1 || value == 5 || value == 7 ||
              (value >= 30 && value <= 37) || (value >= 40 && value <= 47))) {
          problems += "SGR " + std::to_string(value) + "; ";
        }
        at = next + 1;
      }
    } else if (body.starts_with('?') && (final_byte == 'h' || final_byte == 'l')) {
      if (body != "?7" && body != "?25" && body != "?33") {
        problems += "private mode " + std::string(body) + "; ";
      }
    } else if (body.find(' ') != std::string_view::npos || body.starts_with('?')) {
      problems += "sequence " + std::string(body) + final_byte + "; ";
    }
  }
  // The code page's own bytes, never their UTF-8 forms (which two or three of its bytes side by
  // side could make only by a rare chance, and not in the test card, whose glyphs run in order).
  for (uint8_t glyph = 0x80; glyph < 0xFF; ++glyph) {
    std::string utf8;
    AppendUtf8(utf8, Cp437ToUnicode(glyph));
    if (bytes.find(utf8) != std::string_view::npos) problems += "UTF-8 of " + utf8 + "; ";
  }
  return problems;
}

}  // namespace omni::testing
