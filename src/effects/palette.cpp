#include "effects/palette.h"

#include <algorithm>

#include "effects/vga_registers.h"
#include "platform/pc.h"
#include "platform/vga_ports.h"

namespace omni {
namespace {
constexpr uint8_t kFullIntensity = 63;
}  // namespace

PaletteTable& SavedPalette() {
  static PaletteTable table{};
  return table;
}

PaletteTable& WhitePalette() {
  static PaletteTable table{};
  return table;
}

PaletteTable& FadePalette() {
  static PaletteTable table{};
  return table;
}

void CapturePalette() {
  for (std::size_t i = 0; i < SavedPalette().size(); ++i) {
    // The index goes out before every entry: nothing relies on the DAC's own advance.
    PortOut(vga::kDacReadIndex, static_cast<uint8_t>(i));
    for (uint8_t& component : SavedPalette()[i]) component = PortIn(vga::kDacData);
    WhitePalette()[i].fill(kFullIntensity);
  }
}

void SetPalette(const PaletteTable& table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    PortOut(vga::kDacWriteIndex, static_cast<uint8_t>(i));
    for (uint8_t component : table[i]) PortOut(vga::kDacData, component);
  }
}

void FadeFromWhite() {
  std::array<bool, std::tuple_size_v<PaletteTable>> done{};
  PaletteTable& fade = FadePalette();
  const PaletteTable& target = SavedPalette();
  fade = WhitePalette();
  while (true) {
    for (std::size_t i = 0; i < fade.size(); ++i) {
      for (std::size_t c = 0; c < fade[i].size(); ++c) {
        if (fade[i][c] > target[i][c]) --fade[i][c];
      }
      if (fade[i] == target[i]) done[i] = true;
    }
    SetPalette(fade);
    WaitVerticalRetrace();
    if (std::all_of(done.begin(), done.end(), [](bool d) { return d; })) return;
  }
}

}  // namespace omni
