#pragma once

#include <string_view>

#include "platform/headless_front_end.h"

namespace omni::testing {

// Types keys written in a short notation: characters as themselves, named keys in braces ("ab{Left}{Del}c{Enter}").
// Names: Left Right Up Down Home End Ins Del BS Enter Tab ShiftTab Esc F10 PgUp PgDn CtrlY
// CtrlLeft CtrlRight AltD Space F1.
void TypeKeyNotation(HeadlessFrontEnd& front_end, std::string_view script);

// Types text as pasted: every character marked as part of a paste, "\n" as Enter.
void PasteText(HeadlessFrontEnd& front_end, std::string_view text);

}  // namespace omni::testing
