#pragma once

#include <string_view>

#include "frontends/keys/decode_step.h"

// Alt as terminals send it: an ESC before the key's own bytes.
namespace omni::key_decoding {

constexpr TerminalKey kEscKey{char32_t{0x1B}, {}};
constexpr TerminalKey kAltEscKey{char32_t{0x1B}, {.alt = true}};

// A step that read an ESC for Alt before the step `inner` (which read the rest).
Step AfterAltPrefix(Step inner);

// A sequence's introducer alone, settled: Alt with the introducer's character, and what comes
// soon after is the rest of the sequence, dropped as `then`.
Step AltIntroducer(std::string_view s, Skip then);

}  // namespace omni::key_decoding
