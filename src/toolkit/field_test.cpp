/*
 * Tests of text and picture fields driven through a form run. Each test places a field on the
 * screen and queues keys with Keys, where braced names are special keys and {Esc} ends the run. It
 * then runs the form and checks what the field stores and shows: the value, the screen text, the
 * attributes, the cursor position or the frames the front end captured. The two parameterised
 * suites pair a starting value and a key string with the value expected after the run.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/key_codes.h"
#include "toolkit/picture_field.h"
#include "toolkit/text_field.h"
#include "toolkit/toolkit_test_fixture.h"

namespace omni {
namespace {

// One editing scenario: the value set before the run, the keys typed, and the value expected
// afterwards.
struct EditCase {
  const char* start;
  const char* keys;
  const char* value;
  // gtest prints a failing parameter through PrintTo, for example "abc" + {End}d -> "abcd".
  friend void PrintTo(const EditCase& c, std::ostream* out) {
    *out << '"' << c.start << "\" + " << c.keys << " -> \"" << c.value << '"';
  }
};

class TextFieldEditing : public ToolkitTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(TextFieldEditing, GivesTheExpectedValue) {
  // A field at column 5, row 3, showing 10 cells and holding at most 10 characters; the
  // ten-character "full" cases below depend on that limit.
  auto field = CreateTextField(toolkit_, 5, 3, 10, 10);
  field->SetFieldValue(GetParam().start);
  // {Esc} is appended to every key string so each case ends the run, and the next check confirms
  // the run ended on that key rather than on a key inside the case.
  Keys(std::string(GetParam().keys) + "{Esc}");
  EXPECT_EQ(Run({field.get()}), kEscaped);
  EXPECT_EQ(field->GetFieldValue(), GetParam().value);
}

// In the full cases "0123456789" already has the field's ten characters, so inserting is refused,
// while overwrite mode still replaces the first character.
INSTANTIATE_TEST_SUITE_P(
    Keys, TextFieldEditing,
    ::testing::Values(EditCase{"", "abc", "abc"},                // typing
                      EditCase{"", "abc{Left}{Left}X", "aXbc"},  // insert mode
                      EditCase{"old", "X", "Xold"},              // entering starts at the start
                      EditCase{"", "abc{Home}{Del}", "bc"},      // Home, Delete
                      EditCase{"", "abc{Left}{BS}", "ac"},       // Backspace
                      EditCase{"abc", "{End}d", "abcd"},         // End
                      EditCase{"abc", "{Right}{Right}{Right}{Right}d",
                               "abcd"},                        // Right stops at end
                      EditCase{"abc", "{BS}{Left}X", "Xabc"},  // nothing before the start
                      EditCase{"abc", "{End}{Del}", "abc"},    // nothing after the end
                      EditCase{"abc", "{CtrlY}z", "z"},        // Ctrl+Y clears
                      EditCase{"abc", "{Ins}XY", "XYc"},       // overwrite mode
                      EditCase{"ab", "{Ins}{End}XY", "abXY"},  // overwrite appends at the end
                      EditCase{"0123456789", "{End}x", "0123456789"},  // full: refused
                      EditCase{"0123456789", "x", "0123456789"},       // full: no insert either
                      EditCase{"0123456789", "{Ins}x", "x123456789"},  // overwrite still replaces
                      EditCase{"", "a{F1}{Up}b", "ab"}));  // keys of no meaning are ignored

// The field holds only 2 characters, so "abc" stores "AB" and the c is refused; column 20 is 18 +
// 2.
TEST_F(ToolkitTest, UpperCaseWhileTypingShowsAndStoresCapitals) {
  auto field = CreateTextField(toolkit_, 18, 17, 2, 2);
  field->SetCaseWhileTyping(true);
  field->SetFieldCase(FieldCase::kUpper);
  Keys("abc{Esc}");
  Run({field.get()});
  EXPECT_EQ(field->GetFieldValue(), "AB");
  EXPECT_EQ(ScreenText(18, 17, 2), "AB");
  // Full: the cursor waits just after the field.
  EXPECT_EQ(machine_.pc.CursorPosition(), (CursorPos{20, 17}));
}

// Without SetCaseWhileTyping the screen keeps the typed lower case and only the stored value is
// upper-cased.
TEST_F(ToolkitTest, FieldCaseAloneStoresCapitalsButShowsWhatWasTyped) {
  auto field = CreateTextField(toolkit_, 1, 1, 5, 5);
  field->SetFieldCase(FieldCase::kUpper);
  Keys("ab{Esc}");
  Run({field.get()});
  EXPECT_EQ(ScreenText(1, 1, 2), "ab");
  EXPECT_EQ(field->GetFieldValue(), "AB");
}

// Five cells show a value of up to ten characters. After "abcdefgh" the cursor is at offset 8 and
// the view starts at offset 4, giving "efgh." and cursor column 10 + 4 = 14.
TEST_F(ToolkitTest, LongTextScrollsToKeepTheCursorInView) {
  auto field = CreateTextField(toolkit_, 10, 5, 5, 10);
  field->SetPadCharacter('.');
  Keys("abcdefgh{Esc}");
  Run({field.get()});
  EXPECT_EQ(ScreenText(10, 5, 5), "efgh.");
  EXPECT_EQ(machine_.pc.CursorPosition(), (CursorPos{14, 5}));

  // End, then five Lefts, leaves the cursor at offset 3; the view moves to start there, so the
  // cursor sits on column 10.
  Keys("{End}{Left}{Left}{Left}{Left}{Left}{Esc}");
  Run({field.get()});
  EXPECT_EQ(ScreenText(10, 5, 5), "defgh");
  EXPECT_EQ(machine_.pc.CursorPosition(), (CursorPos{10, 5}));

  // Ten characters fill the field, so the view starts at offset 5 and the cursor waits at offset
  // 10, column 10 + 5 = 15.
  Keys("{End}ijk{Esc}");  // k does not fit
  Run({field.get()});
  EXPECT_EQ(field->GetFieldValue(), "abcdefghij");
  EXPECT_EQ(ScreenText(10, 5, 5), "fghij");
  EXPECT_EQ(machine_.pc.CursorPosition(), (CursorPos{15, 5}));

  // A field without focus shows the start of its text.
  auto other = CreateTextField(toolkit_, 1, 1, 3, 3);
  // Shift+Tab wraps from other, the first item, round to field; entering puts its cursor at the
  // start, so the view shows the first five characters.
  Keys("{ShiftTab}{Esc}");
  Run({other.get(), field.get()});
  EXPECT_EQ(ScreenText(10, 5, 5), "abcde");
}

// Attribute 15 marks the field with focus and typed text; 8 marks the pad cells of fields without
// focus.
TEST_F(ToolkitTest, ColoursShowFocusTypedTextAndInactiveFields) {
  auto first = CreateTextField(toolkit_, 1, 2, 4, 4);
  auto inactive = CreateTextField(toolkit_, 1, 3, 4, 4);
  auto last = CreateTextField(toolkit_, 1, 4, 4, 4);
  // '.' pads make the empty cells visible in ScreenText.
  for (auto* field : {first.get(), inactive.get(), last.get()}) field->SetPadCharacter('.');
  inactive->SetFieldValue("zz");
  inactive->SetFieldActive(false);
  Keys("ab{Esc}");
  Run({first.get(), inactive.get(), last.get()});
  // The field with focus in 15 as a whole.
  EXPECT_EQ(testing::AttributeAt(machine_.pc, 1, 2), 15);
  // Column 4 is an empty pad cell of the focused field, yet it also shows 15.
  EXPECT_EQ(testing::AttributeAt(machine_.pc, 4, 2), 15);
  // Others: pad characters in their colour, typed text in 15.
  EXPECT_EQ(ScreenText(1, 3, 4), "zz..");
  EXPECT_EQ(testing::AttributeAt(machine_.pc, 1, 3), 15);
  EXPECT_EQ(testing::AttributeAt(machine_.pc, 3, 3), 8);
  EXPECT_EQ(testing::AttributeAt(machine_.pc, 1, 4), 8);
}

// Every composed frame is kept, so both the first drawing and the last one can be checked.
TEST_F(ToolkitTest, InsertModeShowsAsUnderlineAndOverwriteAsBlock) {
  auto field = CreateTextField(toolkit_, 1, 1, 5, 5);
  machine_.front_end.KeepAllFrames(true);
  Keys("a{Ins}b{Esc}");
  Run({field.get()});
  const auto& frames = machine_.front_end.frames();
  ASSERT_FALSE(frames.empty());
  // The toolkit starts in insert mode, so the first frame shows the underline; after {Ins} the
  // last frame shows the block.
  EXPECT_EQ(frames.front().cursor_shape, CursorShape::kUnderline);
  EXPECT_EQ(frames.back().cursor_shape, CursorShape::kBlock);
}

TEST_F(ToolkitTest, RefusedTypingFlashesTheField) {
  // "###" accepts digits only, so the x of "12x" is refused.
  auto field = CreatePictureField(toolkit_, 62, 16, "###");
  machine_.front_end.KeepAllFrames(true);
  Keys("12x{Esc}");
  Run({field.get()});
  EXPECT_EQ(field->GetFieldValue(), "12");
  bool flashed = false;
  for (const ComposedFrame& frame : machine_.front_end.frames()) {
    // The frame is addressed from 0 (61, 15) for screen column 62, row 16. A flash is any frame in
    // which that cell has a pure red background.
    const Rgb background = frame.at(61, 15).background;
    flashed |= background.r > 0 && background.g == 0 && background.b == 0;
  }
  EXPECT_TRUE(flashed);
  // The last drawing, after the flash, is back to 15, the colour of typed characters.
  EXPECT_EQ(testing::AttributeAt(machine_.pc, 62, 16), 15);  // back to its colour after the flash
}

// A picture scenario: the value expected afterwards and the whole formatted picture, with
// literals.
struct PictureCase {
  const char* picture;
  const char* start;
  const char* keys;
  const char* value;
  const char* formatted;
  friend void PrintTo(const PictureCase& c, std::ostream* out) {
    *out << c.picture << " \"" << c.start << "\" + " << c.keys << " -> \"" << c.value << '"';
  }
};

class PictureEditing : public ToolkitTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureEditing, TakesOnlyWhatThePictureAllows) {
  // All picture cases edit a field at column 17, row 19.
  auto field = CreatePictureField(toolkit_, 17, 19, GetParam().picture);
  field->SetFieldValue(GetParam().start);
  Keys(std::string(GetParam().keys) + "{Esc}");
  Run({field.get()});
  EXPECT_EQ(field->GetFieldValue(), GetParam().value);
  EXPECT_EQ(field->GetFormattedValue(), GetParam().formatted);
}

// Typed characters fill the "#" positions from the left across the literal brackets. In the first
// case a and x are refused, so "55-12." fills three cells of the first group and three of the
// second. In the second case three Rights reach the first position of the second group, where 9
// replaces the 1. Del and Backspace close up the gap. After {CtrlY} clears the value, 7 leaves the
// last two positions blank in the formatted picture.
INSTANTIATE_TEST_SUITE_P(
    Keys, PictureEditing,
    ::testing::Values(
        PictureCase{"[###][###############]", "", "5a5-12x.", "55-12.",
                    "[55-][12.            ]"},  // letters refused, brackets skipped
        PictureCase{"[###][###############]", "5551234", "{Right}{Right}{Right}9", "5559234",
                    "[555][9234           ]"},  // typing replaces the character under the cursor
        PictureCase{"[###][###############]", "5551234", "{Del}", "551234",
                    "[551][234            ]"},
        PictureCase{"[###][###############]", "5551234", "{End}{BS}{BS}", "55512",
                    "[555][12             ]"},
        PictureCase{"###", "", "1234", "123", "123"},        // full: the fourth is refused
        PictureCase{"###", "", "123{Left}9", "129", "129"},  // but the last can be replaced
        PictureCase{"!", "N", "y", "Y", "Y"},                // "!" makes capitals
        PictureCase{"###", "42", "{CtrlY}7", "7", "7  "}));

// The literals '[' and ']' are drawn in 7 and typed digits in 15. After three digits the cursor
// skips the literal "][" at columns 21 and 22 and lands on column 23, the first position of the
// second group.
TEST_F(ToolkitTest, PictureShowsLiteralsInGreyAndTheCursorSkipsThem) {
  auto field = CreatePictureField(toolkit_, 17, 19, "[###][###############]");
  field->SetPadCharacter('.');
  Keys("555{Esc}");
  Run({field.get()});
  EXPECT_EQ(ScreenText(17, 19, 22), "[555][...............]");
  EXPECT_EQ(testing::AttributeAt(machine_.pc, 17, 19), 7);
  EXPECT_EQ(testing::AttributeAt(machine_.pc, 21, 19), 7);
  EXPECT_EQ(testing::AttributeAt(machine_.pc, 18, 19), 15);
  EXPECT_EQ(machine_.pc.CursorPosition(), (CursorPos{23, 19}));  // on the first position after "]["
}

// x, a and 1 are outside "ynYN" and refused; y is allowed, replaces the N and is stored and shown
// as Y.
TEST_F(ToolkitTest, AllowedCharactersAreCheckedBeforeCapitals) {
  auto sysop = CreatePictureField(toolkit_, 64, 18, "!");
  sysop->SetAllowedCharacters("ynYN");
  sysop->SetFieldValue("N");
  Keys("xa1y{Esc}");
  Run({sysop.get()});
  EXPECT_EQ(sysop->GetFieldValue(), "Y");
  EXPECT_EQ(ScreenText(64, 18, 1), "Y");
}

// The newline and tab become blanks and \x01 is dropped. The pasted Tab moves no focus, so the
// second field stays empty.
TEST_F(ToolkitTest, PastedLineBreaksAndTabsBecomeBlanksAndNeverLeaveTheField) {
  auto first = CreateTextField(toolkit_, 1, 1, 20, 20);
  auto second = CreateTextField(toolkit_, 1, 2, 20, 20);
  testing::PasteText(machine_.front_end, "one\ntwo\tthree\x01");
  Keys("{Esc}");
  Run({first.get(), second.get()});
  EXPECT_EQ(first->GetFieldValue(), "one two three");
  EXPECT_EQ(second->GetFieldValue(), "");
}

// Only the three digits that fit in "###" are kept; 4 and 5 are refused.
TEST_F(ToolkitTest, PasteRunningOverAFullFieldKeepsWhatFits) {
  auto age = CreatePictureField(toolkit_, 62, 16, "###");
  testing::PasteText(machine_.front_end, "12345");
  Keys("{Esc}");
  Run({age.get()});
  EXPECT_EQ(age->GetFieldValue(), "123");
}

}  // namespace
}  // namespace omni
