// Writes the C++ source of the page's embedded font: the 256 glyphs of the VGA font the native
// program shows, rasterized here at build time. Usage: omniapp_font_source OUTPUT.cpp [FONT]
#include <cstdio>
#include <fstream>
#include <string>

#include "frontends/pictures/vga_font_file.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fputs("usage: omniapp_font_source OUTPUT.cpp [FONT]\n", stderr);
    return 2;
  }
  omni::VgaFont font;
  try {
    font = omni::LoadVgaFont(argc == 3 ? argv[2] : "");
  } catch (const omni::FontError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << "// Written by omniapp_font_source from the IBM VGA 8x16 font of the fonts-pc package:\n"
         "// the Ultimate Oldschool PC Font Pack by VileR (int10h.org), CC BY-SA 4.0.\n"
         "#include \"frontends/browser/embedded_font.h\"\n\n"
         "namespace omni {\n\n"
         "const VgaFont& EmbeddedVgaFont() {\n"
         "  static constexpr VgaFont kFont = {{\n";
  char row[8];
  for (const omni::GlyphRows& glyph : font) {
    out << "      {{";
    for (size_t i = 0; i < glyph.size(); ++i) {
      std::snprintf(row, sizeof row, "%s0x%02X", i == 0 ? "" : ", ", glyph[i]);
      out << row;
    }
    out << "}},\n";
  }
  out << "  }};\n  return kFont;\n}\n\n}  // namespace omni\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "omniapp_font_source: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
