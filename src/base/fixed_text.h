#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace omni {

// A length-prefixed text of single-byte (code page 437) characters with a fixed capacity, as the
// application record keeps its answers. Assigning a longer text keeps its first `Capacity`
// characters, so a stored answer can never outgrow its field.
template <std::size_t Capacity>
class FixedText {
 public:
  static constexpr std::size_t kCapacity = Capacity;

  FixedText() = default;
  FixedText(std::string_view text) { Assign(text); }  // NOLINT: reads like the string it holds

  void Assign(std::string_view text) {
    length_ = static_cast<uint8_t>(std::min(text.size(), Capacity));
    std::copy_n(text.data(), length_, bytes_.data());
  }
  FixedText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  void Clear() { length_ = 0; }

  std::string_view view() const { return {bytes_.data(), length_}; }
  operator std::string_view() const { return view(); }  // NOLINT: a text is used as a string
  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }

  friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

 private:
  static_assert(Capacity <= 255, "length-prefixed texts hold at most 255 characters");
  std::array<char, Capacity> bytes_{};
  uint8_t length_ = 0;
};

}  // namespace omni
