/*
 * Fills the picture's "#" and "!" positions with the typed characters in order, and blanks the
 * positions left over.
 */
#include "appfile/phone_format.h"

namespace omni {
namespace {

bool IsFormatCharacter(char c) {
  return c == '#' || c == '!';
}

}  // namespace

std::string FormatPhone(std::string_view text, std::string_view picture) {
  std::string formatted(picture);
  std::size_t next = 0;
  for (char& c : formatted) {
    // next advances only at a format position, so characters beyond the last position are never
    // read.
    if (IsFormatCharacter(c)) c = next < text.size() ? text[next++] : ' ';
  }
  return formatted;
}

}  // namespace omni
