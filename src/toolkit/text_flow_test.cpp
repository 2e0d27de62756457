#include "toolkit/text_flow.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace omni {
namespace {

struct LaidOut {
  std::vector<std::string> lines;
  std::vector<bool> ends_paragraph;  // one per line
};

LaidOut Layout(const std::vector<std::string>& paragraphs, int width) {
  LaidOut laid_out;
  for (const std::string& paragraph : paragraphs) {
    const std::vector<int> starts = WrapParagraph(paragraph, width);
    for (std::size_t i = 0; i < starts.size(); ++i) {
      const bool last = i + 1 == starts.size();
      const std::size_t end = last ? paragraph.size() : starts[i + 1];
      laid_out.lines.push_back(paragraph.substr(starts[i], end - starts[i]));
      laid_out.ends_paragraph.push_back(last);
    }
  }
  return laid_out;
}

std::vector<std::string> Lines(const std::vector<std::string>& paragraphs, int width) {
  return Layout(paragraphs, width).lines;
}

TEST(WrapParagraph, BreaksAfterTheLastBlankThatFitsOrCutsALongWord) {
  EXPECT_EQ(Lines({"hello world again"}, 10),
            (std::vector<std::string>{"hello ", "world ", "again"}));
  EXPECT_EQ(Lines({"abcdefghijklmnop qr"}, 10),
            (std::vector<std::string>{"abcdefghij", "klmnop qr"}));
  // A word that ends exactly at the width moves down: the line keeps room for its blank.
  EXPECT_EQ(Lines({"aaaa bbbbb c"}, 10), (std::vector<std::string>{"aaaa ", "bbbbb c"}));
  EXPECT_EQ(Lines({""}, 10), (std::vector<std::string>{""}));
}

TEST(IsWrappedLine, OnlyALineEndingInItsWrapBlankIsWrapped) {
  EXPECT_TRUE(IsWrappedLine("hello ", "world"));
  EXPECT_FALSE(IsWrappedLine("hello", "world"));
  EXPECT_FALSE(IsWrappedLine("abcdefghij", "klm"));  // full without a blank: Enter or a cut
  EXPECT_FALSE(IsWrappedLine("abcde ghij", "klm"));
  EXPECT_FALSE(IsWrappedLine("hello ", ""));  // a wrapped line never precedes an empty one
  EXPECT_FALSE(IsWrappedLine("", "x"));
}

TEST(JoinWrappedLines, AFullLineEndedWithEnterStaysEnded) {
  const std::vector<std::string> paragraphs{std::string(10, 'L'), "second line"};
  EXPECT_EQ(JoinWrappedLines(Lines(paragraphs, 10)), paragraphs);
}

// Whatever paragraphs are laid out, reading the lines back and laying them out again gives the
// same lines, and every line that ended a paragraph still ends one: leaving and reopening an
// essay changes nothing and loses no Enter.
TEST(JoinWrappedLines, LinesReadBackLayOutTheSameAndKeepTheirEnds) {
  std::mt19937 random(1234);
  for (int width : {10, 78}) {
    // Words of every length up to beyond a line, so full lines without a blank occur.
    const std::vector<int> word_lengths{0, 1, 3, 5, width - 1, width, width + 1, 2 * width};
    for (int round = 0; round < 1000; ++round) {
      std::vector<std::string> paragraphs(1 + random() % 5);
      for (std::string& paragraph : paragraphs) {
        const int words = static_cast<int>(random() % 6);
        for (int w = 0; w < words; ++w) {
          paragraph.append(random() % 3, ' ');
          paragraph.append(word_lengths[random() % word_lengths.size()], 'a' + w);
        }
        while (!paragraph.empty() && paragraph.back() == ' ') paragraph.pop_back();
      }
      const LaidOut before = Layout(paragraphs, width);
      const LaidOut after = Layout(JoinWrappedLines(before.lines), width);
      ASSERT_EQ(after.lines, before.lines) << "round " << round;
      for (std::size_t i = 0; i < before.lines.size(); ++i) {
        ASSERT_TRUE(!before.ends_paragraph[i] || after.ends_paragraph[i])
            << "round " << round << ", line " << i << " lost its end";
      }
    }
  }
}

}  // namespace
}  // namespace omni
