/*
 * Turns fuzzer bytes into a list of keys or Ctrl-Break entries, queues them on a headless front
 * end, and aborts the process when a checked property fails. DecodeFuzzKeys reads one byte per
 * key, or two when the first is a paste or repeat prefix. SingleKey maps bytes below 0x20 onto the
 * table of named keys.
 */
#include "testing/pc/fuzz_support.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace omni::testing {
namespace {

// Enter and Delete are each listed twice, so two low byte values map to each of them.
constexpr std::array<KeyStroke, 24> kNamedKeys = {
    ExtendedKey(scan::kLeft),      ExtendedKey(scan::kRight),   ExtendedKey(scan::kUp),
    ExtendedKey(scan::kDown),      ExtendedKey(scan::kHome),    ExtendedKey(scan::kEnd),
    ExtendedKey(scan::kInsert),    ExtendedKey(scan::kDelete),  CharacterKey(ascii::kBackspace),
    CharacterKey(ascii::kEnter),   CharacterKey(ascii::kTab),   ExtendedKey(scan::kShiftTab),
    CharacterKey(ascii::kEscape),  ExtendedKey(scan::kF10),     ExtendedKey(scan::kPageUp),
    ExtendedKey(scan::kPageDown),  CharacterKey(ascii::kCtrlY), ExtendedKey(scan::kCtrlLeft),
    ExtendedKey(scan::kCtrlRight), ExtendedKey(scan::kAltD),    CharacterKey(ascii::kSpace),
    ExtendedKey(scan::kF1),        CharacterKey(ascii::kEnter), ExtendedKey(scan::kDelete),
};
// The table's index that stands for Ctrl-Break when breaks are wanted.
constexpr std::size_t kBreakIndex = kNamedKeys.size();

// 0x7F and every byte from 0xF0 up are prefixes that take the next byte as their operand.
constexpr uint8_t kPasteByte = 0x7F, kFirstRepeatByte = 0xF0;
constexpr int kRepeatStep = 8;

FuzzKey SingleKey(uint8_t byte, bool with_break) {
  if (byte >= 0x20) return {CharacterKey(byte)};
  // With breaks the modulus is 25, and index 24 is the break. For example, byte 24 gives a break
  // with breaks, but 24 % 24 = 0, which is Left, without them.
  const std::size_t index = byte % (kNamedKeys.size() + (with_break ? 1 : 0));
  if (index == kBreakIndex) return {{}, true};
  return {kNamedKeys[index]};
}

}  // namespace

// Prints "broken: " and the property's name to stderr, then aborts.
void RequireProperty(bool holds, std::string_view property) {
  if (holds) return;
  std::fprintf(stderr, "broken: %.*s\n", static_cast<int>(property.size()), property.data());
  std::abort();
}

std::vector<FuzzKey> DecodeFuzzKeys(std::span<const uint8_t> bytes, bool with_break) {
  std::vector<FuzzKey> keys;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t byte = bytes[i];
    if (byte != kPasteByte && byte < kFirstRepeatByte) {
      keys.push_back(SingleKey(byte, with_break));
      continue;
    }
    // This consumes the operand byte, and a prefix that is the last byte is dropped.
    if (++i == bytes.size()) break;
    if (byte == kPasteByte) {
      // As a terminal pastes: a line break is Enter, other control characters but Tab are dropped.
      const uint8_t pasted = bytes[i] == '\n' ? ascii::kEnter : bytes[i];
      if (pasted >= 0x20 || pasted == ascii::kEnter || pasted == ascii::kTab) {
        keys.push_back({PastedKey(pasted)});
      }
    } else {
      // The operand goes through SingleKey, so 0x7F or 0xF0 and above here are plain character
      // keys, not prefixes.
      const FuzzKey repeated = SingleKey(bytes[i], with_break);
      // The count is (prefix - 0xF0 + 1) * 8, so 0xF0 repeats 8 times and 0xFF repeats 128 times.
      keys.insert(keys.end(), (byte - kFirstRepeatByte + 1) * kRepeatStep, repeated);
    }
  }
  return keys;
}

bool EndsPageRun(const FuzzKey& key) {
  // Breaks and pasted keys never end a run, even a pasted Esc.
  if (key.is_break || key.key.pasted) return false;
  return key.key == CharacterKey(ascii::kEscape) || key.key == ExtendedKey(scan::kF10) ||
         key.key == ExtendedKey(scan::kPageUp) || key.key == ExtendedKey(scan::kPageDown);
}

void TypeFuzzKey(HeadlessFrontEnd& front_end, const FuzzKey& key, int64_t gap_ns) {
  if (key.is_break) {
    front_end.TypeBreak(gap_ns);
  } else {
    front_end.Type(key.key, gap_ns);
  }
}

}  // namespace omni::testing
