#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "frontends/keys/decode_step.h"

// The parts of a control sequence (ECMA-48) and what a CSI key sequence means.
namespace omni::key_decoding {

// The body of a control sequence after its introducer: parameter bytes, intermediate bytes and
// a final byte. rxvt ends modified editing keys with '$', which elsewhere is an intermediate
// byte: right after a bare key number it counts as the final.
struct Body {
  std::string_view parameters;
  char final_byte = 0;  // 0: malformed
  bool intermediates = false;
  size_t end = 0;  // offset just past the body; 0: not complete yet
};
Body ScanBody(std::string_view s, size_t start);

// Numeric parameters separated by ';' (an empty one is 0; sub-parameters after ':' are
// ignored).
struct Parameters {
  std::array<int, 4> values{};
  size_t count = 0;
  int operator[](size_t i) const { return i < count ? values[i] : 0; }
};
// Nothing for parameters with a private marker (< = > ?): those are the terminal's reports and
// mouse events, not keys.
std::optional<Parameters> ParseParameters(std::string_view text);

// The key with the modifiers of xterm's modifier parameter added.
std::optional<TerminalKey> WithModifiers(std::optional<TerminalKey> key, int parameter);

// What a CSI sequence of `length` bytes means, from its parameters and final byte.
Step CsiMeaning(const Parameters& p, char final_byte, size_t length);

}  // namespace omni::key_decoding
