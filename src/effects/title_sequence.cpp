#include "effects/title_sequence.h"

#include <algorithm>
#include <cstdint>

#include "effects/palette.h"
#include "effects/vga_registers.h"
#include "screens/screen_images.h"

namespace omni {
namespace {

constexpr uint16_t kVirtualColumns = 160;
constexpr uint16_t kRows = 25;
constexpr int kImageRowBytes = 160;
constexpr int kVirtualRowBytes = 320;
// The black area the window runs through: the virtual screen and the memory behind it.
constexpr int kClearedBytes = 28000;
// Window positions in pixels (9 per cell): 720 shows exactly the right half.
constexpr int16_t kRightHalf = 720;
constexpr int16_t kFirstStep = -36;
constexpr int16_t kLastPosition = 8;
// The last position shifts one pixel, not none: start address 0 with panning register 0.
constexpr int16_t kRestingPosition = 1;

constexpr int kStandStillMs = 1000;
constexpr int kPassDelayMs = 20;
constexpr int kBeforeWhiteMs = 300;
constexpr int kWhiteMs = 500;

// Copies an 80x25 image into the left (0) or right (160) half of every virtual row.
void CopyIntoVirtualScreen(Pc& pc, unsigned image, int half_offset) {
  const auto cells = ScreenImageCells(image);
  const auto memory = pc.TextVideoMemory();
  for (int row = 0; row < kRows; ++row) {
    std::copy_n(cells.begin() + row * kImageRowBytes, kImageRowBytes,
                memory.begin() + row * kVirtualRowBytes + half_offset);
  }
}

}  // namespace

void RunTitleSequence(TextScreen& screen, Palettes& palettes) {
  Pc& pc = screen.pc();
  pc.SetTextMode3();
  std::fill_n(pc.TextVideoMemory().begin(), kClearedBytes, 0);
  pc.HideCursor();
  SetVirtualWidth(pc, kVirtualColumns, kRows);
  WaitVerticalRetrace(pc);
  SetHorizontalScroll(pc, kRightHalf, 0);
  CopyIntoVirtualScreen(pc, kTitleTileImage, kImageRowBytes);

  // The window moves right over the virtual screen, slowing down (the tile glides left), stands
  // for a pass and moves back ever faster past the right half: when it shows exactly the right
  // half, the logo is copied into the left half, whole before any of it comes into view.
  int16_t x = kRightHalf;
  int16_t step = kFirstStep;
  WaitVerticalRetrace(pc);
  pc.Delay(kStandStillMs);
  do {
    pc.Delay(kPassDelayMs);
    x -= step++;
    SetHorizontalScroll(pc, x, 0);
    if (x == kRightHalf) CopyIntoVirtualScreen(pc, kTitleLogoImage, 0);
  } while (x != kLastPosition);
  SetHorizontalScroll(pc, kRestingPosition, 0);

  CapturePalette(pc, palettes);
  pc.Delay(kBeforeWhiteMs);
  // The mode set clears the screen; page 0 is carried over it, to lie under the white.
  ScreenBuffer& backup = screen.ScreenBackup();
  std::copy_n(pc.TextVideoMemory().begin(), backup.size(), backup.begin());
  pc.SetTextMode3();
  pc.HideCursor();
  CopyScreen(backup, pc.VideoPage(0));
  SetPalette(pc, palettes.white);
  pc.Delay(kWhiteMs);
}

}  // namespace omni
