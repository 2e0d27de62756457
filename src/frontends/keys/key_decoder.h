#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/keys/input_event.h"

namespace omni {

// Turns the bytes a terminal sends for keys into the PC's key events: UTF-8 text (converted to
// code page 437), control characters, the escape sequences of xterm, VT220, rxvt, the Linux
// console, tmux and screen (CSI and SS3 forms, xterm's modifier parameters, rxvt's modifier
// finals, modifyOtherKeys and CSI u), Alt as an ESC prefix, and bracketed paste (pasted text
// arrives as typed characters, each line break as Enter). Nothing is ever typed from an escape
// sequence: sequences it does not know, malformed ones, mouse reports and the terminal's string
// replies (OSC, DCS, APC, PM, SOS) are read to their ends and dropped whole.
//
// Time decides what bytes belong together. A lone ESC is the Esc key once no further byte has
// followed within kEscapeWaitNs; a sequence cut short by that wait counts as what it is so far
// (ESC [ alone is Alt+[, an unfinished sequence is dropped), and the rest of it, should it come
// within kLateByteNs, is dropped up to its end. A paste with no byte for kLateByteNs has ended,
// whether or not its end marker came.
class KeyDecoder {
 public:
  static constexpr int64_t kEscapeWaitNs = 25'000'000;
  static constexpr int64_t kLateByteNs = 100'000'000;
  // No key's sequence is longer; a longer one is dropped up to its final byte. What the decoder
  // holds between calls never exceeds it.
  static constexpr size_t kLongestSequence = 128;

  // What ESC Tab means: Shift+Tab from the Linux console, Alt+Tab from every other terminal.
  enum class EscapeTab : uint8_t { kAltTab, kShiftTab };
  // The meaning of ESC Tab in the terminal named by TERM (null when unset).
  static EscapeTab EscapeTabOf(const char* term);

  explicit KeyDecoder(EscapeTab escape_tab = EscapeTab::kAltTab) : escape_tab_(escape_tab) {}

  // Decodes the bytes that have arrived by `now_ns`, after settling what waited for them.
  void Feed(std::string_view bytes, int64_t now_ns, std::vector<InputEvent>& events);
  // No byte has come since the last Feed: settles what has waited long enough.
  void Settle(int64_t now_ns, std::vector<InputEvent>& events);
  // When Settle will have something to settle; -1 when nothing waits.
  int64_t SettleDeadline() const;
  // The bytes held for a sequence or character not yet complete.
  size_t PendingBytes() const { return pending_.size(); }

  // What the bytes coming next are dropped as, when they continue what came before: the rest of
  // a sequence after an ESC, of a control sequence, of a string, of a mouse report.
  enum class Skip : uint8_t { kNone, kAfterEscape, kSequence, kString, kBytes };

 private:
  void Decode(bool settle, std::vector<InputEvent>& events);
  size_t SkipIn(std::string_view bytes, bool settle);

  EscapeTab escape_tab_;
  std::string pending_;  // bytes of a sequence or character not yet complete
  int64_t last_arrival_ = 0;
  Skip skip_ = Skip::kNone;
  uint8_t skip_bytes_ = 0;  // for Skip::kBytes
  bool in_paste_ = false;
  bool paste_line_ended_by_cr_ = false;  // a LF right after a CR ends no second line
};

}  // namespace omni
