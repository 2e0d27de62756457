/*
 * Tests depth detection from COLORTERM and TERM, and the SGR text each depth produces for chosen
 * colours. It also tests that ColourConverter's cache returns exactly what direct conversion
 * gives.
 */
#include "frontends/terminal/terminal_colour.h"

#include <gtest/gtest.h>

namespace omni {
namespace {

TEST(TerminalColour, DepthFromTheEnvironment) {
  struct Case {
    const char* colorterm;
    const char* term;
    ColourDepth depth;
  };
  // The cases cover null and empty variables, COLORTERM overriding TERM, a -direct suffix and
  // 256color anywhere in TERM. An unrecognised COLORTERM value falls back to TERM.
  const Case cases[] = {
      {"truecolor", "xterm-256color", ColourDepth::kTrueColour},
      {"24bit", "xterm", ColourDepth::kTrueColour},
      {nullptr, "xterm-direct", ColourDepth::kTrueColour},
      {nullptr, "xterm-256color", ColourDepth::k256},
      {"", "tmux-256color", ColourDepth::k256},
      {nullptr, "screen.xterm-256color", ColourDepth::k256},
      {nullptr, "xterm", ColourDepth::k16},
      {nullptr, "linux", ColourDepth::k16},
      {nullptr, nullptr, ColourDepth::k16},
      {"yes", "vt220", ColourDepth::k16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetectColourDepth(c.colorterm, c.term), c.depth)
        << (c.colorterm ? c.colorterm : "-") << " " << (c.term ? c.term : "-");
  }
}

std::string Sgr(Rgb colour, ColourDepth depth, bool background) {
  std::string out;
  AppendSgrColour(out, ToTerminalColour(colour, depth), background);
  return out;
}

TEST(TerminalColour, TrueColourKeepsTheDacColour) {
  EXPECT_EQ(Sgr({170, 85, 0}, ColourDepth::kTrueColour, false), "38;2;170;85;0");
  EXPECT_EQ(Sgr({1, 2, 3}, ColourDepth::kTrueColour, true), "48;2;1;2;3");
}

TEST(TerminalColour, The256ColoursTakeTheNearestOfCubeAndGreys) {
  EXPECT_EQ(Sgr({0, 0, 0}, ColourDepth::k256, false), "38;5;16");
  EXPECT_EQ(Sgr({255, 255, 255}, ColourDepth::k256, false), "38;5;231");
  EXPECT_EQ(Sgr({0, 0, 170}, ColourDepth::k256, true), "48;5;19");        // cube 0,0,175
  // The average of 85 rounds to grey level 88 (index 240), nearer than cube level 95 on every
  // component: 27 against 300.
  EXPECT_EQ(Sgr({85, 85, 85}, ColourDepth::k256, false), "38;5;240");     // grey 88
  EXPECT_EQ(Sgr({170, 170, 170}, ColourDepth::k256, false), "38;5;248");  // grey 168
}

TEST(TerminalColour, The16ColoursMapThePcColoursToTheirAnsiNames) {
  // The PC's 16 text colours in its order (blue first) and the ANSI SGR foreground of each.
  const Rgb pc_colours[16] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                              {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                              {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                              {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
  // The PC's blue (its index 1) is ANSI colour 4, hence 34, and its brown is ANSI yellow, hence
  // 33.
  const char* sgr[16] = {"30", "34", "32", "36", "31", "35", "33", "37",
                         "90", "94", "92", "96", "91", "95", "93", "97"};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Sgr(pc_colours[i], ColourDepth::k16, false), sgr[i]) << i;
  EXPECT_EQ(Sgr({0, 0, 170}, ColourDepth::k16, true), "44");
  EXPECT_EQ(Sgr({255, 255, 255}, ColourDepth::k16, true), "107");
  // 200 is nearest 170, and 10 and 20 are nearest 0, so the colour lands on ANSI red and gives 31.
  EXPECT_EQ(Sgr({200, 10, 20}, ColourDepth::k16, false), "31");  // a faded red stays red
}

TEST(TerminalColour, ConverterGivesWhatDirectConversionGives) {
  // Far more colours than the converter remembers, in two rounds, so remembered answers are
  // both reused and replaced by colours that share their place.
  for (const ColourDepth depth : {ColourDepth::kTrueColour, ColourDepth::k256, ColourDepth::k16}) {
    ColourConverter convert(depth);
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < 4096; ++i) {
        // The uint8_t casts wrap the red and green products, so red repeats every 64 values of i
        // and green every 1024. Blue steps by 17 from 0 to 255.
        const Rgb colour{static_cast<uint8_t>(i * 4), static_cast<uint8_t>((i >> 4) * 4),
                         static_cast<uint8_t>((i >> 8) * 17)};
        // ASSERT ends the whole test at the first mismatch and prints the index of the colour that
        // failed.
        ASSERT_EQ(convert(colour), ToTerminalColour(colour, depth)) << i;
      }
    }
  }
}

}  // namespace
}  // namespace omni
