// Fuzzes the key decoder with anything a terminal could send. For any bytes:
//  - they decode to the same keys whether they arrive at once or in pieces close together (each
//    within the escape wait of the one before);
//  - what the decoder holds between calls stays within its longest sequence;
// and for bytes made of runs of text and whole escape forms (sequences, strings, mouse reports,
// Alt keys, paste markers), read from the same input as a recipe:
//  - no form types text: each gives at most one key, and a character only where the form stands
//    for one (CSI u, modifyOtherKeys, the SS3 keypad, Alt+Space);
//  - a pause after each form changes nothing.
// A broken property aborts with a message, which libFuzzer reports with the input.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/keys/key_decoder.h"

namespace omni {
namespace {

constexpr int64_t kMs = 1'000'000;
constexpr int64_t kStart = 1'000 * kMs;

void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "key decoder property broken: %s\n", property);
  std::abort();
}

// Feeds `bytes` cut at `cuts` (ascending offsets), the pieces `gap_ns` apart and the decoder
// settled just before each, then lets every wait run out.
std::vector<InputEvent> DecodeInPieces(std::string_view bytes, const std::vector<size_t>& cuts,
                                       int64_t gap_ns, KeyDecoder::EscapeTab escape_tab) {
  KeyDecoder decoder(escape_tab);
  std::vector<InputEvent> events;
  int64_t now = kStart;
  size_t from = 0;
  const auto feed = [&](size_t to) {
    decoder.Settle(now - 1, events);
    Require(decoder.PendingBytes() <= KeyDecoder::kLongestSequence, "pending stays bounded");
    decoder.Feed(bytes.substr(from, to - from), now, events);
    Require(decoder.PendingBytes() <= KeyDecoder::kLongestSequence, "pending stays bounded");
    from = to;
    now += gap_ns;
  };
  for (const size_t cut : cuts) feed(cut);
  feed(bytes.size());
  decoder.Settle(now + KeyDecoder::kPasteQuietNs, events);
  Require(decoder.PendingBytes() == 0, "settling leaves nothing pending");
  return events;
}

void CheckPiecesDecodeAlike(std::string_view bytes, KeyDecoder::EscapeTab escape_tab) {
  constexpr int64_t kClose = 2 * kMs;  // well within the escape wait
  const std::vector<InputEvent> whole = DecodeInPieces(bytes, {}, kClose, escape_tab);
  if (bytes.empty()) return;
  const auto first = static_cast<uint8_t>(bytes.front());
  const auto last = static_cast<uint8_t>(bytes.back());
  const std::vector<size_t> one_cut = {(first * 31u + last) % (bytes.size() + 1)};
  Require(DecodeInPieces(bytes, one_cut, kClose, escape_tab) == whole,
          "bytes cut in two decode as when whole");
  std::vector<size_t> every_few;
  for (size_t at = 1 + first % 7; at < bytes.size(); at += 1 + first % 7) every_few.push_back(at);
  Require(DecodeInPieces(bytes, every_few, kClose, escape_tab) == whole,
          "bytes in small pieces decode as when whole");
}

// The fuzzer's bytes, read one at a time; 0 once used up.
class Recipe {
 public:
  explicit Recipe(std::string_view bytes) : bytes_(bytes) {}
  bool Done() const { return at_ == bytes_.size(); }
  uint8_t Next() { return Done() ? 0 : static_cast<uint8_t>(bytes_[at_++]); }
  char InRange(char low, char high) { return static_cast<char>(low + Next() % (high - low + 1)); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// A run of text or a whole escape form, and what it may decode to.
struct Form {
  enum class Gives : uint8_t { kAnything, kNothing, kOneKey, kOneKeyOrCharacter };
  std::string bytes;
  Gives gives = Gives::kAnything;
};

constexpr char kEsc = '\x1b';

// A control sequence's body after ESC [ or ESC O: parameter bytes (a long run now and then),
// intermediate bytes, a final byte; rxvt's '$' after a bare key number ends it.
std::string SequenceBody(Recipe& recipe) {
  std::string parameters;
  const size_t count = recipe.Next() == 0xFF ? 200 : recipe.Next() % 6;
  for (size_t i = 0; i < count; ++i) parameters += recipe.InRange(0x30, 0x3F);
  std::string intermediates;
  for (size_t i = recipe.Next() % 3; i > 0; --i) intermediates += recipe.InRange(0x20, 0x2F);
  const bool key_number =
      !parameters.empty() && parameters.find_first_not_of("0123456789") == std::string::npos;
  if (key_number && intermediates.starts_with('$')) return parameters + '$';
  return parameters + intermediates + recipe.InRange(0x40, 0x7E);
}

// ESC [ M and three bytes of any value.
Form X10MouseReport(Recipe& recipe) {
  std::string report = "\x1b[M";
  for (int i = 0; i < 3; ++i) report += static_cast<char>(recipe.Next());
  return {report, Form::Gives::kNothing};
}

Form NextForm(Recipe& recipe) {
  using Gives = Form::Gives;
  switch (recipe.Next() % 7) {
    case 0: {  // text: any bytes but ESC
      std::string text;
      for (size_t n = 1 + recipe.Next() % 8; n > 0; --n) {
        const char c = static_cast<char>(recipe.Next());
        text += c == kEsc ? 'e' : c;
      }
      return {text, Gives::kAnything};
    }
    case 1: {  // CSI; CSI u and CSI 27 ; m ; code ~ stand for characters
      std::string body = SequenceBody(recipe);
      if (body == "M") return X10MouseReport(recipe);
      if (body == "[") body += recipe.InRange(0x40, 0x7E);  // the Linux console's ESC [ [ X
      const char final_byte = body.back();
      return {"\x1b[" + body,
              final_byte == 'u' || final_byte == '~' ? Gives::kOneKeyOrCharacter : Gives::kOneKey};
    }
    case 2:  // SS3, the keypad's characters among its keys
      return {"\x1bO" + SequenceBody(recipe), Gives::kOneKeyOrCharacter};
    case 3: {  // a string: OSC, DCS, SOS, PM or APC, ended by BEL or ST
      static constexpr char kIntroducers[] = {']', 'P', 'X', '^', '_'};
      std::string text = {kEsc, kIntroducers[recipe.Next() % 5]};
      for (size_t n = recipe.Next() % 16; n > 0; --n) {
        const char c = static_cast<char>(recipe.Next());
        if (c != kEsc && c != '\x07') text += c;
      }
      return {text + (recipe.Next() % 2 ? "\x07" : "\x1b\\"), Gives::kNothing};
    }
    case 4:
      return X10MouseReport(recipe);
    case 5: {  // Alt with an ASCII key that begins no sequence; Alt+Space is a space
      char c = static_cast<char>(recipe.Next() % 0x80);
      if (c == kEsc || c == '[' || c == 'O' ||
          std::string_view("]PX^_").find(c) != std::string_view::npos) {
        c = 'a';
      }
      return {std::string{kEsc, c}, c == ' ' ? Gives::kOneKeyOrCharacter : Gives::kOneKey};
    }
    default:  // a paste's start or end marker
      return {recipe.Next() % 2 ? "\x1b[200~" : "\x1b[201~", Gives::kNothing};
  }
}

// A terminal's answer to a request: device attributes, a colour report, a cursor report.
bool IsAnswer(const InputEvent& event) {
  return event.kind == InputEvent::Kind::kDeviceAttributes ||
         event.kind == InputEvent::Kind::kColourReport ||
         event.kind == InputEvent::Kind::kCursorReport;
}

bool IsCharacter(const InputEvent& event) {
  // A terminal's answer types nothing; Ctrl-Break and Ctrl+Z come of characters.
  if (IsAnswer(event)) return false;
  return event.kind != InputEvent::Kind::kKey || event.key.character != 0;
}

void CheckFormsTypeNoText(std::string_view fuzz_bytes, KeyDecoder::EscapeTab escape_tab) {
  Recipe recipe(fuzz_bytes);
  std::vector<Form> forms;
  while (!recipe.Done()) {
    Form form = NextForm(recipe);
    if (form.gives == Form::Gives::kAnything && !forms.empty() &&
        forms.back().gives == Form::Gives::kAnything) {
      forms.back().bytes += form.bytes;  // text runs on
    } else {
      forms.push_back(std::move(form));
    }
  }

  // Form by form, each followed by a pause longer than the escape wait.
  constexpr int64_t kPause = KeyDecoder::kEscapeWaitNs + 5 * kMs;
  static_assert(kPause < KeyDecoder::kPasteQuietNs);  // a paste goes on across it
  KeyDecoder decoder(escape_tab);
  std::vector<InputEvent> events;
  std::string all;
  int64_t now = kStart;
  for (const Form& form : forms) {
    const size_t before = events.size();
    decoder.Feed(form.bytes, now, events);
    decoder.Settle(now + kPause, events);
    now += kPause;
    const size_t count = events.size() - before;
    switch (form.gives) {
      case Form::Gives::kAnything:
        break;
      case Form::Gives::kNothing:
        // A string may be a terminal's answer (a colour report); it types nothing either way.
        Require(std::all_of(events.begin() + static_cast<std::ptrdiff_t>(before), events.end(),
                            IsAnswer),
                "strings, mouse reports and paste markers give nothing");
        break;
      case Form::Gives::kOneKey:
        Require(count <= 1, "a sequence gives at most one key");
        Require(count == 0 || !IsCharacter(events.back()), "a key's sequence types no character");
        break;
      case Form::Gives::kOneKeyOrCharacter:
        Require(count <= 1, "a sequence gives at most one key");
        break;
    }
    all += form.bytes;
  }
  decoder.Settle(now + KeyDecoder::kPasteQuietNs, events);
  Require(DecodeInPieces(all, {}, 0, escape_tab) == events,
          "a pause after a whole form changes nothing");
}

}  // namespace
}  // namespace omni

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // ESC Tab's meaning differs by terminal: try both, as the input's length says.
  const auto escape_tab =
      size % 2 ? omni::KeyDecoder::EscapeTab::kShiftTab : omni::KeyDecoder::EscapeTab::kAltTab;
  omni::CheckPiecesDecodeAlike(bytes, escape_tab);
  omni::CheckFormsTypeNoText(bytes, escape_tab);
  return 0;
}
