// Proves, against the built set, every text, position and colour of the screen images that the
// program draws over or relies on.

#include "screens/screen_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screens/screen_images.h"

namespace omni {
namespace {

// Attribute 7 is foreground 7 on background 0; attribute 8 below is foreground 8 on background 0.
constexpr uint8_t kLabelAttribute = 7;
constexpr uint8_t kDotsAttribute = 8;

// One cell as stored: the glyph byte, then the attribute byte.
struct Cell {
  uint8_t glyph;
  uint8_t attribute;
};

// Columns and rows are 1-based, as the program's drawing counts them.
Cell At(unsigned image, int column, int row) {
  const auto cells = ScreenImageCells(image);
  // For example, column 1, row 1 gives offset 0, and column 80, row 25 gives (24 * 80 + 79) * 2 =
  // 3998, with its attribute at 3999.
  const std::size_t offset = ((row - 1) * 80 + (column - 1)) * 2;
  return {cells[offset], cells[offset + 1]};
}

std::string TextAt(unsigned image, int column, int row, std::size_t length) {
  // Collects only glyph bytes, reading rightwards from the given cell; attributes are ignored.
  std::string text;
  for (std::size_t i = 0; i < length; ++i)
    text += static_cast<char>(At(image, column + i, row).glyph);
  return text;
}

// A blank shows nothing: a space on a black background.
bool IsBlank(Cell cell) {
  // Masking with 0x70 tests only the three background colour bits, so the blink bit and the
  // foreground are ignored. A space in 0x8F counts as blank, but one in 0x1F does not.
  return cell.glyph == ' ' && (cell.attribute & 0x70) == 0;
}

bool BlankRun(unsigned image, int row, int first_column, int last_column) {
  // An empty range (first_column past last_column) counts as blank.
  for (int column = first_column; column <= last_column; ++column) {
    if (!IsBlank(At(image, column, row))) return false;
  }
  return true;
}

std::string Where(unsigned image, int column, int row) {
  return "image " + std::to_string(image) + ", column " + std::to_string(column) + ", row " +
         std::to_string(row);
}

void ExpectText(unsigned image, int column, int row, std::string_view text, uint8_t attribute) {
  // Checks the glyphs as one string, then each cell's attribute separately, so a failure names the
  // exact cell.
  EXPECT_EQ(TextAt(image, column, row, text.size()), text) << Where(image, column, row);
  for (std::size_t i = 0; i < text.size(); ++i) {
    EXPECT_EQ(At(image, column + i, row).attribute, attribute) << Where(image, column + i, row);
  }
}

TEST(ScreenSet, HoldsSixteenImagesOf4006BytesWithTheSameHeader) {
  const auto set = ScreenSet();
  // 16 images of 6 + 4000 bytes make 64096; the span's static extent lets this be checked at
  // compile time.
  static_assert(set.size() == 64096);
  constexpr uint8_t kHeader[] = {80, 0, 25, 0, 4000 & 0xFF, 4000 >> 8};
  for (unsigned image = 0; image < kScreenImageCount; ++image) {
    const auto stored = set.subspan(image * 4006, 4006);
    EXPECT_TRUE(std::equal(std::begin(kHeader), std::end(kHeader), stored.begin())) << image;
    // The cells of each image must be exactly its stored bytes after the 6-byte header, not a
    // copy.
    EXPECT_EQ(ScreenImageCells(image).data(), stored.data() + 6) << image;
  }
  // Image 15's cells must end where the set ends, so no bytes follow the last image.
  EXPECT_EQ(ScreenImageCells(15).data() + 4000, set.data() + set.size());
  EXPECT_THROW(ScreenImageCells(16), std::out_of_range);
}

TEST(ScreenSet, TheBuildLeavesTheSameSetInScreensBin) {
  // The tests run in the build directory.
  std::ifstream file("screens/screens.bin", std::ios::binary);
  // The path is relative, so this test needs the build directory as its working directory.
  ASSERT_TRUE(file) << "screens/screens.bin missing from the build directory";
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                   std::istreambuf_iterator<char>()};
  const auto set = ScreenSet();
  // The four-iterator form of std::equal also fails when the file and the set differ in length.
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), set.begin(), set.end()));
}

TEST(TitleLogo, EqualsTheMenuScreenButForTheMenuRows) {
  // On these rows, both the glyphs and every attribute must match the menu screen.
  for (int row : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 23, 24, 25}) {
    EXPECT_EQ(TextAt(kTitleLogoImage, 1, row, 80), TextAt(kMenuScreenImage, 1, row, 80)) << row;
    for (int column = 1; column <= 80; ++column) {
      EXPECT_EQ(At(kTitleLogoImage, column, row).attribute,
                At(kMenuScreenImage, column, row).attribute)
          << Where(kTitleLogoImage, column, row);
    }
  }
  // Row 16 lacks only the version label of columns 40-55; the menu rows below are empty.
  EXPECT_EQ(TextAt(kTitleLogoImage, 1, 16, 39), TextAt(kMenuScreenImage, 1, 16, 39));
  // Only the glyphs are compared on row 16; columns 40-55 must differ while the rest match.
  EXPECT_EQ(TextAt(kTitleLogoImage, 56, 16, 25), TextAt(kMenuScreenImage, 56, 16, 25));
  EXPECT_NE(TextAt(kTitleLogoImage, 40, 16, 16), TextAt(kMenuScreenImage, 40, 16, 16));
  // Rows 18-22 are where the menu screen holds its key help, rule and category labels.
  for (int row = 18; row <= 22; ++row) EXPECT_TRUE(BlankRun(kTitleLogoImage, row, 1, 80)) << row;
}

TEST(TitleTile, ItsPatternFillsEveryCell) {
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // Image 1 in the message is kTitleTileImage.
      EXPECT_FALSE(IsBlank(At(kTitleTileImage, column, row))) << Where(1, column, row);
    }
  }
}

TEST(MenuScreen, KeyHelpAndRuleOverTheCategories) {
  // The key help is a chain of runs, each starting where the previous one ended.
  struct Run {
    std::string_view text;
    uint8_t attribute;
  };
  constexpr Run kKeyHelp[] = {{"[", 8},       {"\x1B \x1A", 7},    {"] Selects, [", 8},
                              {"CR", 7},      {"] Chooses, [", 8}, {"ESC", 7},
                              {"] Exits.", 8}};
  int column = 20;
  for (const Run& run : kKeyHelp) {
    ExpectText(kMenuScreenImage, column, 18, run.text, run.attribute);
    column += run.text.size();
  }
  // The run lengths 1 + 3 + 12 + 2 + 12 + 3 + 8 = 41 carry the column from 20 to 61, which is also
  // the width of the rule on row 19.
  EXPECT_EQ(column, 61);
  ExpectText(kMenuScreenImage, 20, 19, std::string(41, '-'), 8);
  for (int row = 23; row <= 25; ++row) EXPECT_TRUE(BlankRun(kMenuScreenImage, row, 1, 80)) << row;
}

TEST(MenuScreen, EachCategoryLabelSitsInItsHighlightRunWithTwoCellsToSpare) {
  struct Category {
    std::string_view label;
    int column;
    int bar_column;
    int bar_width;
  };
  constexpr Category kCategories[] = {{"Artist", 12, 10, 10},
                                      {"Programmer", 23, 21, 14},
                                      {"Telecommunications", 38, 36, 22},
                                      {"Musician", 61, 59, 12}};
  constexpr uint8_t kLabelColour = 10;  // the colour the menu repaints a run it leaves with
  for (const Category& category : kCategories) {
    // Artist gives bar_end 10 + 10 - 1 = 19. The label ends at 17, so 12 + 6 + 1 = 19 leaves cells
    // 18 and 19 free, matching cells 10 and 11 before it.
    const int bar_end = category.bar_column + category.bar_width - 1;
    ExpectText(kMenuScreenImage, category.column, 20, category.label, kLabelColour);
    EXPECT_EQ(category.column - 2, category.bar_column) << category.label;
    EXPECT_EQ(category.column + static_cast<int>(category.label.size()) + 1, bar_end)
        << category.label;
    // The outer two cells on each side must be spaces in the label colour, so repainting the whole
    // run leaves no stray colour.
    for (int column : {category.bar_column, category.bar_column + 1, bar_end - 1, bar_end}) {
      ExpectText(kMenuScreenImage, column, 20, " ", kLabelColour);
    }
  }
}

// The facts of one form page: its title (division and Essay pages), its labels and every input
// area. An input area is a run of dots between a "[" and a "]"; a picture input is the picture of
// its field, literal characters shown as they are and a dot for every typed position.
struct Label {
  // A label's first cell and its exact text.
  int row;
  int column;
  std::string_view text;
};
struct Input {
  // column is the first dot; the "[" sits one column to its left, and width counts only the dots.
  int row;
  int column;
  int width;
};
struct PictureInput {
  // Unlike Input, column here is the cell of the picture's first character.
  int row;
  int column;
  std::string_view picture;
};
struct FormPageFacts {
  unsigned image;
  std::string_view title;
  std::vector<Label> labels;
  std::vector<Input> inputs;
  std::vector<PictureInput> pictures;
};

// Each "#" is a typed position shown as a dot; the brackets appear as they are.
constexpr std::string_view kPhone = "[###][###############]";

std::vector<Input> LongInputs(std::initializer_list<int> rows) {
  std::vector<Input> inputs;
  // Each long input starts its dots at column 2, so "[" is at column 1 and "]" at 2 + 77 = 79.
  for (int row : rows) inputs.push_back({row, 2, 77});
  return inputs;
}

std::vector<Input> Join(std::vector<Input> short_inputs, const std::vector<Input>& long_inputs) {
  short_inputs.insert(short_inputs.end(), long_inputs.begin(), long_inputs.end());
  return short_inputs;
}

std::vector<Input> EssayLines() {
  std::vector<Input> lines;
  // Fifteen lines, rows 8-22, each with "]" at 2 + 78 = 80.
  for (int row = 8; row <= 22; ++row) lines.push_back({row, 2, 78});
  return lines;
}

const std::vector<FormPageFacts>& FormPages() {
  // Built once, on the first call. Image 3 has an empty title, which makes the title test skip it,
  // and it is the only page with picture inputs. The labels holding \xFF are split into two
  // literals right after the escape. Without the split, the hex escape would swallow the following
  // letters, which are themselves hex digits.
  static const std::vector<FormPageFacts> pages = {
      {3,
       "",
       {{16, 8, "Handle :"},
        {16, 46, "Age          :"},
        {17, 2, "Abbreviation :"},
        {17, 46, "Years BBSing :"},
        {18, 5, "Real Name :"},
        {18, 46, "Are you a SysOp?"},
        {19, 3, "Voice Phone :"},
        {19, 46, "Board Name   :"},
        {20, 4, "Data Phone :"},
        {20, 46, "Board Number :"},
        {21, 1, "Daytime Phone :"},
        {21, 46, "Previous group experience :"},
        {22, 1, "Email Address :"},
        {23, 3, "City, State :"},
        {24, 1, "Additional Comments :"}},
       {{16, 18, 26},
        {17, 18, 2},
        {18, 18, 26},
        {22, 18, 26},
        {23, 18, 26},
        {16, 62, 3},
        {17, 62, 3},
        {18, 64, 1},
        {19, 62, 17},
        {22, 47, 32},
        {23, 47, 32},
        {24, 24, 55}},
       {{19, 17, kPhone}, {20, 17, kPhone}, {21, 17, kPhone}, {20, 61, "[###][############]"}}},
      {4,
       "Ansi Artist Infoform.",
       {{5, 35, "Years drawing Ansi :"},
        {6, 18, "Number of pieces produced (approx.) :"},
        {7, 8, "How many lines is your largest Ansi (approx.) :"},
        {8, 2, "How much time does it take you to complete one Ansi :"},
        {9, 3, "How many pieces can you produce per month for OMNi :"},
        {10, 29, "Favorite drawing program :"},
        {11, 16, "Best drawing mode (80x25, 80x50, etc) :"},
        {13, 1, "What are you best at (Logos, Pics, Original Art, Other) :"},
        {16, 1, "Favorite ANSI Artists :"},
        {19, 1, "Additional Comments :"}},
       Join({{5, 57, 4},
             {6, 57, 4},
             {7, 57, 4},
             {8, 57, 22},
             {9, 57, 4},
             {10, 57, 22},
             {11, 57, 22}},
            LongInputs({14, 17, 20, 21, 22, 23})),
       {}},
      {5,
       "RIPscrip Artist Infoform.",
       {{5, 36, "Years drawing RIP :"},
        {6, 18, "Number of pieces produced (approx.) :"},
        {7, 3, "How much time does it take you to complete one RIP :"},
        {8, 3, "How many pieces can you produce per month for OMNi :"},
        {9, 29, "Favorite drawing program :"},
        {11, 1, "What are you best at (Logos, Pics, Original Art, Other) :"},
        {14, 1, "Favorite RIP Artists :"},
        {17, 1, "Additional Comments :"}},
       Join({{5, 57, 4}, {6, 57, 4}, {7, 57, 22}, {8, 57, 4}, {9, 57, 22}},
            LongInputs({12, 15, 18, 19, 20, 21})),
       {}},
      {6,
       "VGA Artist Infoform.",
       {{5, 36, "Years drawing VGA :"},
        {6, 18, "Number of pieces produced (approx.) :"},
        {7, 3, "How much time does it take you to complete one VGA :"},
        {8, 3, "How many pieces can you produce per month for OMNi :"},
        {9, 28, "Favorite drawing programs :"},
        {11, 12, "Best drawing mode (640x480, 320x200, etc) :"},
        {13, 1, "What are you best at (Logos, Pics, Original Art, Other) :"},
        {16, 1, "Favorite VGA Artists :"},
        {19, 1, "Additional Comments :"}},
       Join({{5, 57, 4},
             {6, 57, 4},
             {7, 57, 22},
             {8, 57, 4},
             {9, 57, 22},
             {10, 57, 22},
             {11, 57, 22}},
            LongInputs({14, 17, 20, 21, 22, 23})),
       {}},
      {7,
       "Loader/Demo Coder Infoform.",
       {{5, 41, "Years Coding :"},
        {6, 16, "Number of programs produced (approx.) :"},
        {7, 5, "How much time does it take you to code something :"},
        {8, 2, "How often can you produce a loader or demo for OMNi :"},
        {9, 4, "How small can you usually crunch a loader or demo :"},
        {10, 6, "What video modes can you code in (320x200, etc) :"},
        {12, 1, "What programming languages are you fluent in :"},
        {16, 1, "What kind of effects can you code (Scrolling, Morphing, Vectors, etc) :"},
        {21, 1, "Additional Comments :"}},
       Join({{5, 57, 4}, {6, 57, 4}, {7, 57, 22}, {8, 57, 22}, {9, 57, 22}, {10, 57, 22}},
            LongInputs({13, 14, 17, 18, 19, 22, 23})),
       {}},
      {8,
       "Application/Utility Coder Infoform.",
       {{5, 41, "Years Coding :"},
        {6, 16, "Number of programs produced (approx.) :"},
        {7, 5, "How much time does it take you to code something :"},
        {8, 4, "How often can you produce an app or util for OMNi :"},
        {9, 5, "What OS's can you code under (DOS, Windows, etc) :"},
        {11, 1, "What programming languages are you fluent in :"},
        {15, 1, "What kind of programs can you develop/wish to develop under OMNi :"},
        {20, 1, "Additional Comments :"}},
       Join({{5, 57, 4}, {6, 57, 4}, {7, 57, 22}, {8, 57, 22}, {9, 57, 22}},
            LongInputs({12, 13, 16, 17, 18, 21, 22, 23})),
       {}},
      {9,
       "BBS Modifications (OMNiUM) Infoform.",
       {{5, 40, "Years Modding :"},
        {6, 24, "Number of mods done (approx.) :"},
        {7, 6, "How much time does it take you to mod something :"},
        {8, 11, "How often can you produce a mod for OMNiUM :"},
        {9, 5, "What BBS Softwares can you mod (OBV/2, PCB, etc) :"},
        {11, 1, "Describe some BBS modifications you have done in the past :"},
        {16, 1, "What kind of modifications can you develop/wish to develop under OMNiUM :"},
        {21, 1, "Additional Comments :"}},
       Join({{5, 57, 4}, {6, 57, 4}, {7, 57, 22}, {8, 57, 22}, {9, 57, 22}},
            LongInputs({12, 13, 14, 17, 18, 19, 22, 23})),
       {}},
      {10,
       "Courier Infoform.",
       {{5, 7, "Are you willing to make calls around the clock :"},
        {6, 4, "Are you willing to receive calls around the clock :"},
        {7, 3, "How many boards can you u/l the pack to each month :"},
        {8, 2, "What is the best time to reach you (give time zone) :"},
        {10, 1, "What are your fields of expertise (codes, cells, etc.)"},
        {16, 1, "Additional Comments :"}},
       Join({{5, 57, 4}, {6, 57, 4}, {7, 57, 4}, {8, 57, 22}},
            LongInputs({11, 12, 13, 14, 17, 18, 19, 20, 21, 22, 23})),
       {}},
      {14,
       "Telecom Infoform.",
       {{5, 29, "Years working in Telecom :"},
        {6, 34, "Can you make cards? :"},
        {7, 28, "Can you make conferences? :"},
        {8, 32, "Can you set up VMB's? :"},
        {9, 6, "How often (if at all) can you make conferences? :"},
        {10, 12,
         "How often (if at all)\xFF"
         "can you make cards? :"},
        {11, 19, "What kind of cards can you set up? :"},
        {13, 1,
         "Describe shortly any other skills you have that OMNi\xFF"
         "Telecom may be after :"},
        {16, 1, "Describe shortly your previous telecom experience (if any) :"},
        {21, 1, "Additional Comments :"}},
       Join({{5, 57, 4},
             {6, 57, 4},
             {7, 57, 4},
             {8, 57, 4},
             {9, 57, 22},
             {10, 57, 22},
             {11, 57, 22}},
            LongInputs({14, 17, 18, 19, 22, 23})),
       {}},
      {15,
       "Musician Artist InfoForm.",
       {{5, 33, "Years tracking music :"},
        {6, 29, "Number of songs composed :"},
        {7, 2, "How long is your largest tune, in minutes (approx.) :"},
        {8, 7, "How long does it take you to complete one song :"},
        {9, 7, "How many songs can you compose for OMNi/sOnare :"},
        {10, 28, "Favorite tracking program :"},
        {12, 1, "Preferred music style :"},
        {15, 1, "Favorite computer musicians :"},
        {18, 1, "What would you consider your strongest/weakest points :"},
        {21, 1, "Additional Comments :"}},
       Join({{5, 57, 4}, {6, 57, 4}, {7, 57, 4}, {8, 57, 22}, {9, 57, 4}, {10, 57, 22}},
            LongInputs({13, 16, 19, 22, 23})),
       {}},
      {11,
       "Essay.",
       {{4, 1, "Below, explain why you feel you should be accepted to OMNi, including how you"},
        {5, 1, "plan to contribute if accepted.  Touch upon previous experience, give some"},
        {6, 1, "references, etc."}},
       EssayLines(),
       {}},
  };
  return pages;
}

void ExpectPicture(unsigned image, int column, int row, std::string_view picture) {
  for (std::size_t i = 0; i < picture.size(); ++i) {
    // Typed positions must be dots in the dots colour; every other character, brackets included,
    // must appear literally in the label colour.
    const bool typed = picture[i] == '#' || picture[i] == '!';
    const Cell cell = At(image, column + i, row);
    EXPECT_EQ(cell.glyph, typed ? '.' : picture[i]) << Where(image, column + i, row);
    EXPECT_EQ(cell.attribute, typed ? kDotsAttribute : kLabelAttribute)
        << Where(image, column + i, row);
  }
}

TEST(FormPages, EveryInputAreaLiesExactlyUnderItsField) {
  for (const FormPageFacts& page : FormPages()) {
    for (const Input& input : page.inputs) {
      // Turns a plain input into a bracketed picture and starts it one column left. For example,
      // {16, 18, 26} puts "[" at 17, dots at 18-43 and "]" at 44.
      std::string picture(input.width + 2, '#');
      picture.front() = '[';
      picture.back() = ']';
      ExpectPicture(page.image, input.column - 1, input.row, picture);
    }
    for (const PictureInput& input : page.pictures) {
      ExpectPicture(page.image, input.column, input.row, input.picture);
    }
  }
}

TEST(FormPages, LabelsInLabelColourAndTheStatusRowBlank) {
  for (const FormPageFacts& page : FormPages()) {
    for (const Label& label : page.labels) {
      ExpectText(page.image, label.column, label.row, label.text, kLabelAttribute);
    }
    // Row 25 must show nothing on every form page.
    EXPECT_TRUE(BlankRun(page.image, 25, 1, 80)) << "image " << page.image;
  }
}

bool IsRule(unsigned image, int row) {
  for (int column = 1; column <= 80; ++column) {
    const Cell cell = At(image, column, row);
    // Every one of the 80 cells must be a '-' or glyph 0xC4, in the label colour.
    if ((cell.glyph != '-' && cell.glyph != 0xC4) || cell.attribute != kLabelAttribute) {
      return false;
    }
  }
  return true;
}

TEST(FormPages, DivisionAndEssayPagesHaveTitleBetweenRulesAndShortAnswersAfterColumn54) {
  for (const FormPageFacts& page : FormPages()) {
    // Skips untitled pages; of those listed, that is only image 3.
    if (page.title.empty()) continue;
    for (int row : {1, 3, 24}) EXPECT_TRUE(IsRule(page.image, row)) << Where(page.image, 1, row);
    EXPECT_EQ(TextAt(page.image, 1, 2, page.title.size()), page.title);
    for (const Label& label : page.labels) {
      // A short answer is one whose input shares the label's row and has its dots at column 57.
      const bool short_answer = std::ranges::any_of(page.inputs, [&](const Input& input) {
        return input.row == label.row && input.column == 57;
      });
      if (!short_answer) continue;
      EXPECT_TRUE(label.text.ends_with(" :")) << label.text;
      // The label must end at column 54, with a space at 55 before the "[" at 56. For example,
      // "Years drawing Ansi :" has 20 characters from column 35, so 35 + 20 - 1 = 54.
      EXPECT_EQ(label.column + static_cast<int>(label.text.size()) - 1, 54) << label.text;
      EXPECT_EQ(At(page.image, 55, label.row).glyph, ' ') << Where(page.image, 55, label.row);
    }
  }
}

TEST(FormPages, GeneralPageNamesItselfInTheArtwork) {
  EXPECT_EQ(TextAt(3, 71, 2, 7), "general");
  EXPECT_EQ(TextAt(3, 70, 3, 8), "infoform");
}

TEST(EssayPage, RowBelowTheInputLinesIsBlank) {
  // Row 23 lies just below the last essay input line on row 22.
  EXPECT_TRUE(BlankRun(11, 23, 1, 80));
}

TEST(ThankYouScreen, TextsAndTheBlankRunTheCompletionMessageFills) {
  const Label kTexts[] = {{3, 22, "Thank you for applying to OMNi (tm)."},
                          {9, 17, "Along with your application file, please include"},
                          {10, 17, "samples of your work, if you're a coder or artist."},
                          {12, 17, "Upload this application to the Ostra, respective"},
                          {13, 17, "Coordinator, or OMNi Member nearest you, requesting"},
                          {14, 17, "that it be forwarded to Quillwort or the appropriate"},
                          {15, 17, "team leader.  (Archived in the .ZIP format.)"}};
  for (const Label& text : kTexts) {
    ExpectText(kThankYouImage, text.column, text.row, text.text, kLabelAttribute);
  }
  // Columns 13-70 give 58 blank cells, with a non-space cell at 12 and at 71 bounding them.
  EXPECT_TRUE(BlankRun(kThankYouImage, 16, 13, 70));
  // The frame stands right beside the run.
  EXPECT_NE(At(kThankYouImage, 12, 16).glyph, ' ');
  EXPECT_NE(At(kThankYouImage, 71, 16).glyph, ' ');
}

TEST(ClosingScreen, ArtworkThenThreeCentredCreditLinesAndBlankRows) {
  int artwork_rows = 0;
  // Counts the rows among 1-15 that hold anything visible; at least five must.
  for (int row = 1; row <= 15; ++row) artwork_rows += BlankRun(kClosingImage, row, 1, 80) ? 0 : 1;
  EXPECT_GE(artwork_rows, 5);
  for (int row : {16, 17, 21, 22, 23, 24, 25}) {
    EXPECT_TRUE(BlankRun(kClosingImage, row, 1, 80)) << row;
  }
  for (int row = 18; row <= 20; ++row) {
    // Only glyphs are read here, so a row counts as empty by spaces alone, whatever its colours.
    const std::string line = TextAt(kClosingImage, 1, row, 80);
    const std::size_t first = line.find_first_not_of(' ');
    // A row of only spaces stops this test, since it has no margins to compare.
    ASSERT_NE(first, std::string::npos) << row;
    const std::size_t after_last = line.find_last_not_of(' ') + 1;
    const int left_margin = static_cast<int>(first);
    const int right_margin = 80 - static_cast<int>(after_last);
    // For example, a 35-character line from column 23 leaves a left margin of 22 and a right
    // margin of 80 - 57 = 23, which passes with a difference of 1.
    EXPECT_LE(std::abs(left_margin - right_margin), 1) << row;
  }
}

}  // namespace
}  // namespace omni
