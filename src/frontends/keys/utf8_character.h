#pragma once

#include <string_view>

#include "frontends/keys/decode_step.h"

namespace omni::key_decoding {

// One character of UTF-8 text, control characters included. Malformed UTF-8 (a stray or
// overlong form, a surrogate, beyond U+10FFFF, a byte that cannot continue the character) is
// dropped.
Step Utf8Character(std::string_view s, bool settle);

}  // namespace omni::key_decoding
