#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/key_codes.h"
#include "testing/pc/headless_front_end.h"

// What the fuzz targets share: key scripts made of the input bytes, and the check of a property.
namespace omni::testing {

// Stops the process, as a fuzzer's finding, when a property does not hold, naming it.
void RequireProperty(bool holds, std::string_view property);

// One key of a fuzz input: a key stroke, or Ctrl-Break.
struct FuzzKey {
  KeyStroke key;
  bool is_break = false;
};

// Turns fuzz input bytes into keys, one byte a key, so that every input is a key script:
// - 0x00-0x1F: a key without a character, or Enter, Tab, Backspace, Esc, Ctrl+Y (a table of the
//   keys the program reads, Ctrl-Break among them when `with_break`);
// - 0x20-0x7E and 0x80-0xEF: the character of that code;
// - 0x7F: the next byte's character, pasted (10 is a line break; control characters other than
//   Tab and line breaks are dropped, as a terminal's paste drops them);
// - 0xF0-0xFF: the next byte's key, repeated 8 to 128 times (long lines come quickly).
std::vector<FuzzKey> DecodeFuzzKeys(std::span<const uint8_t> bytes, bool with_break);

// Whether the key ends a form page run (PgUp, PgDn, F10, Esc).
bool EndsPageRun(const FuzzKey& key);

// Types the key into the headless PC's script, `gap_ns` after the key before it.
void TypeFuzzKey(HeadlessFrontEnd& front_end, const FuzzKey& key, int64_t gap_ns);

}  // namespace omni::testing
