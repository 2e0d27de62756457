/*
 * Buffers terminal bytes and turns them into InputEvents, using arrival times to decide which
 * bytes belong together. Feed settles whatever has already waited long enough, appends the new
 * bytes and decodes them without settling. Settle and SettleDeadline let a caller's timer finish a
 * lone ESC, a cut-short sequence or a quiet paste. Decode walks pending_ one NextKey step at a
 * time, with late_ dropping the trailing bytes of settled forms and paste_ filtering keys while a
 * bracketed paste is active.
 */
#include "frontends/keys/key_decoder.h"

#include <optional>
#include <variant>

#include "frontends/keys/decode_step.h"
#include "frontends/keys/escape_sequence.h"
#include "frontends/keys/key_sequences.h"
#include "frontends/keys/terminal_key.h"
#include "frontends/keys/utf8_character.h"

namespace omni {

using key_decoding::kEsc;
using key_decoding::Skip;
using key_decoding::Step;

namespace {

// Needs a non-empty view; true only when all the bytes make exactly one settled character, such as
// 'a' or a two-byte UTF-8 letter, and never for anything that starts with ESC.
bool IsOneCharacter(std::string_view bytes) {
  return bytes[0] != kEsc && key_decoding::Utf8Character(bytes, true).length == bytes.size();
}

}  // namespace

// A TERM of "linux", or any name starting with it such as "linux-16color", gives Shift+Tab; a null
// or any other TERM gives Alt+Tab.
KeyDecoder::EscapeTab KeyDecoder::EscapeTabOf(const char* term) {
  return term != nullptr && std::string_view(term).starts_with("linux") ? EscapeTab::kShiftTab
                                                                        : EscapeTab::kAltTab;
}

void KeyDecoder::Feed(std::string_view bytes, int64_t now_ns, std::vector<InputEvent>& events) {
  if (bytes.empty()) return;
  // Settling first decodes bytes that have already waited past the escape wait on their own,
  // before the new bytes can join them into a longer sequence.
  Settle(now_ns, events);
  // One character alone after a pause is a key typed after the Alt key the pause settled, not
  // the rest of a sequence.
  if (late_.FollowsAltKey() && IsOneCharacter(bytes)) late_.Forget();
  pending_.append(bytes);
  last_arrival_ = now_ns;
  Decode(false, events);
}

void KeyDecoder::Settle(int64_t now_ns, std::vector<InputEvent>& events) {
  const int64_t quiet_ns = now_ns - last_arrival_;
  // The paste timeout is checked first, so a paste that has gone quiet no longer blocks settling
  // the pending bytes in this same call.
  if (quiet_ns >= kPasteQuietNs) paste_.End();
  if (!pending_.empty() && !paste_.Active() && quiet_ns >= kEscapeWaitNs) Decode(true, events);
  if (quiet_ns >= kLateByteNs) late_.Forget();
}

int64_t KeyDecoder::SettleDeadline() const {
  if (paste_.Active()) return last_arrival_ + kPasteQuietNs;  // a paste may arrive slowly
  if (!pending_.empty()) return last_arrival_ + kEscapeWaitNs;
  return -1;
}

void KeyDecoder::Decode(bool settle, std::vector<InputEvent>& events) {
  const key_decoding::Reading reading{settle, escape_tab_, ansi_bbs_};
  size_t done = 0;
  while (done < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(done);
    // Leftovers of a form settled earlier are consumed before any new key is read from these
    // bytes.
    if (late_.Expected()) {
      const Skip skipping = late_.kind();
      const size_t dropped = late_.Drop(rest, settle);
      if (dropped == 0 && late_.kind() == skipping) break;  // an ESC inside a string waits
      done += dropped;
      continue;
    }
    Step step = key_decoding::NextKey(rest, reading);
    // For example, 200 parameter bytes with no final byte make rest longer than 128, so 129 bytes
    // are dropped and late_ skips the remainder up to the final byte; this keeps pending_ within
    // kLongestSequence.
    const bool overlong =
        step.length == 0 ? rest.size() > kLongestSequence : step.length > kLongestSequence;
    if (overlong) {
      // No key is this long: drop it up to its final byte, the same whether or not that has come.
      step = key_decoding::Dropped(kLongestSequence + 1, Skip::kSequence);
    }
    if (step.length == 0) break;  // waits for the rest
    done += step.length;
    // Each step tells late_ what may trail it, so the late remainder of a settled prefix is
    // dropped rather than read as keys.
    late_.Expect(step.then, step.then_bytes, step.meaning == Step::Meaning::kKey);
    switch (step.meaning) {
      case Step::Meaning::kPasteStart:
        paste_.Start();
        break;
      case Step::Meaning::kPasteEnd:
        paste_.End();
        break;
      case Step::Meaning::kKey: {
        // Inside a paste only text types: keys from escape sequences are dropped.
        std::optional<InputEvent> event;
        if (!paste_.Active()) {
          event = ToInputEvent(ansi_bbs_ ? key_sequences::AnsiBbsCharacter(step.key) : step.key);
        } else if (rest[0] != kEsc) {
          event = paste_.Key(std::get<char32_t>(step.key.key));
        }
        if (event) events.push_back(*event);
        break;
      }
      case Step::Meaning::kDeviceAttributes:
        events.push_back(InputEvent::DeviceAttributes());
        break;
      case Step::Meaning::kCtermAttributes:
        events.push_back(InputEvent::DeviceAttributes(true));
        break;
      case Step::Meaning::kTrueColourReport:
      case Step::Meaning::kOtherColourReport:
        events.push_back(
            InputEvent::ColourReport(step.meaning == Step::Meaning::kTrueColourReport));
        break;
      case Step::Meaning::kCursorReport:
        events.push_back(InputEvent::CursorReport(step.report[0], step.report[1]));
        break;
      case Step::Meaning::kWaitForReport:
      case Step::Meaning::kNothing:
        break;
    }
  }
  // Only consumed bytes are removed; an incomplete tail stays for the next Feed or Settle.
  pending_.erase(0, done);
}

}  // namespace omni
