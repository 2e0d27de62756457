#pragma once

#include <vector>

#include "platform/headless_front_end.h"
#include "platform/key_codes.h"

namespace omni::testing {

// The keys test scripts type most.
namespace keys {
inline constexpr KeyStroke kEnter = CharacterKey(ascii::kEnter);
inline constexpr KeyStroke kEsc = CharacterKey(ascii::kEscape);
inline constexpr KeyStroke kSpace = CharacterKey(ascii::kSpace);
inline constexpr KeyStroke kTab = CharacterKey(ascii::kTab);
inline constexpr KeyStroke kUp = ExtendedKey(scan::kUp);
inline constexpr KeyStroke kDown = ExtendedKey(scan::kDown);
inline constexpr KeyStroke kLeft = ExtendedKey(scan::kLeft);
inline constexpr KeyStroke kRight = ExtendedKey(scan::kRight);
inline constexpr KeyStroke kHome = ExtendedKey(scan::kHome);
inline constexpr KeyStroke kEnd = ExtendedKey(scan::kEnd);
inline constexpr KeyStroke kF1 = ExtendedKey(scan::kF1);
inline constexpr KeyStroke kAltD = ExtendedKey(scan::kAltD);
}  // namespace keys

// Types the keys one after another, each the usual gap after the one before.
inline void TypeKeys(HeadlessFrontEnd& front_end, const std::vector<KeyStroke>& script) {
  for (KeyStroke key : script) front_end.Type(key);
}

}  // namespace omni::testing
