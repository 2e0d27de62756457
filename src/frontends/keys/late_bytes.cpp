#include "frontends/keys/late_bytes.h"

#include <algorithm>

#include "frontends/keys/escape_sequence.h"

namespace omni::key_decoding {
namespace {

constexpr char kBel = '\x07';

}  // namespace

size_t LateBytes::Drop(std::string_view s, bool settle) {
  size_t i = 0;
  switch (kind_) {
    case Skip::kAfterEscape: {
      // After an Esc key, the rest of a sequence begins with an introducer that has more bytes
      // with it; an introducer alone is a key typed after Esc. A backslash ends an ST.
      Skip rest = Skip::kNone;
      if (s[0] == '[' || s[0] == 'O') rest = Skip::kSequence;
      if (IsStringIntroducer(s[0])) rest = Skip::kString;
      if (rest != Skip::kNone && s.size() == 1) {
        if (!settle) return 0;  // wait for the byte after it
        rest = Skip::kNone;
      }
      kind_ = rest;
      after_key_ = false;  // what follows is a sequence's rest, not a key's
      return rest != Skip::kNone || s[0] == '\\' ? 1 : 0;
    }
    case Skip::kSequence:  // parameter and intermediate bytes, up to and with the final byte
      while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x3F) ++i;
      if (i == s.size()) return i;
      kind_ = Skip::kNone;
      return s[i] >= 0x40 && s[i] <= 0x7E ? i + 1 : i;
    case Skip::kString:  // up to and with BEL or ST
      for (; i < s.size(); ++i) {
        if (s[i] == kBel) {
          kind_ = Skip::kNone;
          return i + 1;
        }
        if (s[i] != kEsc) continue;
        if (i + 1 == s.size() && !settle) return i;  // wait for the byte after it
        // ST ends the string; any other ESC begins what follows, and before a pause it is Esc.
        kind_ = Skip::kNone;
        return i + 1 < s.size() && s[i + 1] == '\\' ? i + 2 : i;
      }
      return i;
    case Skip::kBytes:
      i = std::min<size_t>(bytes_, s.size());
      bytes_ -= static_cast<uint8_t>(i);
      if (bytes_ == 0) kind_ = Skip::kNone;
      return i;
    case Skip::kNone:
      break;
  }
  return 0;
}

}  // namespace omni::key_decoding
