#include "toolkit/text_flow.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace omni {
namespace {

std::vector<std::string> Lines(const std::vector<std::string>& paragraphs, int width) {
  std::vector<std::string> lines;
  for (const std::string& paragraph : paragraphs) {
    const std::vector<int> starts = WrapParagraph(paragraph, width);
    for (std::size_t i = 0; i < starts.size(); ++i) {
      const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : paragraph.size();
      lines.push_back(paragraph.substr(starts[i], end - starts[i]));
    }
  }
  return lines;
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

TEST(IsWrappedLine, TellsWrappedLinesFromEndedOnes) {
  EXPECT_TRUE(IsWrappedLine("hello ", "world", 10));
  EXPECT_FALSE(IsWrappedLine("hello", "world", 10));
  EXPECT_TRUE(IsWrappedLine("abcdefghij", "klm", 10));   // a long word cut at the width
  EXPECT_FALSE(IsWrappedLine("abcde ghij", "klm", 10));  // full, but ended with Enter
  EXPECT_FALSE(IsWrappedLine("hello ", "", 10));  // a wrapped line never precedes an empty one
  EXPECT_FALSE(IsWrappedLine("", "x", 10));
}

// Whatever paragraphs are laid out, reading the lines back and laying them out again gives the
// same lines: leaving and reopening an essay changes nothing.
TEST(JoinWrappedLines, LinesReadBackLayOutTheSame) {
  std::mt19937 random(1234);
  const std::string alphabet = "ab   ";
  for (int width : {10, 78}) {
    for (int round = 0; round < 500; ++round) {
      std::vector<std::string> paragraphs(1 + random() % 5);
      for (std::string& paragraph : paragraphs) {
        const int length = static_cast<int>(random() % (3 * width));
        for (int i = 0; i < length; ++i) paragraph += alphabet[random() % alphabet.size()];
        while (!paragraph.empty() && paragraph.back() == ' ') paragraph.pop_back();
      }
      const std::vector<std::string> lines = Lines(paragraphs, width);
      ASSERT_EQ(Lines(JoinWrappedLines(lines, width), width), lines) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace omni
