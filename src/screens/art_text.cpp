/*
 * Converts an 80x25 screen of character and attribute bytes to and from a text form, and back. The
 * text form is optional "# " comment lines, then a [glyphs] section of 25 UTF-8 rows, then
 * [foreground] and [background] sections of 25 rows of 80 hex digits each. WriteArtText emits the
 * sections in that order. ReadArtText walks the same order through LineReader and throws
 * ArtTextError with the line number of the first line that breaks the form.
 */
#include "screens/art_text.h"

#include <cstdio>

#include "base/cp437.h"

namespace omni {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr char32_t kNulGlyph = U'\u2400';  // the stand-in for code 0 in the text form
constexpr std::string_view kGlyphsHeading = "[glyphs]";

// The two colour grids: the heading and where its digit sits in the attribute byte.
struct ColourGrid {
  std::string_view heading;
  int shift;
};
// Foreground goes in the low nibble and background in the high one. For example, foreground 'E'
// and background '1' make attribute 0x1E.
constexpr ColourGrid kColourGrids[] = {{"[foreground]", 0}, {"[background]", 4}};

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// Gives the text a line at a time and counts lines; CR LF line ends are taken as LF.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : rest_(text) {}

  bool AtEnd() const { return rest_.empty(); }
  int line() const { return line_; }

  std::string_view Next() {
    // The missing line would have been the next one, hence line_ + 1.
    if (AtEnd()) throw ArtTextError(line_ + 1, "the text ends early");
    ++line_;
    const std::size_t end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    // Dropping the CR makes CR LF and LF text parse alike.
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
  }

  void ExpectHeading(std::string_view heading) {
    if (Next() != heading) throw ArtTextError(line_, "expected " + std::string(heading));
  }

 private:
  std::string_view rest_;
  int line_ = 0;
};

// Takes one UTF-8 encoded code point off the front of `text`.
char32_t TakeCodePoint(std::string_view& text, int line) {
  const auto lead = static_cast<uint8_t>(text[0]);
  // The lead byte gives the sequence length. A continuation byte (0x80-0xBF) in lead position gets
  // length 0 and is rejected.
  const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || static_cast<int>(text.size()) < length) {
    throw ArtTextError(line, "invalid UTF-8");
  }
  // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four. For example, C3 A9 gives (0x03 << 6) | 0x29 = U+00E9.
  char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[i]);
    if ((next & 0xC0) != 0x80) throw ArtTextError(line, "invalid UTF-8");
    code_point = (code_point << 6) | (next & 0x3F);
  }
  text.remove_prefix(length);
  return code_point;
}

uint8_t GlyphByte(char32_t code_point, int line) {
  // Byte 0 is written as U+2400, so that code point is mapped back to 0 before any lookup.
  if (code_point == kNulGlyph) return 0;
  const auto byte = UnicodeToCp437(code_point);
  // Control code points and DEL are refused even when the lookup finds a byte for them.
  if (code_point < 0x20 || code_point == 0x7F || !byte) {
    char message[64];
    std::snprintf(message, sizeof message, "U+%04X is not a code page 437 glyph",
                  static_cast<unsigned>(code_point));
    throw ArtTextError(line, message);
  }
  return *byte;
}

void ReadGlyphRow(std::string_view text, int line, int row, ScreenCells& cells) {
  int column = 0;
  while (!text.empty()) {
    if (column == kColumns) throw ArtTextError(line, "more than 80 glyphs");
    cells[(row * kColumns + column++) * 2] = GlyphByte(TakeCodePoint(text, line), line);
  }
  // Short rows are padded with spaces, which undoes the trimming of trailing spaces in
  // WriteArtText.
  for (; column < kColumns; ++column) cells[(row * kColumns + column) * 2] = ' ';
}

void ReadColourRow(std::string_view text, int line, int row, int shift, ScreenCells& cells) {
  if (text.size() != kColumns) throw ArtTextError(line, "a colour row needs 80 hex digits");
  for (int column = 0; column < kColumns; ++column) {
    // Lowercase digits are folded to uppercase. Any other letter still fails the lookup.
    const char digit =
        text[column] >= 'a' ? static_cast<char>(text[column] - 'a' + 'A') : text[column];
    const std::size_t value = kHexDigits.find(digit);
    if (value == std::string_view::npos) throw ArtTextError(line, "not a hex digit");
    // Both grids write into the same attribute byte, so each ORs its nibble into cells that
    // ReadArtText zeroed.
    cells[(row * kColumns + column) * 2 + 1] |= static_cast<uint8_t>(value << shift);
  }
}

}  // namespace

std::string WriteArtText(const ScreenCells& cells, std::string_view comment) {
  std::string out;
  // A final newline in the comment adds no empty "# " line.
  while (!comment.empty()) {
    const std::size_t end = comment.find('\n');
    out.append("# ").append(comment.substr(0, end)).append("\n");
    comment = end == std::string_view::npos ? std::string_view() : comment.substr(end + 1);
  }
  out.append(kGlyphsHeading).append("\n");
  for (int row = 0; row < kRows; ++row) {
    std::string line;
    for (int column = 0; column < kColumns; ++column) {
      const uint8_t byte = cells[(row * kColumns + column) * 2];
      AppendUtf8(line, byte == 0 ? kNulGlyph : Cp437ToUnicode(byte));
    }
    // A row of all spaces becomes empty, because npos + 1 wraps to 0.
    line.erase(line.find_last_not_of(' ') + 1);
    out.append(line).append("\n");
  }
  for (const ColourGrid& grid : kColourGrids) {
    out.append(grid.heading).append("\n");
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        out += kHexDigits[(cells[(row * kColumns + column) * 2 + 1] >> grid.shift) & 0xF];
      }
      out += '\n';
    }
  }
  return out;
}

ScreenCells ReadArtText(std::string_view text) {
  ScreenCells cells{};
  LineReader lines(text);
  // Blank and '#' lines before the heading are skipped. Text with nothing else throws "the text
  // ends early".
  std::string_view line = lines.Next();
  while (line.empty() || line.starts_with('#')) line = lines.Next();
  if (line != kGlyphsHeading) throw ArtTextError(lines.line(), "expected [glyphs]");
  for (int row = 0; row < kRows; ++row) {
    const std::string_view glyphs = lines.Next();
    ReadGlyphRow(glyphs, lines.line(), row, cells);
  }
  for (const ColourGrid& grid : kColourGrids) {
    lines.ExpectHeading(grid.heading);
    for (int row = 0; row < kRows; ++row) {
      const std::string_view digits = lines.Next();
      ReadColourRow(digits, lines.line(), row, grid.shift, cells);
    }
  }
  // After the background grid, only empty lines may follow.
  while (!lines.AtEnd()) {
    if (!lines.Next().empty()) throw ArtTextError(lines.line(), "text after the last grid");
  }
  return cells;
}

}  // namespace omni
