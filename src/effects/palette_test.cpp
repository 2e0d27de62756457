/*
 * Checks the palette routines on the headless emulated PC. The checks cover what CapturePalette
 * reads from a text-mode DAC, that SetPalette changes every colour at once, and how FadeFromWhite
 * lowers every component by one per shown frame. The fade checks use three palettes, whose lowest
 * components give their expected frame counts.
 */
#include "effects/palette.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "effects/vga_registers.h"
#include "platform/vga_timing.h"
#include "testing/pc/frame_probe.h"
#include "testing/pc/headless_pc.h"

namespace omni {
namespace {

// Reads the DAC entries as the emulated display holds them, to compare with what the routines
// wrote.
PaletteTable DacEntries(Pc& pc) {
  PaletteTable table;
  for (int i = 0; i < 64; ++i) table[i] = pc.display().dac(i);
  return table;
}

// The standard text palette: two bits of each component, weighing 42 and 21.
PaletteTable StandardPalette() {
  PaletteTable table;
  for (int i = 0; i < 64; ++i) {
    auto component = [i](int high_bit, int low_bit) {
      return static_cast<uint8_t>(42 * ((i >> high_bit) & 1) + 21 * ((i >> low_bit) & 1));
    };
    // For example, i = 22 (binary 010110) gives red 42 (bit 2), green 42 + 21 = 63 (bits 1 and 4)
    // and blue 0.
    table[i] = {component(2, 5), component(1, 4), component(0, 3)};
  }
  return table;
}

PaletteTable Uniform(uint8_t value) {
  PaletteTable table;
  for (auto& entry : table) entry.fill(value);
  return table;
}

TEST(CapturePalette, SavesTheDacAndFillsWhite) {
  testing::HeadlessPc machine;
  Palettes palettes;
  machine.pc.SetTextMode3();
  // White starts at 0, so the check that it becomes all 63 shows that CapturePalette really filled
  // it.
  palettes.white = Uniform(0);
  CapturePalette(machine.pc, palettes);
  EXPECT_EQ(palettes.saved, StandardPalette());
  EXPECT_EQ(palettes.white, Uniform(63));
}

TEST(SetPalette, TurnsEveryColourWhiteAtOnce) {
  testing::HeadlessPc machine;
  Palettes palettes;
  machine.pc.SetTextMode3();
  auto memory = machine.pc.TextVideoMemory();
  // Attributes 0-127 use every background 0-7 with every foreground 0-15, so the frame check below
  // covers all sixteen colours.
  for (int attribute = 0; attribute < 128; ++attribute) memory[2 * attribute + 1] = attribute;
  CapturePalette(machine.pc, palettes);
  const int64_t before = machine.pc.clock().Now();
  SetPalette(machine.pc, palettes.white);
  // 64 entries of an index and three components, and no wait for the display.
  EXPECT_EQ(machine.pc.clock().Now() - before, 64 * 4 * vga_timing::kPortAccessNs);
  EXPECT_EQ(DacEntries(machine.pc), Uniform(63));
  const ComposedFrame frame = machine.pc.display().Compose();
  const Rgb white{255, 255, 255};
  for (const FrameCell& cell : frame.cells) {
    ASSERT_EQ(cell.foreground, white);
    ASSERT_EQ(cell.background, white);
  }
}

struct FadeCase {
  const char* name;
  PaletteTable saved;
  // The number of frames the fade shows: 63 minus the lowest component of saved, but at least 1.
  int passes;

  friend void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }
};

class FadeFromWhiteTest : public ::testing::TestWithParam<FadeCase> {};

// One pass per frame: each frame shows the palette of one more pass. After pass k a component is
// at its target or, above it, at 63 - k.
TEST_P(FadeFromWhiteTest, StepsEveryComponentDownOncePerFrame) {
  const FadeCase& c = GetParam();
  testing::ProbedPc machine;
  Palettes palettes;
  // Loading the case's palette before capturing makes palettes.saved equal c.saved.
  SetPalette(machine.pc, c.saved);
  CapturePalette(machine.pc, palettes);
  SetPalette(machine.pc, palettes.white);
  // The white frame is shown before the hook is set, so frames records only the fade's own passes.
  WaitVerticalRetrace(machine.pc);
  std::vector<PaletteTable> frames;
  machine.front_end.on_frame = [&frames, &machine](const ComposedFrame&) {
    frames.push_back(DacEntries(machine.pc));
  };
  FadeFromWhite(machine.pc, palettes);

  ASSERT_EQ(frames.size(), static_cast<std::size_t>(c.passes));
  for (int k = 1; k <= c.passes; ++k) {
    for (int i = 0; i < 64; ++i) {
      for (int component = 0; component < 3; ++component) {
        const int target = c.saved[i][component];
        // For example, a target of 40 is 58 after pass 5 and 40 from pass 23 on.
        ASSERT_EQ(frames[k - 1][i][component], std::max(target, 63 - k))
            << "pass " << k << ", entry " << i << ", component " << component;
      }
    }
  }
  EXPECT_EQ(DacEntries(machine.pc), c.saved);
  EXPECT_EQ(palettes.fade, c.saved);
}

// Pale colours whose darkest component is 40, and entry 0 white.
PaletteTable PaleWithWhite() {
  PaletteTable table = StandardPalette();
  for (auto& entry : table) {
    // The components 0, 21, 42 and 63 become 40, 47, 54 and 61, so the lowest is 40 and the fade
    // takes 63 - 40 = 23 passes.
    for (uint8_t& component : entry) component = static_cast<uint8_t>(40 + component / 3);
  }
  table[0] = {63, 63, 63};
  return table;
}

INSTANTIATE_TEST_SUITE_P(Palettes, FadeFromWhiteTest,
                         ::testing::Values(FadeCase{"Standard", StandardPalette(), 63},
                                           FadeCase{"AllWhite", Uniform(63), 1},
                                           FadeCase{"PaleWithWhite", PaleWithWhite(), 23}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace omni
