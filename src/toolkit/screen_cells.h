#pragma once

#include <cstdint>

namespace omni {

// A refused key flashes the item in white on red.
constexpr uint8_t kRefusalAttribute = 0x4F;
// The shown-and-skipped characters of a picture.
constexpr uint8_t kPictureLiteralAttribute = 7;

// Whether a key code is a character that can be typed into a field.
constexpr bool IsTypeable(int code) {
  return code >= 32 && code <= 255 && code != 127;
}

constexpr char UpperCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

}  // namespace omni
