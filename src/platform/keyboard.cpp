/*
 * Keys sit in a ring that starts at head_: with head_ 14 and count_ 3, Push writes slot (14+3) mod
 * 15 = 2.
 */
#include "platform/keyboard.h"

namespace omni {

bool Keyboard::Push(KeyStroke key) {
  if (count_ == kCapacity) return false;
  keys_[(head_ + count_) % kCapacity] = key;
  ++count_;
  return true;
}

std::optional<KeyStroke> Keyboard::Pop() {
  if (count_ == 0) return std::nullopt;
  const KeyStroke key = keys_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return key;
}

}  // namespace omni
