/*
 * Checks the text helpers against worked cases: padding at and past the width, trimming that
 * removes only code 32, and phone pictures short and full.
 */
#include <gtest/gtest.h>

#include <string>

#include "appfile/pad_blanks.h"
#include "appfile/phone_format.h"
#include "appfile/trim_trailing_blanks.h"
#include "record/application_record.h"

namespace omni {
namespace {

TEST(PadBlanksTest, FillsToOneColumnPastTheWidth) {
  EXPECT_EQ(PadBlanks(25, 0), std::string(26, ' '));
  EXPECT_EQ(PadBlanks(25, 22), std::string(4, ' '));
  // A length equal to the width still gives one blank; one more gives none.
  EXPECT_EQ(PadBlanks(25, 25), " ");
  EXPECT_EQ(PadBlanks(25, 26), "");
  EXPECT_EQ(PadBlanks(25, 255), "");
  // width - length + 1 is computed after promotion to int, so 255 - 0 + 1 gives 256 blanks rather
  // than wrapping.
  EXPECT_EQ(PadBlanks(255, 0), std::string(256, ' '));
}

TEST(TrimTrailingBlanksTest, RemovesOnlyTrailingCode32) {
  struct Case {
    std::string text, trimmed;
  };
  const Case cases[] = {
      {"A ", "A"},
      {"    ", ""},
      {"", ""},
      {"  lead and trail  ", "  lead and trail"},
      {"tab\t", "tab\t"},
      {"nbsp\xFF", "nbsp\xFF"},
      {"blank before nbsp \xFF", "blank before nbsp \xFF"},
  };
  for (const Case& c : cases) {
    Answer text;
    text = c.text;
    TrimTrailingBlanks(text);
    EXPECT_EQ(text.view(), c.trimmed) << '"' << c.text << '"';
  }
  // A full-length answer ending in a blank trims to 254 characters while being assigned back into
  // itself.
  std::string at_capacity(255, 'x');
  at_capacity.back() = ' ';
  PictureAnswer full;
  full = at_capacity;
  TrimTrailingBlanks(full);
  EXPECT_EQ(full.view(), std::string(254, 'x'));
}

TEST(FormatPhoneTest, PutsTypedCharactersIntoTheFormatPositions) {
  constexpr std::string_view kPhone = "[###][###############]";
  constexpr std::string_view kBoard = "[###][############]";
  EXPECT_EQ(FormatPhone("", kPhone), "[   ][               ]");
  EXPECT_EQ(FormatPhone("5551234", kPhone), "[555][1234           ]");
  // "-" and "." are typed characters too, so they fill format positions like digits.
  EXPECT_EQ(FormatPhone("555-12.34", kBoard), "[555][-12.34      ]");
  EXPECT_EQ(FormatPhone("12", kBoard), "[12 ][            ]");
  // Characters beyond the picture's format positions are dropped.
  EXPECT_EQ(FormatPhone("1234567", "(#)#-#"), "(1)2-3");
  EXPECT_EQ(FormatPhone("y", "!"), "y");
}

}  // namespace
}  // namespace omni
