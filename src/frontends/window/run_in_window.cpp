/*
 * Runs a program on a window front-end inside one SDL video session: a font error fails before SDL
 * starts, a construction error quits SDL and fails with 1, and a ProcessExit thrown by the program
 * becomes the returned exit code.
 */
#include "frontends/window/run_in_window.h"

#include <SDL.h>

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "frontends/pictures/vga_font_file.h"
#include "frontends/window/window_front_end.h"
#include "platform/process_exit.h"

namespace omni {
namespace {

int Fail(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  return 1;
}

}  // namespace

int RunInWindow(const WindowOptions& options, const std::function<void(FrontEnd&)>& program) {
  VgaFont font;
  try {
    font = LoadVgaFont(options.font);
  } catch (const FontError& error) {
    return Fail(error.what());
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    return Fail((std::string("omniapp: cannot open a window: ") + SDL_GetError()).c_str());
  }
  ProcessExit outcome;
  {
    // Held in this block so the front-end is destroyed before SDL_Quit below.
    std::optional<WindowFrontEnd> front_end;
    try {
      front_end.emplace(options, font);
    } catch (const std::runtime_error& error) {
      front_end.reset();
      SDL_Quit();
      return Fail(error.what());
    }
    try {
      program(*front_end);
    } catch (const ProcessExit& exit) {
      outcome = exit;
    }
  }
  SDL_Quit();
  return ReportProcessExit(outcome);
}

}  // namespace omni
