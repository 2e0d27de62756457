#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace omni::key_decoding {

// What the bytes coming next are dropped as, when they continue what came before: the rest of
// a sequence after an ESC, of a control sequence, of a string, of a mouse report.
enum class Skip : uint8_t { kNone, kAfterEscape, kSequence, kString, kBytes };

// The rest of a sequence or string that a pause cut short: when it comes soon after, it is
// dropped up to its end rather than typed.
class LateBytes {
 public:
  // `after_key`: what was cut short was taken for a key (Alt with its introducer, ESC [ alone).
  void Expect(Skip kind, uint8_t bytes, bool after_key) {
    kind_ = kind;
    bytes_ = bytes;
    after_key_ = after_key;
  }
  void Forget() { kind_ = Skip::kNone; }
  Skip kind() const { return kind_; }
  bool Expected() const { return kind_ != Skip::kNone; }
  // Whether the rest of a sequence or string is expected after an Alt key that was its
  // introducer alone.
  bool FollowsAltKey() const {
    return after_key_ && (kind_ == Skip::kSequence || kind_ == Skip::kString);
  }

  // Drops what continues the sequence or string before; how many bytes that was. Expects
  // nothing more once the bytes go on with something else.
  size_t Drop(std::string_view s, bool settle);

 private:
  Skip kind_ = Skip::kNone;
  uint8_t bytes_ = 0;  // for Skip::kBytes
  bool after_key_ = false;
};

}  // namespace omni::key_decoding
