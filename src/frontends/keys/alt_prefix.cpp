/*
 * Turns steps read after an ESC into Alt keys.
 */
#include "frontends/keys/alt_prefix.h"

namespace omni::key_decoding {

Step AfterAltPrefix(Step inner) {
  if (inner.length == 0) return kWait;
  // Counts the ESC byte in the step's length.
  ++inner.length;
  if (inner.meaning == Step::Meaning::kKey) inner.key.modifiers.alt = true;
  return inner;
}

Step AltIntroducer(std::string_view s, Skip then) {
  return KeyStep(2, {char32_t(s[1]), {.alt = true}}, then);
}

}  // namespace omni::key_decoding
