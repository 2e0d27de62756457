#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/front_end.h"

namespace omni {

// A key script of a test has run out while the program waits for a key.
struct KeyScriptExhausted {};

// The front-end of tests: keys come from a script, each arriving a fixed time after the one
// before it was taken; frames are counted, and kept on request. When the program waits for a key
// and the script is used up, KeyScriptExhausted is thrown.
class HeadlessFrontEnd : public CellFrontEnd {
 public:
  static constexpr int64_t kDefaultKeyGapNs = 50'000'000;  // 50 ms between keys

  void Type(KeyStroke key, int64_t gap_ns = kDefaultKeyGapNs);
  void TypeText(const char* text);  // each character as a key
  void TypeBreak(int64_t gap_ns = kDefaultKeyGapNs);
  bool ScriptDone() const { return script_.empty(); }

  void KeepAllFrames(bool keep) { keep_all_ = keep; }
  const std::vector<ComposedFrame>& frames() const { return frames_; }
  int64_t frames_presented() const { return presented_; }

  bool WantsFrames() const override { return keep_all_; }
  void Present(const ComposedFrame& frame) override;
  void DeliverKeys(Keyboard& keyboard, Clock& clock) override;
  void AwaitKeys(Keyboard& keyboard, Clock& clock) override;

 private:
  struct Entry {
    KeyStroke key;
    bool is_break = false;
    int64_t gap_ns = kDefaultKeyGapNs;
  };
  int64_t HeadArrival(const Clock& clock);

  std::deque<Entry> script_;
  int64_t head_arrival_ = -1;  // when the first entry arrives; fixed once it is the head
  int64_t last_delivery_ = 0;
  bool keep_all_ = false;
  std::vector<ComposedFrame> frames_;
  int64_t presented_ = 0;
};

}  // namespace omni
