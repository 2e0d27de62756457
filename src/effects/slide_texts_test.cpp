#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "effects/page_slides.h"
#include "platform/video_pages.h"
#include "record/application_record.h"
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
  const char* abbreviation = "";
  const char* abbreviation_after = "";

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
Text Completion(const char* name) {
  return {7, 17, 16, std::string("I have created ") + name + "-OMNi.APP in the current dir."};
}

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
    {"CompletionTrimsBlanks", true, true, 11, 12, {Completion("AB")}, 7, "AB   ", "AB"},
    {"CompletionKeepsInnerBlanks", true, true, 11, 12, {Completion("A B")}, 7, "A B ", "A B"},
    {"CompletionEmpty", true, true, 11, 12, {Completion("!!")}, 7, "", "!!"},
    {"CompletionAllBlanks", true, true, 11, 12, {Completion("!!")}, 7, "    ", "!!"},
    // The message names the file the save wrote: a slash could not be in its name.
    {"CompletionNamesTheSavedFile", true, true, 11, 12, {Completion("A_")}, 7, "A/", "A_"},
};

std::string RowCharacters(const ScreenBuffer& screen, int row) {
  std::string characters;
  for (int column = 0; column < 80; ++column) {
    characters += static_cast<char>(screen[(row - 1) * 160 + 2 * column]);
  }
  return characters;
}

class SlideTextTest : public ::testing::TestWithParam<TextCase> {};

// The new screen arrives with exactly the texts of the case drawn on it, and nothing else.
TEST_P(SlideTextTest, DrawsItsTextsOntoTheNewScreen) {
  const TextCase& c = GetParam();
  testing::HeadlessPc machine;
  SetTextMode3();
  ScreenBuffer image;
  for (std::size_t i = 0; i < image.size(); i += 2) {
    image[i] = '.';
    image[i + 1] = 0x1F;
  }
  Application().abbreviation = c.abbreviation;
  CurrentAttribute() = kUntouched;

  (c.slide_in ? SlidePageIn : SlidePageOut)(image, c.show_status, c.page, c.total);

  ScreenBuffer expected = image;
  for (const Text& text : c.expected) {
    for (std::size_t i = 0; i < text.text.size() && text.column + i <= 80; ++i) {
      const std::size_t at = (text.row - 1) * 160 + (text.column - 1 + i) * 2;
      expected[at] = static_cast<uint8_t>(text.text[i]);
      expected[at + 1] = text.attribute;
    }
  }
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(testing::ScreenRowText(row), RowCharacters(expected, row)) << "row " << row;
  }
  EXPECT_TRUE(std::ranges::equal(VideoPage(0), expected)) << "attributes differ";
  EXPECT_EQ(CurrentAttribute(), c.attribute_after);
  EXPECT_EQ(Application().abbreviation.view(), c.abbreviation_after);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlideTextTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace omni
