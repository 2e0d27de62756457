#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "screens/screen_images.h"

namespace omni {

using ScreenCells = std::array<uint8_t, kScreenBytes>;

// A fault found while reading an art text, with the 1-based line it is on.
class ArtTextError : public std::runtime_error {
 public:
  ArtTextError(int line, const std::string& message)
      : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// The reviewable text form of one screen image, made to be edited in a text editor and read in a
// diff. Comment lines starting with "#" come first, then three grids of 25 rows, each under its
// heading line:
//   [glyphs]      the characters as their code page 437 glyphs in UTF-8, 80 a row; code 0, which
//                 a text file cannot hold, is written "␀". A row shorter than 80 is filled with
//                 blanks, so an editor that drops trailing blanks does no harm.
//   [foreground]  one hex digit a cell: the attribute's low four bits (the character colour)
//   [background]  one hex digit a cell: the attribute's high four bits (background colour, and
//                 8-F for blinking)
std::string WriteArtText(const ScreenCells& cells, std::string_view comment);

// Reads the text form back; throws ArtTextError for anything that is not exactly that form.
ScreenCells ReadArtText(std::string_view text);

}  // namespace omni
