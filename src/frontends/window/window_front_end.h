#pragma once

#include <SDL.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "frontends/keys/key_decoder.h"
#include "frontends/window/window_options.h"
#include "platform/drawn_picture.h"
#include "platform/front_end.h"
#include "platform/vga_font.h"
#include "platform/vga_scanline_renderer.h"

namespace omni {

// The emulated VGA in a window, dot for dot: each frame the display begins is drawn scan line by
// scan line and shown (with vsync where the display has it), and the keys pressed in the window
// go into the PC's keyboard buffer; keys beyond the buffer's room wait here, so a long paste is
// typed whole. Alt+Enter switches full screen, Ctrl+F5 saves the frame on show as a PNG in the
// current directory, Shift+Insert, Ctrl+Shift+V and the middle button paste. Closing the window
// ends the process as a terminal's hang-up does.
class WindowFrontEnd : public FrontEnd {
 public:
  // Opens the window (SDL's video must be initialised); throws std::runtime_error when it cannot.
  WindowFrontEnd(const WindowOptions& options, const VgaFont& font);
  ~WindowFrontEnd() override;
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  void FrameStarted(const VgaTextDisplay& display) override;
  void DeliverKeys(Keyboard& keyboard, Clock& clock) override;
  // Sleeps until a key or other window event, or until the picture can next change: the next
  // frame while the display's state is new, the next blink while it rests.
  void AwaitKeys(Keyboard& keyboard, Clock& clock) override;

 private:
  static constexpr size_t kMostKeysWaiting = 65'536;

  void Show();
  void HandleEvent(const SDL_Event& event, Keyboard& keyboard, Clock& clock);
  void Type(std::string_view text, Clock& clock);
  void Paste(char* text, Clock& clock);
  void SaveFrame();
  int64_t NextChangeAt(const Clock& clock) const;

  const VgaFont& font_;
  bool aspect_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::string title_;

  const VgaTextDisplay* display_ = nullptr;  // the display of the frames shown
  VgaPicture picture_;
  DrawnPicture drawn_;  // when picture_ was drawn, and from what

  KeyDecoder text_decoder_;  // the window's text and pastes, as a terminal's
  std::deque<KeyStroke> keys_waiting_;
  bool swallow_text_ = false;  // the text of a key that was taken as a command
};

}  // namespace omni
