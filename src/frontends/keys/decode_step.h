#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "frontends/keys/key_decoder.h"
#include "frontends/keys/late_bytes.h"
#include "frontends/keys/terminal_key.h"

// What the parts of the key decoder share: how bytes are read, and what one step of reading
// them gave.
namespace omni::key_decoding {

constexpr char kEsc = '\x1b';

// How the bytes are read: whether what is incomplete must be settled now, as no more is coming,
// what ESC Tab means, and whether they come from an ANSI-BBS terminal.
struct Reading {
  bool settle;
  KeyDecoder::EscapeTab escape_tab;
  bool ansi_bbs;
};

// One step of decoding: how many bytes it read (0: what there is so far begins something longer,
// so wait for more), what they meant, and what the bytes after them are dropped as.
struct Step {
  enum class Meaning : uint8_t {
    kNothing,
    kKey,
    kPasteStart,
    kPasteEnd,
    kDeviceAttributes,
    kCtermAttributes,
    kTrueColourReport,   // the report of a 24-bit colour set, kept
    kOtherColourReport,  // the report of it, not kept
    kWaitForReport,      // (with length 0) what has come may yet be a report
    kCursorReport,       // row and column in `report`
  };
  size_t length = 0;
  Meaning meaning = Meaning::kNothing;
  TerminalKey key{};
  Skip then = Skip::kNone;
  uint8_t then_bytes = 0;       // for Skip::kBytes
  std::array<int, 2> report{};  // kCursorReport: row, column
};

constexpr Step kWait{};
constexpr Step Dropped(size_t length, Skip then = Skip::kNone, uint8_t then_bytes = 0) {
  return {length, Step::Meaning::kNothing, {}, then, then_bytes};
}
constexpr Step KeyStep(size_t length, TerminalKey key, Skip then = Skip::kNone) {
  return {length, Step::Meaning::kKey, key, then};
}

}  // namespace omni::key_decoding
