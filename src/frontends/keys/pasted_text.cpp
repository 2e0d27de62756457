/*
 * Turns each character of a bracketed paste into the key it stands for, keeping one flag across
 * calls so that a CR LF pair gives a single Enter.
 */
#include "frontends/keys/pasted_text.h"

#include "frontends/keys/terminal_key.h"

namespace omni::key_decoding {
namespace {

constexpr char32_t kCtrlC = 0x03;

}  // namespace

std::optional<InputEvent> PastedText::Key(char32_t c) {
  // The flag is read and reset before any return, so only an LF coming directly after a CR is
  // swallowed.
  const bool after_cr = line_ended_by_cr_;
  line_ended_by_cr_ = c == '\r';
  std::optional<InputEvent> event;
  if (c == kCtrlC) return InputEvent::Break();
  if (c == '\n' && after_cr) return std::nullopt;
  if (c == '\r' || c == '\n') {
    event = InputEvent::Key(CharacterKey(ascii::kEnter));
  } else if (c == '\t') {
    event = InputEvent::Key(CharacterKey(ascii::kTab));
  } else if (c >= 0x20 && c != 0x7F) {
    event = ToInputEvent({c, {}});
  }
  if (event) event->key.pasted = true;
  return event;
}

}  // namespace omni::key_decoding
