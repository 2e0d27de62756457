/*
 * Checks that SlidePageIn and SlidePageOut leave video page 0 holding exactly the slid-in image
 * with each case's texts drawn over it, and leave CurrentAttribute set as the case expects. Each
 * case lists its texts as (attribute, 1-based column and row, string). The test overlays them in
 * order onto a copy of the image to build the expected page. It compares that page row by row as
 * characters, for readable failures, and then byte for byte, so attributes are checked as well.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "effects/page_slides.h"
#include "platform/video_pages.h"
#include "testing/pc/headless_pc.h"
#include "text_screen/text_screen_writer.h"

namespace omni {
namespace {

struct Text {
  uint8_t attribute;
  int column, row;
  std::string text;
};

struct TextCase {
  const char* name;
  bool slide_in;
  bool show_status;
  uint8_t page, total;
  std::vector<Text> expected;  // in the order drawn: later texts may cover earlier ones
  uint8_t attribute_after;
  // Passed only when sliding in; SlidePageOut takes no message.
  const char* completion_message = "";

  // Makes gtest print the case's name instead of its raw bytes.
  friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

const Text kOpen{8, 40, 25, "["};
const Text kClose{8, 79, 25, "]"};
const Text kHintOpen{8, 15, 25, "["};
const Text kHint{7, 16, 25, "F10 to save application"};
const Text kHintClose{8, 39, 25, "]"};
constexpr uint8_t kUntouched = 0x1E;  // CurrentAttribute before the slide

Text Counter(const char* numbers) {
  return {7, 41, 25, std::string("pgup/dn to advance pages - page ") + numbers};
}
constexpr const char* kCompletion = "I have created AB-OMNi.APP in the current dir.";

const TextCase kCases[] = {
    {"CounterOnly", true, true, 2, 3, {kOpen, Counter("2 of 3"), kClose}, 8},
    {"CounterAndHintIn",
     true,
     true,
     3,
     3,
     {kOpen, Counter("3 of 3"), kClose, kHintOpen, kHint, kHintClose},
     8},
    {"CounterAndHintOut",
     false,
     true,
     3,
     3,
     {kOpen, Counter("3 of 3"), kClose, kHintOpen, kHint, kHintClose},
     8},
    // Sliding out, page 11 is an ordinary page number; its counter reaches column 80.
    {"OutPageElevenIsACounter", false, true, 11, 12, {kOpen, Counter("11 of 12"), kClose}, 8},
    {"HintWithoutStatus", true, false, 3, 3, {kHintOpen, kHint, kHintClose}, 8},
    {"NothingWithoutStatus", false, false, 0, 1, {}, kUntouched},
    // Sliding in page 11 shows the completion message its caller gives, in place of a counter.
    {"Completion", true, true, 11, 12, {{7, 17, 16, kCompletion}}, 7, kCompletion},
};

std::string RowCharacters(const ScreenBuffer& screen, int row) {
  std::string characters;
  for (int column = 0; column < 80; ++column) {
    // Each row takes 160 bytes, a character then an attribute for each of 80 cells; only the
    // character bytes are read. The row is 1-based and the column 0-based.
    characters += static_cast<char>(screen[(row - 1) * 160 + 2 * column]);
  }
  return characters;
}

class SlideTextTest : public ::testing::TestWithParam<TextCase> {};

// The new screen arrives with exactly the texts of the case drawn on it, and nothing else.
TEST_P(SlideTextTest, DrawsItsTextsOntoTheNewScreen) {
  const TextCase& c = GetParam();
  testing::HeadlessPc machine;
  TextScreen screen(machine.pc);
  machine.pc.SetTextMode3();
  ScreenBuffer image;
  // Every cell starts as '.' on attribute 0x1F, so any cell the slide writes outside the expected
  // texts shows up as a difference.
  for (std::size_t i = 0; i < image.size(); i += 2) {
    image[i] = '.';
    image[i + 1] = 0x1F;
  }
  // Lets the NothingWithoutStatus case prove that the attribute is left as it was.
  screen.CurrentAttribute() = kUntouched;
  if (c.slide_in) {
    SlidePageIn(screen, image, c.show_status, c.page, c.total, c.completion_message);
  } else {
    SlidePageOut(screen, image, c.show_status, c.page, c.total);
  }

  ScreenBuffer expected = image;
  for (const Text& text : c.expected) {
    // Characters past column 80 are dropped rather than wrapped; a text at column 79 keeps only
    // its first two characters.
    for (std::size_t i = 0; i < text.text.size() && text.column + i <= 80; ++i) {
      // Row 25, column 40 gives 24 * 160 + 39 * 2 = 3918.
      const std::size_t at = (text.row - 1) * 160 + (text.column - 1 + i) * 2;
      expected[at] = static_cast<uint8_t>(text.text[i]);
      expected[at + 1] = text.attribute;
    }
  }
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(testing::ScreenRowText(machine.pc, row), RowCharacters(expected, row))
        << "row " << row;
  }
  // The row check above sees only characters; this one also catches wrong attributes.
  EXPECT_TRUE(std::ranges::equal(machine.pc.VideoPage(0), expected)) << "attributes differ";
  EXPECT_EQ(screen.CurrentAttribute(), c.attribute_after);
}

// Each instance is named after its case, so case names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, SlideTextTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace omni
