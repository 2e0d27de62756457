#pragma once

#include <functional>
#include <string_view>

#include "base/key_codes.h"
#include "testing/pc/headless_front_end.h"

namespace omni::testing {

// Keys written in a short notation: characters as themselves, named keys in braces
// ("ab{Left}{Del}c{Enter}"). Names: Left Right Up Down Home End Ins Del BS Enter Tab ShiftTab Esc
// F1 F10 PgUp PgDn CtrlY CtrlLeft CtrlRight AltD Space.
struct NamedKey {
  std::string_view name;
  KeyStroke key;
  std::string_view tmux_name;  // as tmux send-keys names it
};

// Goes through the notation in order: `text` for each run of plain characters, `key` for each
// named key.
void ParseKeyNotation(std::string_view notation, const std::function<void(std::string_view)>& text,
                      const std::function<void(const NamedKey&)>& key);

// Types the keys of the notation, the first `first_gap_ns` after the key before (time for a slide
// to end: keys that come while the keyboard buffer is full are lost), the others the usual gap
// apart.
void TypeKeyNotation(HeadlessFrontEnd& front_end, std::string_view notation,
                     int64_t first_gap_ns = HeadlessFrontEnd::kDefaultKeyGapNs);

// Types text as pasted: every character marked as part of a paste, "\n" as Enter.
void PasteText(HeadlessFrontEnd& front_end, std::string_view text);

}  // namespace omni::testing
