#include "toolkit/text_area.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "toolkit/toolkit_test_fixture.h"

namespace omni {
namespace {

// An area of three lines of ten at the top left of the screen.
class TextAreaTest : public ToolkitTest {
 protected:
  TextAreaTest() { area_->AssignTextLines(std::span(lines_), 10); }

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const auto& line : lines_) lines.emplace_back(line.view());
    return lines;
  }
  std::vector<std::string> Typed(const std::string& keys) {
    Keys(keys + "{Esc}");
    Run({area_.get()});
    return Lines();
  }

  std::array<FixedText<10>, 3> lines_;
  std::unique_ptr<TextArea> area_ = CreateTextArea(toolkit_, 1, 1, 10, 3, "");
};

using L = std::vector<std::string>;

TEST_F(TextAreaTest, WordsWrapForwardAsTheyAreTyped) {
  EXPECT_EQ(Typed("hello world again"), (L{"hello ", "world ", "again"}));
  EXPECT_EQ(ScreenText(1, 2, 10), "world     ");
  EXPECT_FALSE(area_->LineEnded(1));
  EXPECT_TRUE(area_->LineEnded(2));
}

TEST_F(TextAreaTest, WordsFlowBackWhenTextIsDeleted) {
  Typed("hello world again");
  EXPECT_EQ(Typed("{Del}{Del}{Del}{Del}{Del}{Del}"), (L{"world ", "again", ""}));
  EXPECT_EQ(Typed("{End}{Del}"), (L{"worldagain", "", ""}));  // End stops on the wrap blank
  EXPECT_EQ(Typed("{End}{BS}"), (L{"worldagai", "", ""}));
}

TEST_F(TextAreaTest, EnterBreaksALineAndBackspaceAtItsStartJoinsIt) {
  EXPECT_EQ(Typed("abcdef{Left}{Left}{Left}{Enter}"), (L{"abc", "def", ""}));
  EXPECT_EQ(machine_.pc.CursorPosition(), (CursorPos{1, 2}));
  EXPECT_EQ(Typed("{Down}{BS}"), (L{"abcdef", "", ""}));
  EXPECT_EQ(Typed("{BS}"), (L{"abcdef", "", ""}));  // nothing before the first line
}

TEST_F(TextAreaTest, DeleteAtTheEndOfALineJoinsTheNext) {
  EXPECT_EQ(Typed("abc{Enter}def{Up}{End}{Del}"), (L{"abcdef", "", ""}));
  EXPECT_EQ(Typed("{Down}{Down}{End}{Del}"), (L{"abcdef", "", ""}));  // nothing after the last
}

TEST_F(TextAreaTest, ArrowsMoveOverLinesAndKeepTheColumnWhereTheLineAllows) {
  Typed("abcdefgh{Enter}ab{Enter}abcdefgh");
  Keys("{Up}{Up}{End}{Down}X{Down}{Right}{Right}Y{Left}{Left}{Left}{Left}Z{Esc}");
  Run({area_.get()});
  EXPECT_EQ(Lines(), (L{"abcdefgh", "abX", "abZcdeYfgh"}));
}

TEST_F(TextAreaTest, FullAreaRefusesTypingAndKeepsEverything) {
  const L full{"aaaaaaaaaa", "aaaaaaaaaa", "aaaaaaaaaa"};
  EXPECT_EQ(Typed("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab"), full);
  EXPECT_EQ(Typed("{Home}c"), full);
  EXPECT_EQ(Typed("{Enter}"), full);
}

TEST_F(TextAreaTest, EnterOnTheLastLineIsRefusedWhenNothingEmptyIsBelow) {
  EXPECT_EQ(Typed("x{Enter}{Enter}{Enter}y"), (L{"x", "", "y"}));
  // Text below the cursor is pushed down only into empty lines at the bottom.
  EXPECT_EQ(Typed("{Enter}"), (L{"x", "", "y"}));
  EXPECT_EQ(Typed("{Down}{Down}{BS}{Up}{End}{Enter}"), (L{"x", "", "y"}));
}

TEST_F(TextAreaTest, PastedLineBreaksBreakLinesAndTabsBecomeBlanks) {
  testing::PasteText(machine_.front_end, "one\ttwo\nthree");
  EXPECT_EQ(Typed(""), (L{"one two", "three", ""}));
}

TEST_F(TextAreaTest, PastedTextRunningOverTheAreaKeepsWhatFits) {
  testing::PasteText(machine_.front_end, "a\nb\nc\nd\ne");
  EXPECT_EQ(Typed(""), (L{"a", "b", "cde"}));
}

TEST_F(TextAreaTest, OverwriteModeReplacesCharacters) {
  EXPECT_EQ(Typed("abc{Home}{Ins}XY"), (L{"XYc", "", ""}));
}

TEST_F(TextAreaTest, TrailingBlanksOfAnEndedLineAreDroppedWhenTheAreaIsLeft) {
  EXPECT_EQ(Typed("ab  {Enter}cd "), (L{"ab", "cd", ""}));
}

TEST_F(TextAreaTest, RewrapTextReflowsStoredLinesToTheWidth) {
  lines_ = {FixedText<10>("hello "), FixedText<10>("world"), FixedText<10>("x")};
  area_->RewrapText();
  EXPECT_EQ(Lines(), (L{"hello ", "world", "x"}));  // already flowed: unchanged
  lines_ = {FixedText<10>("a "), FixedText<10>("b "), FixedText<10>("c")};
  area_->RewrapText();
  EXPECT_EQ(Lines(), (L{"a b c", "", ""}));
}

TEST_F(TextAreaTest, EmptyCellsShowThePadCharacterInTheAreasColour) {
  area_->SetPadCharacter('.');
  Typed("ab{Enter}cd ef");
  for (const Look look : {Look::kPlain, Look::kFocused}) {
    area_->Draw(look);
    EXPECT_EQ(ScreenText(1, 1, 10), "ab........");
    EXPECT_EQ(ScreenText(1, 2, 10), "cd ef.....");
    EXPECT_EQ(ScreenText(1, 3, 10), "..........");
    // The text is white as in a field; the empty cells keep the area's colour, focus or not.
    EXPECT_EQ(testing::AttributeAt(machine_.pc, 2, 1), 15);
    EXPECT_EQ(testing::AttributeAt(machine_.pc, 3, 2), 15);  // a typed blank is text
    EXPECT_EQ(testing::AttributeAt(machine_.pc, 3, 1), 8);
  }
}

TEST_F(TextAreaTest, TitleStandsAboveTheArea) {
  auto titled = CreateTextArea(toolkit_, 3, 5, 10, 2, "Essay");
  titled->AssignTextLines(std::span(lines_).first(2), 10);
  Keys("{Esc}");
  Run({titled.get()});
  EXPECT_EQ(ScreenText(3, 4, 5), "Essay");
}

// The Essay page's area: fifteen lines of 78, opened over the lines as the page opens it.
class EssayAreaTest : public ToolkitTest {
 protected:
  // Opens a new area over the lines (as reopening the page does), runs the keys and leaves.
  void TypeIntoReopened(const std::string& keys) {
    area_ = CreateTextArea(toolkit_, 2, 8, 78, 15, "");
    area_->AssignTextLines(std::span(essay_), 78);
    area_->RewrapText();
    Keys(keys + "{Esc}");
    Run({area_.get()});
  }
  std::vector<std::string> Lines(std::size_t count) const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i) lines.emplace_back(essay_[i].view());
    return lines;
  }

  std::array<FixedText<78>, 15> essay_;
  std::unique_ptr<TextArea> area_;
};

TEST_F(EssayAreaTest, RewrapTextLeavesATypedEssayUnchanged) {
  std::string words;
  for (int i = 0; i < 30; ++i) words += "word" + std::to_string(i) + (i % 7 == 0 ? "  " : " ");
  TypeIntoReopened(words + "{Enter}{Enter}" + std::string(100, 'x') + " end{Enter}" +
                   std::string(78, 'y') + "{Enter}tail {PgUp}");
  const auto typed = essay_;
  const std::string screen_row = testing::ScreenRowText(machine_.pc, 9);

  TypeIntoReopened("");
  for (std::size_t i = 0; i < essay_.size(); ++i) {
    EXPECT_EQ(essay_[i].view(), typed[i].view()) << i;
  }
  EXPECT_EQ(testing::ScreenRowText(machine_.pc, 9), screen_row);
  EXPECT_EQ(essay_[0].view().back(), ' ');  // a wrapped line keeps its blank
  EXPECT_EQ(essay_[3].view(), "");
  EXPECT_EQ(Lines(8)[6], std::string(78, 'y'));
  EXPECT_EQ(Lines(8)[7], "tail");
}

// Leaving and reopening the page takes the text through the lines and back: an Enter after a
// line of the full width must still end that line, however the line is edited afterwards.
TEST_F(EssayAreaTest, AFullLineEndedWithEnterStaysEndedWhenTheEssayIsReopened) {
  const std::string full(78, 'L');
  const struct {
    const char* keys;  // typed at the end of the first line once the essay is reopened
    std::vector<std::string> lines;
  } cases[] = {
      {"{Del}", {full, "second line", ""}},
      {"{BS}", {full.substr(1), "second line", ""}},
      {"x", {full, "x", "second line"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    essay_ = {};
    TypeIntoReopened(full + "{Enter}second line");
    TypeIntoReopened(std::string("{Up}{End}") + c.keys);
    EXPECT_EQ(Lines(3), c.lines);
  }
}

}  // namespace
}  // namespace omni
