#include "effects/page_slides.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "effects/vga_registers.h"
#include "platform/vga_ports.h"
#include "platform/video_pages.h"
#include "testing/pc/frame_probe.h"
#include "testing/pc/headless_pc.h"
#include "text_screen/text_screen_writer.h"

namespace omni {
namespace {

using ::testing::ElementsAreArray;

// A screen whose row r is filled with the character first + r.
ScreenBuffer Screen(char first) {
  ScreenBuffer screen;
  for (int cell = 0; cell < 2000; ++cell) {
    screen[2 * cell] = static_cast<uint8_t>(first + cell / 80);
    screen[2 * cell + 1] = 0x1F;
  }
  return screen;
}

// The first character of every display row of a frame.
std::string RowStarts(const ComposedFrame& frame) {
  std::string starts;
  for (int row = 0; row < 25; ++row) starts += static_cast<char>(frame.at(0, row).glyph);
  return starts;
}

// The first `rows` rows of the screen of Screen(first), as RowStarts shows them.
std::string Rows(char first, int rows) {
  std::string starts;
  for (int row = 0; row < rows; ++row) starts += static_cast<char>(first + row);
  return starts;
}

struct Slide {
  const char* name;
  void (*run)(TextScreen&, std::span<const uint8_t, kScreenBytes>, bool, uint8_t, uint8_t);
  std::vector<uint16_t> split_lines;

  friend void PrintTo(const Slide& c, std::ostream* os) { *os << c.name; }
};

const Slide kSlides[] = {
    {"In",
     [](TextScreen& screen, std::span<const uint8_t, kScreenBytes> image, bool status, uint8_t page,
        uint8_t total) { SlidePageIn(screen, image, status, page, total); },
     {372, 345, 319, 294, 270, 247, 225, 204, 184, 165, 147, 130, 114,
      99,  85,  72,  60,  49,  39,  30,  22,  15,  9,   4,   0}},
    {"Out", SlidePageOut, {28,  55,  81,  106, 130, 153, 175, 196, 216, 235, 253,
                           270, 286, 301, 315, 328, 340, 351, 361, 370, 378, 385}},
};

class PageSlideTest : public ::testing::TestWithParam<Slide> {
 protected:
  PageSlideTest() {
    machine_.pc.SetTextMode3();
    std::ranges::copy(Screen('A'), machine_.pc.VideoPage(0).begin());
    SetVerticalScroll(machine_.pc, 0);
    SetLineCompare(machine_.pc, 400);
  }

  testing::ProbedPc machine_;
  TextScreen screen_{machine_.pc};
  const ScreenBuffer new_screen_ = Screen('a');
};

// Every step moves the split to its next line and waits for one retrace: each line is shown in
// exactly one frame, above the new screen's page, and the display comes to rest afterwards.
TEST_P(PageSlideTest, MovesTheSplitOneLinePerFrameAndComesToRest) {
  const Slide& slide = GetParam();
  machine_.pc.RecordFrames(true);
  slide.run(screen_, new_screen_, false, 0, 1);
  machine_.pc.Delay(50);
  const auto& records = machine_.pc.frame_records();

  auto first = std::ranges::find(records, slide.split_lines.front(), &FrameRecord::line_compare);
  ASSERT_NE(first, records.end());
  ASSERT_GE(records.end() - first, static_cast<std::ptrdiff_t>(slide.split_lines.size()));
  const std::vector<FrameRecord> steps(first, first + slide.split_lines.size());
  std::vector<uint16_t> lines;
  for (const FrameRecord& record : steps) {
    lines.push_back(record.line_compare);
    EXPECT_EQ(record.start_address, 2000);  // video page 1 above the split
  }
  EXPECT_THAT(lines, ElementsAreArray(slide.split_lines));

  // At rest: start address 0, no preset row scan, split below the picture.
  EXPECT_EQ(records.back(), (FrameRecord{.number = records.back().number,
                                         .start_address = 0,
                                         .line_compare = 400,
                                         .preset_row_scan = 0,
                                         .pel_panning = 8,
                                         .offset = 40}));
  EXPECT_EQ(machine_.pc.display().StartAddress(), 0);
  EXPECT_EQ(machine_.pc.display().crtc(vga::kPresetRowScan), 0);
  EXPECT_EQ(machine_.pc.display().LineCompare(), 400);
}

// What the viewer sees: the new screen rising over the old one from the bottom edge, or the old
// one sinking and uncovering the new one; either way never anything but whole screens cut in two.
TEST_P(PageSlideTest, ShowsTheOldScreenAboveOrBelowTheNewOne) {
  const Slide& slide = GetParam();
  const bool in = slide.run != SlidePageOut;
  std::vector<int> cut_rows;  // rows of the upper screen in each frame
  machine_.front_end.on_frame = [&](const ComposedFrame& frame) {
    const std::string shown = RowStarts(frame);
    for (int upper = 0; upper <= 25; ++upper) {
      if (shown == (in ? Rows('A', upper) + Rows('a', 25 - upper)
                       : Rows('a', upper) + Rows('A', 25 - upper))) {
        cut_rows.push_back(upper);
        return;
      }
    }
    // Sliding out, the new screen is copied into page 0 during the frame of the last step, so
    // the old screen's last scan lines at the bottom give way to the copy's first row.
    if (!in && shown == Rows('a', 24) + "a") {
      cut_rows.push_back(24);
      return;
    }
    ADD_FAILURE() << "frame " << cut_rows.size() << " shows " << shown;
  };
  slide.run(screen_, new_screen_, false, 0, 1);
  machine_.pc.Delay(50);

  ASSERT_FALSE(cut_rows.empty());
  EXPECT_EQ(cut_rows.front(), in ? 25 : 0);
  EXPECT_EQ(cut_rows.back(), in ? 0 : 25);
  if (in) {
    EXPECT_TRUE(std::ranges::is_sorted(cut_rows, std::greater<>()));
  } else {
    EXPECT_TRUE(std::ranges::is_sorted(cut_rows));
  }
  EXPECT_GT(std::ranges::count_if(cut_rows, [](int rows) { return rows > 0 && rows < 25; }), 15);
}

// At rest again, video page 0 is what the viewer sees, and it holds the new screen.
TEST_P(PageSlideTest, LeavesTheNewScreenVisibleInPageZero) {
  GetParam().run(screen_, new_screen_, false, 0, 1);
  EXPECT_TRUE(std::ranges::equal(machine_.pc.VideoPage(0), new_screen_));
  screen_.CurrentAttribute() = 0x1E;
  screen_.WriteAt(1, 1, "Z");
  machine_.pc.Delay(20);
  const ComposedFrame frame = machine_.pc.display().Compose();
  EXPECT_EQ(frame.at(0, 0).glyph, 'Z');
  std::string expected = Rows('a', 25);
  expected.front() = 'Z';
  EXPECT_EQ(RowStarts(frame), expected);
}

INSTANTIATE_TEST_SUITE_P(Slides, PageSlideTest, ::testing::ValuesIn(kSlides),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace omni
