#include "platform/terminal/key_decoder.h"

#include <array>
#include <optional>

#include "platform/terminal/key_sequences.h"
#include "platform/terminal/terminal_key.h"

namespace omni {
namespace {

constexpr char kEsc = '\x1b';
constexpr std::string_view kPasteEnd = "\x1b[201~";
// Nothing a terminal sends for a key is this long: bytes piling up beyond it are garbage.
constexpr size_t kLongestPending = 4096;

constexpr TerminalKey kEscKey{char32_t{0x1B}, {}};

// One step of decoding: how many bytes it read (0: what there is so far begins something longer,
// so wait for more) and what they meant.
struct Step {
  enum class Meaning : uint8_t { kNothing, kKey, kPasteStart, kPasteEnd };
  size_t length = 0;
  Meaning meaning = Meaning::kNothing;
  TerminalKey key{};
};

constexpr Step kWait{};
constexpr Step Dropped(size_t length) {
  return {.length = length};
}
constexpr Step KeyStep(size_t length, TerminalKey key) {
  return {length, Step::Meaning::kKey, key};
}

// A step that read a prefix byte before the step `inner` (which read the rest).
Step AfterPrefix(Step inner, bool add_alt) {
  if (inner.length == 0) return kWait;
  ++inner.length;
  if (add_alt && inner.meaning == Step::Meaning::kKey) inner.key.modifiers.alt = true;
  return inner;
}

// One character of UTF-8 text, control characters included. Malformed UTF-8 (a stray or
// overlong form, a surrogate, beyond U+10FFFF, a byte that cannot continue the character) is
// dropped.
Step Utf8Character(std::string_view s, bool settle) {
  const auto lead = static_cast<uint8_t>(s[0]);
  if (lead < 0x80) return KeyStep(1, {char32_t{lead}, {}});
  size_t length;
  char32_t c;
  char32_t smallest;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, smallest = 0x10000;
  } else {
    return Dropped(1);
  }
  for (size_t i = 1; i < length; ++i) {
    if (i == s.size()) return settle ? Dropped(i) : kWait;
    const auto next = static_cast<uint8_t>(s[i]);
    if ((next & 0xC0) != 0x80) return Dropped(i);
    c = c << 6 | (next & 0x3F);
  }
  if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return Dropped(length);
  return KeyStep(length, {c, {}});
}

// The body of a control sequence after its introducer: parameter bytes, intermediate bytes and
// a final byte (ECMA-48). rxvt ends modified editing keys with '$', which elsewhere is an
// intermediate byte: right after the parameters it counts as the final.
struct Body {
  std::string_view parameters;
  char final_byte = 0;  // 0: malformed
  bool intermediates = false;
  size_t end = 0;  // offset just past the body; 0: not complete yet
};

constexpr Body Malformed(size_t end) {
  return {{}, 0, false, end};
}

Body ScanBody(std::string_view s, size_t start, bool settle) {
  size_t i = start;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  const std::string_view parameters = s.substr(start, i - start);
  if (i < s.size() && s[i] == '$') return {parameters, '$', false, i + 1};
  const size_t intermediates_start = i;
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  if (i == s.size()) return settle ? Malformed(i) : Body{};
  if (s[i] >= 0x40 && s[i] <= 0x7E) return {parameters, s[i], i > intermediates_start, i + 1};
  return Malformed(i);  // a byte that cannot be in a control sequence ends it, malformed
}

// Numeric parameters separated by ';' (an empty one is 0; sub-parameters after ':' are
// ignored). Nothing for parameters with a private marker (< = > ?): those are the terminal's
// reports and mouse events, not keys.
struct Parameters {
  std::array<int, 4> values{};
  size_t count = 0;
  int operator[](size_t i) const { return i < count ? values[i] : 0; }
};

std::optional<Parameters> ParseParameters(std::string_view text) {
  constexpr int kLargest = 0x110000;  // past every code point; keeps the arithmetic small
  Parameters parameters;
  if (text.empty()) return parameters;
  size_t i = 0;
  while (true) {
    int value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      value = std::min(value * 10 + (text[i] - '0'), kLargest);
    }
    for (; i < text.size() && text[i] != ';'; ++i) {
      if (text[i] != ':' && (text[i] < '0' || text[i] > '9')) return std::nullopt;
    }
    if (parameters.count < parameters.values.size()) parameters.values[parameters.count++] = value;
    if (i == text.size()) return parameters;
    ++i;  // the ';'
  }
}

std::optional<TerminalKey> WithModifiers(std::optional<TerminalKey> key, int parameter) {
  if (key) AddModifierParameter(key->modifiers, parameter);
  return key;
}

// What a CSI sequence means, from its parameters and final byte.
Step CsiMeaning(const Parameters& p, char final_byte, size_t length) {
  std::optional<TerminalKey> key;
  switch (final_byte) {
    case '~':
      if (p[0] == 200) return {length, Step::Meaning::kPasteStart};
      if (p[0] == 201) return {length, Step::Meaning::kPasteEnd};
      if (p[0] == 27) {  // xterm's modifyOtherKeys: CSI 27 ; m ; code ~
        key = WithModifiers(TerminalKey{char32_t(p[2]), {}}, p[1]);
      } else {  // xterm, VT220, rxvt, Linux console, tmux, screen: CSI n ~, CSI n ; m ~
        key = WithModifiers(key_sequences::Tilde(p[0]), p[1]);
      }
      break;
    case '$':  // rxvt: Shift
      key = WithModifiers(key_sequences::Tilde(p[0]), 2);
      break;
    case '^':  // rxvt: Ctrl
      key = WithModifiers(key_sequences::Tilde(p[0]), 5);
      break;
    case '@':  // rxvt: Ctrl+Shift
      key = WithModifiers(key_sequences::Tilde(p[0]), 6);
      break;
    case 'u':  // fixterms and kitty: CSI code ; m u
      key = WithModifiers(TerminalKey{char32_t(p[0]), {}}, p[1]);
      break;
    default:  // CSI X, and xterm's CSI 1 ; m X
      key = WithModifiers(key_sequences::CsiLetter(final_byte), p.count >= 2 ? p[1] : 0);
      break;
  }
  return key ? KeyStep(length, *key) : Dropped(length);
}

// ESC [ ...
Step Csi(std::string_view s, bool settle) {
  if (s.size() == 2) return settle ? Dropped(2) : kWait;  // Alt+[: no PC key
  if (s[2] == '[') {                                      // ESC [ [ X: the Linux console's F1-F5
    if (s.size() == 3) return settle ? Dropped(3) : kWait;
    const auto key = key_sequences::LinuxConsoleFunctionKey(s[3]);
    if (key) return KeyStep(4, *key);
    return Dropped(s[3] >= 0x40 && s[3] <= 0x7E ? 4 : 3);
  }
  const Body body = ScanBody(s, 2, settle);
  if (body.end == 0) return kWait;
  if (body.final_byte == 0 || body.intermediates) return Dropped(body.end);
  const std::optional<Parameters> parameters = ParseParameters(body.parameters);
  if (!parameters) return Dropped(body.end);
  return CsiMeaning(*parameters, body.final_byte, body.end);
}

// ESC O ...: SS3, and Alt+O when nothing follows.
Step Ss3(std::string_view s, bool settle) {
  if (s.size() == 2) return settle ? KeyStep(2, {U'O', {.alt = true}}) : kWait;
  const Body body = ScanBody(s, 2, settle);
  if (body.end == 0) return kWait;
  if (body.final_byte == 0 || body.intermediates) return Dropped(body.end);
  const std::optional<Parameters> parameters = ParseParameters(body.parameters);
  if (!parameters) return Dropped(body.end);
  // Modifiers come as the last parameter: ESC O 1 ; m X, or ESC O m X in older terminals.
  const int modifier = parameters->count > 0 ? (*parameters)[parameters->count - 1] : 0;
  const auto key = WithModifiers(key_sequences::Ss3Letter(body.final_byte), modifier);
  return key ? KeyStep(body.end, *key) : Dropped(body.end);
}

Step Escape(std::string_view s, bool settle);

// ESC ESC ...: rxvt's Alt with a cursor or function key (ESC ESC [ A); otherwise the first ESC is
// the Esc key, pressed twice.
Step EscapeAfterEscape(std::string_view s, bool settle) {
  if (s.size() == 2) return settle ? KeyStep(1, kEscKey) : kWait;
  if (s[2] != '[' && s[2] != 'O') return KeyStep(1, kEscKey);
  return AfterPrefix(Escape(s.substr(1), settle), true);
}

// ESC ...: a sequence, or Alt with the key that follows. A lone ESC is the Esc key.
Step Escape(std::string_view s, bool settle) {
  if (s.size() == 1) return settle ? KeyStep(1, kEscKey) : kWait;
  switch (s[1]) {
    case '[':
      return Csi(s, settle);
    case 'O':
      return Ss3(s, settle);
    case '\t':  // the Linux console's Shift+Tab
      return KeyStep(2, {PcKey::kTab, {.shift = true}});
    case kEsc:
      return EscapeAfterEscape(s, settle);
    default:
      return AfterPrefix(Utf8Character(s.substr(1), settle), true);
  }
}

Step NextKey(std::string_view s, bool settle) {
  return s[0] == kEsc ? Escape(s, settle) : Utf8Character(s, settle);
}

// Inside a bracketed paste: text up to the end marker.
Step NextPasted(std::string_view s, bool settle) {
  if (s[0] != kEsc) return Utf8Character(s, settle);
  if (s.starts_with(kPasteEnd)) return {kPasteEnd.size(), Step::Meaning::kPasteEnd};
  if (kPasteEnd.starts_with(s)) return kWait;  // a paste may arrive slowly: no settling here
  return Dropped(1);
}

// A pasted character as typed: a line break (CR, LF or CR LF) is Enter, Tab is Tab, other
// control characters are dropped. The key is marked as pasted, so the program can keep pasted
// line breaks from moving the applicant on.
std::optional<InputEvent> PastedKey(char32_t c, bool& line_ended_by_cr) {
  const bool after_cr = line_ended_by_cr;
  line_ended_by_cr = c == '\r';
  std::optional<InputEvent> event;
  if (c == '\n' && after_cr) return std::nullopt;
  if (c == '\r' || c == '\n') {
    event = InputEvent::Key(CharacterKey(ascii::kEnter));
  } else if (c == '\t') {
    event = InputEvent::Key(CharacterKey(ascii::kTab));
  } else if (c >= 0x20 && c != 0x7F) {
    event = ToInputEvent({c, {}});
  }
  if (event) event->key.pasted = true;
  return event;
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, int64_t now_ns, std::vector<InputEvent>& events) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  last_arrival_ = now_ns;
  Decode(false, events);
}

void KeyDecoder::Settle(int64_t now_ns, std::vector<InputEvent>& events) {
  const int64_t deadline = SettleDeadline();
  if (deadline >= 0 && now_ns >= deadline) Decode(true, events);
}

int64_t KeyDecoder::SettleDeadline() const {
  if (pending_.empty() || in_paste_) return -1;
  return last_arrival_ + kEscapeWaitNs;
}

void KeyDecoder::Decode(bool settle, std::vector<InputEvent>& events) {
  size_t done = 0;
  while (done < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(done);
    const Step step = in_paste_ ? NextPasted(rest, settle) : NextKey(rest, settle);
    if (step.length == 0) break;
    done += step.length;
    switch (step.meaning) {
      case Step::Meaning::kPasteStart:
        in_paste_ = true;
        paste_line_ended_by_cr_ = false;
        break;
      case Step::Meaning::kPasteEnd:
        in_paste_ = false;
        break;
      case Step::Meaning::kKey: {
        const std::optional<InputEvent> event =
            in_paste_ ? PastedKey(std::get<char32_t>(step.key.key), paste_line_ended_by_cr_)
                      : ToInputEvent(step.key);
        if (event) events.push_back(*event);
        break;
      }
      case Step::Meaning::kNothing:
        break;
    }
  }
  pending_.erase(0, done);
  if (pending_.size() > kLongestPending) pending_.clear();
}

}  // namespace omni
