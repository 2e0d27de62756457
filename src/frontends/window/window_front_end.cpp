#include "frontends/window/window_front_end.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <stdexcept>

#include "frontends/pictures/png_file.h"
#include "frontends/window/wait_time.h"
#include "frontends/window/window_keys.h"
#include "platform/pc.h"
#include "platform/process_exit.h"
#include "platform/vga_timing.h"

namespace omni {
namespace {

constexpr const char* kTitle = "OMNi membership application";
// As if ended by SIGHUP, as a terminal's hang-up ends the program.
constexpr int kClosedExitCode = 128 + SIGHUP;
// A VGA monitor showed the 400 lines of text mode over the height of a 4:3 picture.
constexpr int kAspectHeight = VgaPicture::kWidth * 3 / 4;

std::runtime_error SdlError(const std::string& what) {
  return std::runtime_error("omniapp: " + what + ": " + SDL_GetError());
}

int PictureHeight(bool aspect) {
  return aspect ? kAspectHeight : VgaPicture::kHeight;
}

int FittingScale(const WindowOptions& options) {
  if (options.scale > 0) return options.scale;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::max(
      1, std::min(usable.w / VgaPicture::kWidth, usable.h / PictureHeight(options.aspect)));
}

// A name for a saved frame that no file has yet: omniapp-YYYYMMDD-HHMMSS.png, then -2, -3...
std::string SavedFrameName(int attempt) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string name = "omniapp-";
  name += stamp;
  if (attempt > 1) {
    name += '-';
    name += std::to_string(attempt);
  }
  name += ".png";
  return name;
}

// Waits up to `milliseconds` for the window's events. On X11 this polls the X connection itself:
// SDL's own wait wakes itself by sending an event to the window from a second connection, and
// one sent as the window closes can reach the server after the window is gone, a BadWindow error
// that ends the process with exit code 1 when SDL closes that connection.
void WaitForEvents(SDL_Window* window, int milliseconds) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    SDL_WaitEventTimeout(nullptr, milliseconds);
    return;
  }
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  Display* display = info.info.x11.display;
  if (XPending(display) > 0) return;  // read from the connection already, not yet taken
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  poll(&connection, 1, milliseconds);
}

}  // namespace

WindowFrontEnd::WindowFrontEnd(const WindowOptions& options, const VgaFont& font)
    : font_(font), aspect_(options.aspect), title_(kTitle) {
  if (!options.vsync) {
    // The graphics card's drivers take several times the memory of the whole program; a 720x400
    // picture is drawn in memory easily. (SDL's environment variables can still choose.)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
  const int scale = FittingScale(options);
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             VgaPicture::kWidth * scale, PictureHeight(aspect_) * scale,
                             options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (window_ == nullptr) throw SdlError("cannot open a window");
  renderer_ = SDL_CreateRenderer(window_, -1, options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (renderer_ == nullptr && options.vsync) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) throw SdlError("cannot draw in the window");
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               VgaPicture::kWidth, VgaPicture::kHeight);
  if (texture_ == nullptr) throw SdlError("cannot draw in the window");
  // Whole multiples of the VGA's dots stay sharp; the 4:3 stretch is smoothed.
  SDL_SetTextureScaleMode(texture_, aspect_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_StartTextInput();
  Show();
}

WindowFrontEnd::~WindowFrontEnd() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void WindowFrontEnd::FrameStarted(const VgaTextDisplay& display) {
  display_ = &display;
  if (drawn_.Update(display, font_, picture_)) Show();
}

void WindowFrontEnd::Show() {
  SDL_UpdateTexture(texture_, nullptr, picture_.pixels.data(),
                    VgaPicture::kWidth * static_cast<int>(sizeof(uint32_t)));
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  // The largest whole multiple that fits, centred (full screen has black borders).
  const int picture_height = PictureHeight(aspect_);
  const int scale = std::max(1, std::min(width / VgaPicture::kWidth, height / picture_height));
  const SDL_Rect target{(width - VgaPicture::kWidth * scale) / 2,
                        (height - picture_height * scale) / 2, VgaPicture::kWidth * scale,
                        picture_height * scale};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void WindowFrontEnd::DeliverKeys(Keyboard& keyboard, Clock& clock) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event, keyboard, clock);
  while (!keys_waiting_.empty() && keyboard.Push(keys_waiting_.front())) keys_waiting_.pop_front();
}

void WindowFrontEnd::HandleEvent(const SDL_Event& event, Keyboard& keyboard, Clock& clock) {
  switch (event.type) {
    case SDL_QUIT:
      ExitProcess(kClosedExitCode);
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Show();
      }
      break;
    case SDL_TEXTINPUT:
      if (!swallow_text_) Type(event.text.text, clock);
      swallow_text_ = false;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_MIDDLE) Paste(SDL_GetPrimarySelectionText(), clock);
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      const bool shift = key.mod & KMOD_SHIFT, ctrl = key.mod & KMOD_CTRL;
      const bool alt = key.mod & KMOD_ALT;
      swallow_text_ = false;
      if (key.scancode == SDL_SCANCODE_RETURN && alt) {
        const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      } else if (key.scancode == SDL_SCANCODE_F5 && ctrl) {
        SaveFrame();
      } else if ((key.scancode == SDL_SCANCODE_INSERT && shift && !ctrl && !alt) ||
                 (key.scancode == SDL_SCANCODE_V && ctrl && shift)) {
        Paste(SDL_GetClipboardText(), clock);
        swallow_text_ = true;
      } else if (const std::optional<InputEvent> pc_event =
                     WindowKeyEvent(key.scancode, key.sym, key.mod)) {
        // A letter taken with Ctrl or Alt may come as text as well: that text is not typed.
        swallow_text_ = true;
        if (pc_event->kind == InputEvent::Kind::kBreak) {
          keyboard.PressBreak();
        } else if (keys_waiting_.size() < kMostKeysWaiting) {
          keys_waiting_.push_back(pc_event->key);
        }
      }
      break;
    }
    default:
      break;
  }
}

void WindowFrontEnd::Type(std::string_view text, Clock& clock) {
  std::vector<InputEvent> events;
  text_decoder_.Feed(text, clock.RealNow(), events);
  for (const InputEvent& event : events) {
    if (event.kind == InputEvent::Kind::kKey && keys_waiting_.size() < kMostKeysWaiting) {
      keys_waiting_.push_back(event.key);
    }
  }
}

void WindowFrontEnd::Paste(char* text, Clock& clock) {
  if (text == nullptr) return;
  // The text goes through the decoder as a terminal's bracketed paste: line breaks as Enter,
  // control characters dropped, every key marked as pasted. ESC is a control character too, and
  // could end the paste early.
  std::string pasted(text);
  SDL_free(text);
  std::erase(pasted, '\x1b');
  Type("\x1b[200~" + pasted + "\x1b[201~", clock);
}

void WindowFrontEnd::SaveFrame() {
  std::string name, error;
  for (int attempt = 1; attempt < 100; ++attempt) {
    name = SavedFrameName(attempt);
    error = SavePng(name, picture_, true);
    if (error.empty() || errno != EEXIST) break;
  }
  title_ = std::string(kTitle) + (error.empty() ? " - saved " + name : " - not saved: " + error);
  SDL_SetWindowTitle(window_, title_.c_str());
}

int64_t WindowFrontEnd::NextChangeAt(const Clock& clock) const {
  using namespace vga_timing;
  if (display_ == nullptr) return clock.NextEventAt();
  // While the beam has not yet latched what the program last wrote, or the picture on show was
  // drawn from something else, the next frame may differ; at rest, only a blink can.
  const int64_t frame = drawn_.NextChangeFrame(*display_, drawn_.AtRest(*display_));
  if (frame == INT64_MAX) return INT64_MAX;
  // A change already due (its frame was skipped in a burst) shows at the display's next event.
  return std::max(NsAtDot(frame * kDotsPerFrame), clock.NextEventAt());
}

void WindowFrontEnd::AwaitKeys(Keyboard& keyboard, Clock& clock) {
  // The program waits for a key, so emulated time need not lag real time.
  clock.AdvanceTo(clock.RealNow());
  DeliverKeys(keyboard, clock);
  if (!keyboard.HasKey() && !keyboard.BreakPending()) {
    WaitForEvents(window_, WaitMilliseconds(NextChangeAt(clock), clock.RealNow()));
  }
  clock.AdvanceTo(clock.RealNow());
  DeliverKeys(keyboard, clock);
}

}  // namespace omni
