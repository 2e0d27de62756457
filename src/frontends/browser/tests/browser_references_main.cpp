// The native program's pictures and files for the browser tests' key scripts, from the same
// emulated PC and renderer the window uses, on a virtual clock. The first group of keys comes
// once the title has ended, each further group once the last one's slides have ended. A group
// is written in the key notation of the native tests, in UTF-8: characters outside ASCII are
// typed as their code page 437 codes (none for a character the code page lacks, as the program
// takes typed text). A group "paste:TEXT" pastes TEXT ("\n" as Enter).
//   omniapp_browser_references pictures DIRECTORY GROUP...
//       after each group N (1, 2, ...), DIRECTORY/N.rgba: the pictures the display may show at
//       rest (one for each phase of the blinking that differs), 720x400 dots of 4 bytes (red,
//       green, blue, 255) each
//   omniapp_browser_references frames FILE GROUP...
//       FILE: the hash of every picture the display showed from the last group's first key on,
//       one a line, with that key arriving at moments spread over a frame period (what the
//       display shows as the program starts its answer depends on where in a frame it begins)
//   omniapp_browser_references files DIRECTORY GROUP...
//       runs the keys in DIRECTORY, where the program saves its files
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "frontends/pictures/vga_font_file.h"
#include "platform/vga_scanline_renderer.h"
#include "platform/vga_timing.h"
#include "testing/pc/key_notation.h"
#include "testing/program/picture_pc.h"

namespace {

using omni::testing::PicturePc;

constexpr int64_t kAfterTitleNs = 8'000'000'000;
constexpr int64_t kBetweenGroupsNs = 2'000'000'000;

// The text with each UTF-8 character outside ASCII replaced by its code page 437 code, or left
// out where the code page lacks it.
std::string ToCp437(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code_point = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + k < utf8.size(); ++k) {
      code_point = code_point << 6 | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    }
    if (const std::optional<uint8_t> code = omni::UnicodeToCp437(code_point)) {
      out += static_cast<char>(*code);
    }
    i += length;
  }
  return out;
}

// Types the groups; the last one's first key comes `last_delay_ns` later than usual.
void TypeGroups(PicturePc& machine, std::span<char*> groups, int64_t last_delay_ns = 0) {
  constexpr std::string_view kPaste = "paste:";
  int64_t gap = kAfterTitleNs;
  for (const std::string_view group : groups) {
    if (group.data() == groups.back()) gap += last_delay_ns;
    if (group.starts_with(kPaste)) {
      for (const char c : ToCp437(group.substr(kPaste.size()))) {
        machine.script().Type(
            omni::PastedKey(c == '\n' ? omni::ascii::kEnter : static_cast<uint8_t>(c)), gap);
        gap = 1'000'000;
      }
    } else {
      omni::testing::TypeKeyNotation(machine.script(), ToCp437(group), gap);
    }
    gap = kBetweenGroupsNs;
  }
}

void AppendRgba(const omni::VgaPicture& picture, std::string& out) {
  for (const uint32_t dot : picture.pixels) {
    out += static_cast<char>(dot >> 16 & 0xFF);
    out += static_cast<char>(dot >> 8 & 0xFF);
    out += static_cast<char>(dot & 0xFF);
    out += static_cast<char>(0xFF);
  }
}

bool WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

int Pictures(const omni::VgaFont& font, const std::filesystem::path& directory,
             std::span<char*> groups) {
  std::filesystem::create_directories(directory);
  for (size_t count = 1; count <= groups.size(); ++count) {
    PicturePc machine(font);
    machine.DrawNoFrames();
    TypeGroups(machine, groups.first(count));
    machine.Run();
    std::vector<omni::VgaPicture> phases;
    for (const int64_t phase : {0, omni::kCursorBlinkFrames, omni::kCharacterBlinkFrames,
                                omni::kCharacterBlinkFrames + omni::kCursorBlinkFrames}) {
      omni::VgaPicture picture = machine.AtRest(phase);
      if (std::find(phases.begin(), phases.end(), picture) == phases.end()) {
        phases.push_back(std::move(picture));
      }
    }
    std::string bytes;
    for (const omni::VgaPicture& picture : phases) AppendRgba(picture, bytes);
    if (!WriteAll(directory / (std::to_string(count) + ".rgba"), bytes)) return 1;
  }
  return 0;
}

int Frames(const omni::VgaFont& font, const std::filesystem::path& file, std::span<char*> groups) {
  constexpr int64_t kDelayStepNs = 1'000'000;
  std::set<uint64_t> hashes;
  for (int64_t delay = 0; delay < omni::vga_timing::kFrameNs; delay += kDelayStepNs) {
    PicturePc machine(font);
    TypeGroups(machine, groups, delay);
    machine.Run();
    hashes.insert(machine.frames_after_script().begin(), machine.frames_after_script().end());
  }
  std::string lines;
  char hex[20];
  for (const uint64_t hash : hashes) {
    std::snprintf(hex, sizeof hex, "%016llx\n", static_cast<unsigned long long>(hash));
    lines += hex;
  }
  return WriteAll(file, lines) ? 0 : 1;
}

int Files(const omni::VgaFont& font, const std::filesystem::path& directory,
          std::span<char*> groups) {
  std::filesystem::create_directories(directory);
  std::filesystem::current_path(directory);
  PicturePc machine(font);
  machine.DrawNoFrames();
  TypeGroups(machine, groups);
  machine.Run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: omniapp_browser_references pictures|frames|files PATH GROUP...\n", stderr);
    return 2;
  }
  const omni::VgaFont font = omni::LoadVgaFont("");
  const std::span<char*> groups(argv + 3, static_cast<size_t>(argc - 3));
  if (std::strcmp(argv[1], "pictures") == 0) return Pictures(font, argv[2], groups);
  if (std::strcmp(argv[1], "frames") == 0) return Frames(font, argv[2], groups);
  if (std::strcmp(argv[1], "files") == 0) return Files(font, argv[2], groups);
  std::fprintf(stderr, "omniapp_browser_references: unknown command '%s'\n", argv[1]);
  return 2;
}
