#pragma once

#include <array>
#include <cstdint>

namespace omni {

// The BIOS data area at segment 0040, addressed by its linear address 0x400-0x4FF.
class BiosDataArea {
 public:
  // The fields this program and its BIOS look at.
  static constexpr uint16_t kVideoMode = 0x449;       // byte
  static constexpr uint16_t kColumns = 0x44A;         // word: columns per row
  static constexpr uint16_t kPageSize = 0x44C;        // word: bytes of one screen page
  static constexpr uint16_t kPageStart = 0x44E;       // word: offset of the active page
  static constexpr uint16_t kCursorPosition = 0x450;  // bytes: column, row of page 0 (0-based)
  static constexpr uint16_t kCursorEndLine = 0x460;   // byte
  static constexpr uint16_t kCursorStartLine = 0x461;
  static constexpr uint16_t kActivePage = 0x462;
  static constexpr uint16_t kCrtcPort = 0x463;         // word: 0x3D4 on colour adapters
  static constexpr uint16_t kRowsMinusOne = 0x484;     // byte
  static constexpr uint16_t kCharacterHeight = 0x485;  // word

  uint8_t ReadByte(uint16_t address) const { return bytes_.at(address - kBase); }
  void WriteByte(uint16_t address, uint8_t value) { bytes_.at(address - kBase) = value; }
  uint16_t ReadWord(uint16_t address) const {
    return static_cast<uint16_t>(ReadByte(address) | ReadByte(address + 1) << 8);
  }
  void WriteWord(uint16_t address, uint16_t value) {
    WriteByte(address, value & 0xFF);
    WriteByte(address + 1, value >> 8);
  }

 private:
  static constexpr uint16_t kBase = 0x400;
  std::array<uint8_t, 256> bytes_{};
};

}  // namespace omni
