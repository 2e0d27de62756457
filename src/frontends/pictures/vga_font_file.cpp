/*
 * Finds the system's 8x16 VGA TrueType font and turns it into a table of 256 glyph bitmaps. The
 * file comes from fontconfig by family, else from fixed paths. Each code page 437 code is rendered
 * through its Unicode character with FreeType as a monochrome bitmap, whose lit dots are copied
 * into 16 rows of 8 bits placed by the font's baseline. Every failure is a FontError naming the
 * file.
 */
#include "frontends/pictures/vga_font_file.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <unistd.h>
#include FT_FREETYPE_H

#include <memory>

#include "base/cp437.h"

namespace omni {
namespace {

constexpr const char* kFontFileName = "Px_IBM_VGA8.ttf";
constexpr const char* kFontFamily = "Px IBM VGA8";
// Where Debian's fonts-pc puts it, for a system whose fontconfig does not know it.
constexpr const char* kKnownPaths[] = {"/usr/share/fonts/pc/Px_IBM_VGA8.ttf",
                                       "/usr/share/fonts/truetype/pc/Px_IBM_VGA8.ttf",
                                       "/usr/local/share/fonts/Px_IBM_VGA8.ttf"};

// Takes the first font of the family whose path ends in the expected file name, so other files of
// that family are passed over; empty when fontconfig cannot load or nothing matches.
std::string FontconfigFile() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return {};
  std::string found;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFontFamily));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* fonts = FcFontList(config, pattern, objects);
  for (int i = 0; fonts != nullptr && i < fonts->nfont && found.empty(); ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
        std::string_view(reinterpret_cast<const char*>(file)).ends_with(kFontFileName)) {
      found = reinterpret_cast<const char*>(file);
    }
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  // Everything created here is destroyed before returning, so each call loads the configuration
  // afresh.
  FcConfigDestroy(config);
  return found;
}

struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// Two upper-case hex digits for a code of 0 to 255: 179 gives "0xB3".
std::string Hex(int code) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {'0', 'x', kDigits[code >> 4], kDigits[code & 15]};
}

}  // namespace

std::string FindVgaFontFile() {
  if (std::string file = FontconfigFile(); !file.empty()) return file;
  for (const char* path : kKnownPaths) {
    // Only readability is checked here; whether the file is a usable font shows when it is
    // rasterized.
    if (access(path, R_OK) == 0) return path;
  }
  return {};
}

VgaFont RasterizeVgaFont(const std::string& path) {
  FT_Library raw_library = nullptr;
  if (FT_Init_FreeType(&raw_library) != 0) throw FontError("omniapp: FreeType cannot start");
  // The unique_ptrs free the library and face on every throw below; the face, declared later, is
  // freed first.
  const std::unique_ptr<FT_LibraryRec_, LibraryCloser> library(raw_library);
  FT_Face raw_face = nullptr;
  if (FT_New_Face(raw_library, path.c_str(), 0, &raw_face) != 0) {
    throw FontError("omniapp: cannot read the font " + path);
  }
  const std::unique_ptr<FT_FaceRec_, FaceCloser> face(raw_face);
  // A width of 0 makes FreeType take the width from the 16-pixel height.
  if (FT_Set_Pixel_Sizes(raw_face, 0, kGlyphHeight) != 0) {
    throw FontError("omniapp: the font " + path + " has no 16-pixel size");
  }
  // Glyph rows count down from the cell's top; the baseline lies the ascender below it.
  const int baseline = static_cast<int>((raw_face->size->metrics.ascender + 32) >> 6);

  // Zeroed, so skipped codes stay blank and dots are only ever ORed in.
  VgaFont font{};
  for (int code = 0; code < 256; ++code) {
    const char32_t character = Cp437ToUnicode(static_cast<uint8_t>(code));
    const FT_UInt index = FT_Get_Char_Index(raw_face, character);
    if (index == 0) {
      if (character == 0) continue;  // code 0 shows nothing
      throw FontError("omniapp: the font " + path + " has no glyph for code page 437 code " +
                      Hex(code));
    }
    if (FT_Load_Glyph(raw_face, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) !=
        0) {
      throw FontError("omniapp: the font " + path + " cannot draw code " + Hex(code));
    }
    const FT_GlyphSlot slot = raw_face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    for (unsigned y = 0; y < bitmap.rows; ++y) {
      // pitch is a row's byte stride; each byte holds 8 dots, the leftmost in the high bit.
      const uint8_t* bits = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
      for (unsigned x = 0; x < bitmap.width; ++x) {
        if (!(bits[x / 8] & (0x80 >> (x % 8)))) continue;
        // bitmap_top is the glyph's top above the baseline: with baseline 12 and top 10, bitmap
        // row 0 is cell row 2.
        const int row = baseline - slot->bitmap_top + static_cast<int>(y);
        const int column = slot->bitmap_left + static_cast<int>(x);
        if (row < 0 || row >= kGlyphHeight || column < 0 || column >= kGlyphWidth) {
          throw FontError("omniapp: the font " + path + " is not an 8x16 pixel font (code " +
                          Hex(code) + " reaches outside the cell)");
        }
        font[code][row] |= static_cast<uint8_t>(0x80 >> column);
      }
    }
  }
  return font;
}

VgaFont LoadVgaFont(const std::string& chosen) {
  // A chosen file skips the search, even when the system font is installed.
  if (!chosen.empty()) return RasterizeVgaFont(chosen);
  const std::string found = FindVgaFontFile();
  if (found.empty()) {
    throw FontError(std::string("omniapp: the IBM VGA font (") + kFontFileName +
                    ") is not installed; install the package fonts-pc (apt-get install fonts-pc) "
                    "or choose a font with --font FILE");
  }
  return RasterizeVgaFont(found);
}

}  // namespace omni
