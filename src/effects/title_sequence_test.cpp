#include "effects/title_sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/key_codes.h"
#include "effects/palette.h"
#include "platform/vga_ports.h"
#include "platform/vga_timing.h"
#include "screens/screen_images.h"
#include "testing/pc/frame_probe.h"
#include "testing/pc/headless_pc.h"
#include "text_screen/text_screen_writer.h"

namespace omni {
namespace {

using ::testing::Each;
using ::testing::ElementsAreArray;

// The window's pixel position on the 160-column screen that a frame showed.
int WindowX(const FrameRecord& record) {
  return record.start_address * 9 + (record.pel_panning + 1) % 9;
}

// The positions of the 89 passes: out to 1386, a pass standing there, back to 720, and on to 8.
std::vector<int> PassPositions() {
  const std::vector<int> out = {756,  791,  825,  858,  890,  921,  951,  980,  1008,
                                1035, 1061, 1086, 1110, 1133, 1155, 1176, 1196, 1215,
                                1233, 1250, 1266, 1281, 1295, 1308, 1320, 1331, 1341,
                                1350, 1358, 1365, 1371, 1376, 1380, 1383, 1385, 1386};
  const std::vector<int> on = {683, 645, 606, 566, 525, 483, 440, 396,
                               351, 305, 258, 210, 161, 111, 60,  8};
  std::vector<int> positions = out;
  positions.push_back(1386);
  positions.insert(positions.end(), out.rbegin() + 1, out.rend());
  positions.push_back(720);
  positions.insert(positions.end(), on.begin(), on.end());
  return positions;
}

bool HalfEquals(Pc& pc, int half_offset, unsigned image) {
  const auto memory = pc.TextVideoMemory();
  const auto cells = ScreenImageCells(image);
  for (int row = 0; row < 25; ++row) {
    if (!std::equal(cells.begin() + row * 160, cells.begin() + row * 160 + 160,
                    memory.begin() + row * 320 + half_offset)) {
      return false;
    }
  }
  return true;
}

bool HalfIsBlack(Pc& pc, int half_offset) {
  const auto memory = pc.TextVideoMemory();
  for (int row = 0; row < 25; ++row) {
    const auto begin = memory.begin() + row * 320 + half_offset;
    if (!std::all_of(begin, begin + 160, [](uint8_t b) { return b == 0; })) return false;
  }
  return true;
}

// Each pass shows its window position for two frames (20 ms and the wait for the next retrace).
// Positions are read from the frame records: start address and panning as the frame used them.
TEST(RunTitleSequence, ScrollsThroughTheEightyNinePositions) {
  testing::ProbedPc machine;
  TextScreen screen(machine.pc);
  Palettes palettes;
  machine.pc.RecordFrames(true);
  RunTitleSequence(screen, palettes);

  std::vector<int> positions;
  for (const FrameRecord& record : machine.pc.frame_records()) {
    if (record.offset == 80) positions.push_back(WindowX(record));
  }
  // The window first stands at the right half, then the passes begin.
  const auto standing = std::ranges::find(positions, 720);
  const auto first_pass = std::find_if(standing, positions.end(), [](int x) { return x != 720; });
  // The last pass is followed at once by the move to x = 1, in the next frame.
  const std::vector<int> passes(first_pass, first_pass + 2 * 88 + 1);
  std::vector<int> per_pass;
  for (std::size_t i = 0; i < passes.size(); i += 2) {
    if (i + 1 < passes.size()) {
      EXPECT_EQ(passes[i], passes[i + 1]) << "pass " << i / 2 + 1;
    }
    per_pass.push_back(passes[i]);
  }
  EXPECT_THAT(per_pass, ElementsAreArray(PassPositions()));
  // Then the window rests one pixel in, until the mode is set again.
  const std::vector<int> after(first_pass + passes.size(), positions.end());
  EXPECT_THAT(after, Each(1));
  EXPECT_GE(after.size(), 20u);  // 300 ms
}

// The tile is all there is in memory until the window is back at the right half on pass 73;
// from that pass's first frame on the logo is in the left half, and it is not copied again.
TEST(RunTitleSequence, CopiesTheLogoOnPassSeventyThreeOnly) {
  testing::ProbedPc machine;
  TextScreen screen(machine.pc);
  Palettes palettes;
  machine.pc.RecordFrames(true);
  constexpr uint8_t kMarker = 0xEE;
  ASSERT_NE(ScreenImageCells(kTitleLogoImage)[0], kMarker);
  int frames_moving = 0;  // frames since the window first left the right half
  bool standing = false;  // the window has shown the right half
  machine.front_end.on_frame = [&](const ComposedFrame&) {
    const FrameRecord& record = machine.pc.frame_records().back();
    if (record.offset != 80) return;
    const auto memory = machine.pc.TextVideoMemory();
    if (!standing) {
      if (WindowX(record) != 720) return;
      standing = true;
      EXPECT_TRUE(HalfEquals(machine.pc, 160, kTitleTileImage));
      EXPECT_TRUE(HalfIsBlack(machine.pc, 0));
      EXPECT_TRUE(std::all_of(memory.begin() + 8000, memory.begin() + 28000,
                              [](uint8_t b) { return b == 0; }));
    }
    if (frames_moving == 0 && WindowX(record) == 720) return;  // standing at the start
    const int pass = frames_moving++ / 2 + 1;
    if (pass < 73) {
      ASSERT_TRUE(HalfIsBlack(machine.pc, 0)) << "pass " << pass;
    } else if (pass == 73 || memory[0] != kMarker) {
      ASSERT_TRUE(HalfEquals(machine.pc, 0, kTitleLogoImage)) << "pass " << pass;
      if (pass == 74) memory[0] = kMarker;  // a later copy of the logo would overwrite it
    }
  };
  RunTitleSequence(screen, palettes);
  EXPECT_GE(frames_moving, 2 * 89);
  EXPECT_EQ(screen.ScreenBackup()[0], kMarker);
  EXPECT_EQ(machine.pc.VideoPage(0)[0], kMarker);
}

// Afterwards: the standard layout at rest, cursor hidden, all white, the standard palette saved,
// and page 0 holding the first 4000 bytes of the virtual screen (logo and tile rows, alternating).
TEST(RunTitleSequence, EndsWhiteInTheStandardModeWithTheVirtualScreenCarriedOver) {
  testing::HeadlessPc machine;
  TextScreen screen(machine.pc);
  Palettes palettes;
  CapturePalette(machine.pc, palettes);
  const PaletteTable standard = palettes.saved;
  palettes.saved = {};
  const int64_t start = machine.pc.clock().Now();
  RunTitleSequence(screen, palettes);
  const int64_t elapsed = machine.pc.clock().Now() - start;
  // 1000 ms standing, 89 passes of two frames, 300 ms and 500 ms at the end, and about three
  // frames of setting up and of the last move.
  const double frames = (elapsed - 1'800'000'000) / double(vga_timing::kFrameNs);
  EXPECT_GT(frames, 2 * 89 + 2);
  EXPECT_LT(frames, 2 * 89 + 4);

  const VgaTextDisplay& display = machine.pc.display();
  EXPECT_EQ(display.crtc(vga::kOffset), 40);
  EXPECT_EQ(display.StartAddress(), 0);
  EXPECT_EQ(display.attribute(vga::kHorizontalPelPanning), 8);
  EXPECT_GE(display.LineCompare(), 400);
  EXPECT_TRUE(display.crtc(vga::kCursorStart) & 0x20) << "cursor shown";
  EXPECT_EQ(machine.pc.bios().ReadWord(BiosDataArea::kColumns), 80);
  for (int i = 0; i < 64; ++i) EXPECT_THAT(display.dac(i), Each(63)) << "entry " << i;
  EXPECT_EQ(palettes.saved, standard);

  std::vector<uint8_t> expected;
  for (int row = 0; expected.size() < 4000; ++row) {
    for (unsigned image : {kTitleLogoImage, kTitleTileImage}) {
      const auto cells = ScreenImageCells(image);
      expected.insert(expected.end(), cells.begin() + row * 160, cells.begin() + row * 160 + 160);
    }
  }
  expected.resize(4000);
  EXPECT_TRUE(std::ranges::equal(machine.pc.VideoPage(0), expected));
  EXPECT_TRUE(std::ranges::equal(screen.ScreenBackup(), expected));
}

// The sequence reads no keys: what is typed meanwhile waits for the menu.
TEST(RunTitleSequence, LeavesKeysTypedMeanwhileInTheBuffer) {
  testing::HeadlessPc machine;
  TextScreen screen(machine.pc);
  Palettes palettes;
  machine.front_end.Type(CharacterKey('x'), 2'000'000'000);
  const int64_t start = machine.pc.clock().Now();
  RunTitleSequence(screen, palettes);
  EXPECT_GT(machine.pc.clock().Now() - start, 4'300'000'000);
  EXPECT_TRUE(machine.pc.KeyWaiting());
  EXPECT_EQ(machine.pc.ReadKeyCode(), 'x');
}

}  // namespace
}  // namespace omni
