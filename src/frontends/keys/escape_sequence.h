#pragma once

#include <string_view>

#include "frontends/keys/decode_step.h"

namespace omni::key_decoding {

// The second byte of the strings a terminal sends, ended by ST (ESC and a backslash) or BEL: OSC
// (colour and clipboard replies), DCS (setting and capability replies), SOS, PM and APC.
bool IsStringIntroducer(char c);

// The next key at the start of `s`: an escape sequence, a string, Alt with a key, or a character.
Step NextKey(std::string_view s, const Reading& r);

}  // namespace omni::key_decoding
