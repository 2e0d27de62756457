// screen_art: turns the art texts of the screen images into the stored set, and converts one
// image between its art text and the raw 4000-byte cell form that ANSI editors open as .BIN.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screens/art_text.h"
#include "screens/screen_set.h"

namespace omni {
namespace {

// Printed for an unknown command or a wrong argument count.
constexpr std::string_view kUsage =
    "usage: screen_art build SET.bin SET.cpp ART...  the sixteen art texts, in index order,\n"
    "                                                 to the stored set and its C++ source\n"
    "       screen_art to-raw ART RAW                one art text to its 4000 cell bytes\n"
    "       screen_art from-raw RAW ART [COMMENT]    4000 cell bytes (or a 4006-byte stored\n"
    "                                                 image) to an art text\n";

// The header every stored image carries: 80 and 25, then 4000 = 0x0FA0 as 16-bit little-endian,
// giving bytes 0xA0 then 0x0F.
constexpr uint8_t kHeader[kScreenImageHeaderBytes] = {80, 0, 25, 0, 4000 & 0xFF, 4000 >> 8};

// Reads in binary mode so every byte arrives unchanged. Failing to open or a bad stream becomes a
// runtime_error naming the path.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot open");
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw std::runtime_error(path + ": read error");
  return bytes;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing before the check lets a failed flush show in the stream state, so a short write is
  // reported.
  out.close();
  if (!out) throw std::runtime_error(path + ": cannot write");
}

// Turns an ArtTextError into a runtime_error prefixed with the path, so main prints both the file
// and the line of the fault.
ScreenCells ReadArtFile(const std::string& path) {
  try {
    return ReadArtText(ReadFile(path));
  } catch (const ArtTextError& error) {
    throw std::runtime_error(path + ": " + error.what());
  }
}

// Writes a C++ file defining the set as a byte array and ScreenSet() returning it. Bytes are
// written in decimal, 24 to a line, and the final byte also ends its line.
std::string CppSource(std::string_view set) {
  std::string out =
      "// The screen image set, made from the art texts by screen_art at build time.\n"
      "#include <array>\n\n#include \"screens/screen_set.h\"\n\nnamespace omni {\nnamespace {\n\n"
      "constexpr std::array<uint8_t, kScreenSetBytes> kScreenSetData = {\n";
  for (std::size_t i = 0; i < set.size(); ++i) {
    out += std::to_string(static_cast<uint8_t>(set[i]));
    out += (i % 24 == 23 || i + 1 == set.size()) ? ",\n" : ",";
  }
  out +=
      "};\n\n}  // namespace\n\n"
      "std::span<const uint8_t, kScreenSetBytes> ScreenSet() { return kScreenSetData; }\n\n"
      "}  // namespace omni\n";
  return out;
}

// The order of art_paths fixes each image's index. Both outputs are written only after all sixteen
// texts have been read, so one bad text leaves neither file written.
void Build(const std::string& set_path, const std::string& source_path,
           std::span<char*> art_paths) {
  // Run lets build through with no art paths at all, so the count is checked here.
  if (art_paths.size() != kScreenImageCount) {
    throw std::runtime_error("build needs exactly 16 art texts");
  }
  std::string set;
  for (const char* path : art_paths) {
    const ScreenCells cells = ReadArtFile(path);
    set.append(std::begin(kHeader), std::end(kHeader));
    set.append(cells.begin(), cells.end());
  }
  WriteFile(set_path, set);
  WriteFile(source_path, CppSource(set));
}

void ToRaw(const std::string& art_path, const std::string& raw_path) {
  const ScreenCells cells = ReadArtFile(art_path);
  WriteFile(raw_path, std::string_view(reinterpret_cast<const char*>(cells.data()), cells.size()));
}

void FromRaw(const std::string& raw_path, const std::string& art_path, std::string_view comment) {
  const std::string file = ReadFile(raw_path);
  std::string_view bytes = file;
  // Only a 4006-byte file whose first six bytes equal kHeader loses its header. A 4006-byte file
  // with any other start falls through and is refused by the size check.
  if (bytes.size() == kStoredScreenImageBytes &&
      bytes.substr(0, kScreenImageHeaderBytes) ==
          std::string_view(reinterpret_cast<const char*>(kHeader), kScreenImageHeaderBytes)) {
    bytes.remove_prefix(kScreenImageHeaderBytes);
  }
  if (bytes.size() != kScreenBytes) {
    throw std::runtime_error(raw_path + ": not 4000 cell bytes of an 80x25 screen");
  }
  ScreenCells cells;
  std::copy(bytes.begin(), bytes.end(), cells.begin());
  WriteFile(art_path, WriteArtText(cells, comment));
}

// arguments[0] is the program name. Returns 2 for a usage fault and 0 for success; thrown errors
// reach main, which returns 1.
int Run(std::span<char*> arguments) {
  const std::string_view command = arguments.size() > 1 ? arguments[1] : "";
  if (command == "build" && arguments.size() >= 4) {
    Build(arguments[2], arguments[3], arguments.subspan(4));
  } else if (command == "to-raw" && arguments.size() == 4) {
    ToRaw(arguments[2], arguments[3]);
  } else if (command == "from-raw" && (arguments.size() == 4 || arguments.size() == 5)) {
    FromRaw(arguments[2], arguments[3], arguments.size() == 5 ? arguments[4] : "");
  } else {
    std::fputs(kUsage.data(), stderr);
    return 2;
  }
  return 0;
}

}  // namespace
}  // namespace omni

int main(int argc, char** argv) {
  try {
    return omni::Run(std::span<char*>(argv, argc));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "screen_art: %s\n", error.what());
    return 1;
  }
}
