/*
 * Reads, loads and fades the VGA DAC palette through its index and data ports. CapturePalette must
 * run before FadeFromWhite, because it fills both tables the fade uses: saved, the palette it ends
 * on, and white, the palette it starts from. FadeFromWhite lowers the fade table toward saved and
 * loads it whole into the DAC once per vertical retrace, until every entry matches.
 */
#include "effects/palette.h"

#include <algorithm>

#include "effects/vga_registers.h"
#include "platform/vga_ports.h"

namespace omni {
namespace {
constexpr uint8_t kFullIntensity = 63;
}  // namespace

void CapturePalette(Pc& pc, Palettes& palettes) {
  for (std::size_t i = 0; i < palettes.saved.size(); ++i) {
    // The index goes out before every entry: nothing relies on the DAC's own advance.
    pc.PortOut(vga::kDacReadIndex, static_cast<uint8_t>(i));
    for (uint8_t& component : palettes.saved[i]) component = pc.PortIn(vga::kDacData);
    palettes.white[i].fill(kFullIntensity);
  }
}

void SetPalette(Pc& pc, const PaletteTable& table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    pc.PortOut(vga::kDacWriteIndex, static_cast<uint8_t>(i));
    for (uint8_t component : table[i]) pc.PortOut(vga::kDacData, component);
  }
}

void FadeFromWhite(Pc& pc, Palettes& palettes) {
  std::array<bool, std::tuple_size_v<PaletteTable>> done{};
  PaletteTable& fade = palettes.fade;
  const PaletteTable& target = palettes.saved;
  fade = palettes.white;
  while (true) {
    for (std::size_t i = 0; i < fade.size(); ++i) {
      for (std::size_t c = 0; c < fade[i].size(); ++c) {
        // Components only go down. A 6-bit target is at most 63, so each component reaches its
        // target from 63, and one already at its target stays there.
        if (fade[i][c] > target[i][c]) --fade[i][c];
      }
      if (fade[i] == target[i]) done[i] = true;
    }
    SetPalette(pc, fade);
    WaitVerticalRetrace(pc);
    // The check comes after the load and the retrace, so even a palette already white shows one
    // pass. The pass count is 63 minus the lowest target component, and at least 1: for example,
    // 63 passes when some component is 0.
    if (std::all_of(done.begin(), done.end(), [](bool d) { return d; })) return;
  }
}

}  // namespace omni
