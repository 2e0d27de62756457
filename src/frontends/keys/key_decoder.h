#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/keys/input_event.h"
#include "frontends/keys/late_bytes.h"
#include "frontends/keys/pasted_text.h"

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
// within kLateByteNs, is dropped up to its end; but a character that comes alone after an Alt
// key so taken is a key typed after it. A paste with no byte for kPasteQuietNs has ended, whether
// or not its end marker came: a slow link may pause in the middle of one.
//
// An ANSI-BBS terminal (SyncTERM, NetRunner) sends its own forms of some keys: ESC [ K, V, U and @
// (End, PgUp, PgDn, Insert) are read from any terminal, but 0x7F as Delete and ESC O t as F5 only
// once the decoder is told it reads one.
class KeyDecoder {
 public:
  static constexpr int64_t kEscapeWaitNs = 25'000'000;
  static constexpr int64_t kLateByteNs = 100'000'000;
  static constexpr int64_t kPasteQuietNs = 2'000'000'000;
  // No key's sequence is longer; a longer one is dropped up to its final byte. What the decoder
  // holds between calls never exceeds it.
  static constexpr size_t kLongestSequence = 128;

  // What ESC Tab means: Shift+Tab from the Linux console, Alt+Tab from every other terminal.
  enum class EscapeTab : uint8_t { kAltTab, kShiftTab };
  // The meaning of ESC Tab in the terminal named by TERM (null when unset).
  static EscapeTab EscapeTabOf(const char* term);

  explicit KeyDecoder(EscapeTab escape_tab = EscapeTab::kAltTab) : escape_tab_(escape_tab) {}

  // Whether the keys come from an ANSI-BBS terminal.
  void SetAnsiBbs(bool ansi_bbs) { ansi_bbs_ = ansi_bbs; }

  // Decodes the bytes that have arrived by `now_ns`, after settling what waited for them.
  void Feed(std::string_view bytes, int64_t now_ns, std::vector<InputEvent>& events);
  // No byte has come since the last Feed: settles what has waited long enough.
  void Settle(int64_t now_ns, std::vector<InputEvent>& events);
  // When Settle will have something to settle; -1 when nothing waits.
  int64_t SettleDeadline() const;
  // The bytes held for a sequence or character not yet complete.
  size_t PendingBytes() const { return pending_.size(); }

 private:
  void Decode(bool settle, std::vector<InputEvent>& events);

  EscapeTab escape_tab_;
  bool ansi_bbs_ = false;
  std::string pending_;  // bytes of a sequence or character not yet complete
  int64_t last_arrival_ = 0;
  key_decoding::LateBytes late_;
  key_decoding::PastedText paste_;
};

}  // namespace omni
