// Writes the pictures of the README: omniapp's main screens as the window shows them, each the
// end of a key script run on a virtual clock. Usage: omniapp_readme_pictures DIRECTORY
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "frontends/pictures/png_file.h"
#include "frontends/pictures/vga_font_file.h"
#include "testing/pc/key_notation.h"
#include "testing/program/picture_pc.h"

namespace {

using omni::testing::PicturePc;

// The first key after the title, when the menu waits.
constexpr int64_t kAfterTitleNs = 8'000'000'000;

// Between groups of keys, time for the slides to end: keys that come while the keyboard buffer
// is full are lost, as on the PC.
constexpr int64_t kBetweenGroupsNs = 2'000'000'000;

struct Shot {
  const char* file;
  std::vector<const char*> keys;  // groups typed after the title; none: a frame of the title
  int64_t title_frame;            // the frame of the title shown, when there are no keys
};

const Shot kShots[] = {
    {"title.png", {}, 200},
    {"menu-checklist.png", {"{Right}{Enter}{Down}{Space}{Down}{Down}{Space}"}, 0},
    {"form-page.png",
     {"{Enter}{Space}{Enter}", "Pixel Pusher{Enter}PP{Enter}Ada Lovelace{Enter}555{Enter}0199"},
     0},
    {"essay.png",
     {"{Enter}{Space}{Enter}", "{PgDn}", "{PgDn}",
      "I have drawn ANSI art since the first BBS I called: colour, shade and the ninth column "
      "are my tools."},
     0},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: omniapp_readme_pictures DIRECTORY\n", stderr);
    return 2;
  }
  const std::filesystem::path directory = argv[1];
  std::filesystem::create_directories(directory);
  const omni::VgaFont font = omni::LoadVgaFont("");
  for (const Shot& shot : kShots) {
    PicturePc machine(font);
    machine.DrawNoFrames();
    int64_t gap = kAfterTitleNs;
    for (const char* group : shot.keys) {
      omni::testing::TypeKeyNotation(machine.script(), group, gap);
      gap = kBetweenGroupsNs;
    }
    if (shot.keys.empty()) machine.Capture(shot.title_frame);
    machine.Run();
    const std::string error = omni::SavePng(
        directory / shot.file, shot.keys.empty() ? machine.captured() : machine.AtRest(), false);
    if (!error.empty()) {
      std::fprintf(stderr, "omniapp_readme_pictures: %s\n", error.c_str());
      return 1;
    }
    std::printf("%s\n", (directory / shot.file).c_str());
  }
  return 0;
}
