/*
 * Decodes the UTF-8 character at the input's front into a key, dropping bytes that cannot form
 * one.
 */
#include "frontends/keys/utf8_character.h"

namespace omni::key_decoding {

Step Utf8Character(std::string_view s, bool settle) {
  const auto lead = static_cast<uint8_t>(s[0]);
  if (lead < 0x80) return KeyStep(1, {char32_t{lead}, {}});
  size_t length;
  char32_t c;
  char32_t smallest;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, smallest = 0x10000;
  } else {
    return Dropped(1);
  }
  for (size_t i = 1; i < length; ++i) {
    // Without a pause the step waits for more bytes; after one, the incomplete bytes are dropped.
    if (i == s.size()) return settle ? Dropped(i) : kWait;
    const auto next = static_cast<uint8_t>(s[i]);
    // The byte that breaks the character is not dropped, so it starts the next step.
    if ((next & 0xC0) != 0x80) return Dropped(i);
    c = c << 6 | (next & 0x3F);
  }
  // Overlong forms fall below the length's smallest value: E0 80 80 decodes to 0, under 0x800, so
  // all three bytes go.
  if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return Dropped(length);
  return KeyStep(length, {c, {}});
}

}  // namespace omni::key_decoding
