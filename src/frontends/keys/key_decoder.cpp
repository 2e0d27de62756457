#include "frontends/keys/key_decoder.h"

#include <algorithm>
#include <array>
#include <optional>

#include "frontends/keys/key_sequences.h"
#include "frontends/keys/terminal_key.h"

namespace omni {
namespace {

using Skip = KeyDecoder::Skip;

constexpr char kEsc = '\x1b';
constexpr char kBel = '\x07';
constexpr char32_t kCtrlC = 0x03;

constexpr TerminalKey kEscKey{char32_t{0x1B}, {}};
constexpr TerminalKey kAltEscKey{char32_t{0x1B}, {.alt = true}};

// How the bytes are read: whether what is incomplete must be settled now, as no more is coming,
// and what ESC Tab means.
struct Reading {
  bool settle;
  KeyDecoder::EscapeTab escape_tab;
};

// One step of decoding: how many bytes it read (0: what there is so far begins something longer,
// so wait for more), what they meant, and what the bytes after them are dropped as.
struct Step {
  enum class Meaning : uint8_t { kNothing, kKey, kPasteStart, kPasteEnd, kDeviceAttributes };
  size_t length = 0;
  Meaning meaning = Meaning::kNothing;
  TerminalKey key{};
  Skip then = Skip::kNone;
  uint8_t then_bytes = 0;  // for Skip::kBytes
};

constexpr Step kWait{};
constexpr Step Dropped(size_t length, Skip then = Skip::kNone, uint8_t then_bytes = 0) {
  return {length, Step::Meaning::kNothing, {}, then, then_bytes};
}
constexpr Step KeyStep(size_t length, TerminalKey key, Skip then = Skip::kNone) {
  return {length, Step::Meaning::kKey, key, then};
}

// A step that read an ESC for Alt before the step `inner` (which read the rest).
Step AfterAltPrefix(Step inner) {
  if (inner.length == 0) return kWait;
  ++inner.length;
  if (inner.meaning == Step::Meaning::kKey) inner.key.modifiers.alt = true;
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
// intermediate byte: right after a bare key number it counts as the final.
struct Body {
  std::string_view parameters;
  char final_byte = 0;  // 0: malformed
  bool intermediates = false;
  size_t end = 0;  // offset just past the body; 0: not complete yet
};

constexpr Body Malformed(size_t end) {
  return {{}, 0, false, end};
}

bool IsKeyNumber(std::string_view parameters) {
  return !parameters.empty() && std::all_of(parameters.begin(), parameters.end(),
                                            [](char c) { return c >= '0' && c <= '9'; });
}

Body ScanBody(std::string_view s, size_t start) {
  size_t i = start;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  const std::string_view parameters = s.substr(start, i - start);
  if (i < s.size() && s[i] == '$' && IsKeyNumber(parameters)) {
    return {parameters, '$', false, i + 1};
  }
  // Intermediate bytes; parameter bytes after them are out of place, and the sequence is
  // malformed up to its final byte.
  const size_t intermediates_start = i;
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x3F) ++i;
  if (i == s.size()) return {};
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

// A sequence's introducer alone, settled: Alt with the introducer's character, and what comes
// soon after is the rest of the sequence, dropped as `then`.
Step AltIntroducer(std::string_view s, Skip then) {
  return KeyStep(2, {char32_t(s[1]), {.alt = true}}, then);
}

// ESC [ ...
Step Csi(std::string_view s, const Reading& r) {
  if (s.size() == 2) return r.settle ? AltIntroducer(s, Skip::kSequence) : kWait;
  if (s[2] == '[') {  // ESC [ [ X: the Linux console's F1-F5
    if (s.size() == 3) return r.settle ? Dropped(3, Skip::kSequence) : kWait;
    const auto key = key_sequences::LinuxConsoleFunctionKey(s[3]);
    if (key) return KeyStep(4, *key);
    return Dropped(s[3] >= 0x40 && s[3] <= 0x7E ? 4 : 3);
  }
  if (s[2] == 'M') {  // an X10 mouse report: ESC [ M and three bytes of button and position
    constexpr size_t kLength = 6;
    if (s.size() >= kLength) return Dropped(kLength);
    return r.settle ? Dropped(s.size(), Skip::kBytes, static_cast<uint8_t>(kLength - s.size()))
                    : kWait;
  }
  const Body body = ScanBody(s, 2);
  if (body.end == 0) return r.settle ? Dropped(s.size(), Skip::kSequence) : kWait;
  if (body.final_byte == 0 || body.intermediates) return Dropped(body.end);
  // The answer to a request for the primary device attributes (DA1), CSI ? ... c.
  if (body.final_byte == 'c' && body.parameters.starts_with('?')) {
    return {body.end, Step::Meaning::kDeviceAttributes};
  }
  const std::optional<Parameters> parameters = ParseParameters(body.parameters);
  if (!parameters) return Dropped(body.end);
  return CsiMeaning(*parameters, body.final_byte, body.end);
}

// ESC O ...: SS3, and Alt+O when nothing follows.
Step Ss3(std::string_view s, const Reading& r) {
  if (s.size() == 2) return r.settle ? AltIntroducer(s, Skip::kSequence) : kWait;
  // No sequence goes on with an ESC: Alt+O was typed, and a terminal's answer may follow at once.
  if (s[2] == kEsc) return KeyStep(2, {U'O', {.alt = true}});
  const Body body = ScanBody(s, 2);
  if (body.end == 0) return r.settle ? Dropped(s.size(), Skip::kSequence) : kWait;
  if (body.final_byte == 0 || body.intermediates) return Dropped(body.end);
  const std::optional<Parameters> parameters = ParseParameters(body.parameters);
  if (!parameters) return Dropped(body.end);
  // Modifiers come as the last parameter: ESC O 1 ; m X, or ESC O m X in older terminals.
  const int modifier = parameters->count > 0 ? (*parameters)[parameters->count - 1] : 0;
  const auto key = WithModifiers(key_sequences::Ss3Letter(body.final_byte), modifier);
  return key ? KeyStep(body.end, *key) : Dropped(body.end);
}

// The second byte of the strings a terminal sends, ended by ST (ESC and a backslash) or BEL: OSC
// (colour and clipboard replies), DCS (setting and capability replies), SOS, PM and APC.
bool IsStringIntroducer(char c) {
  return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_';
}

Step Escape(std::string_view s, const Reading& r);

// ESC ESC ...: rxvt's Alt with a cursor or function key (ESC ESC [ A); otherwise Alt+Esc, as xterm
// sends it. Two presses of Esc come apart, each settled alone.
Step EscapeAfterEscape(std::string_view s, const Reading& r) {
  if (s.size() == 2) return r.settle ? KeyStep(2, kAltEscKey, Skip::kAfterEscape) : kWait;
  if (s[2] != '[' && s[2] != 'O') return KeyStep(2, kAltEscKey);
  const Step inner = Escape(s.substr(1), r);
  // A terminal's answer right behind the Esc key: the Esc stands alone.
  if (inner.meaning == Step::Meaning::kDeviceAttributes) return KeyStep(1, kEscKey);
  return AfterAltPrefix(inner);
}

// ESC ...: a sequence, a string, or Alt with the key that follows. A lone ESC is the Esc key.
Step Escape(std::string_view s, const Reading& r) {
  if (s.size() == 1) return r.settle ? KeyStep(1, kEscKey, Skip::kAfterEscape) : kWait;
  if (s[1] == '[') return Csi(s, r);
  if (s[1] == 'O') return Ss3(s, r);
  if (s[1] == kEsc) return EscapeAfterEscape(s, r);
  if (IsStringIntroducer(s[1])) {
    // A string does not begin with an ESC other than its ST: the introducer was typed with Alt,
    // and the ESC begins what follows (a terminal's answer may come right behind a key).
    if (s.size() > 2 && s[2] == kEsc) {
      if (s.size() == 3 && !r.settle) return kWait;
      if (s.size() == 3 || s[3] != '\\') return KeyStep(2, {char32_t(s[1]), {.alt = true}});
    }
    if (s.size() > 2) return Dropped(2, Skip::kString);
    return r.settle ? AltIntroducer(s, Skip::kString) : kWait;
  }
  if (s[1] == '\t' && r.escape_tab == KeyDecoder::EscapeTab::kShiftTab) {
    return KeyStep(2, {PcKey::kTab, {.shift = true}});
  }
  return AfterAltPrefix(Utf8Character(s.substr(1), r.settle));
}

Step NextKey(std::string_view s, const Reading& r) {
  return s[0] == kEsc ? Escape(s, r) : Utf8Character(s, r.settle);
}

// A pasted character as typed: a line break (CR, LF or CR LF) is Enter, Tab is Tab, Ctrl+C is
// Ctrl-Break as ever, other control characters are dropped. The key is marked as pasted, so the
// program can keep pasted line breaks from moving the applicant on.
std::optional<InputEvent> PastedKey(char32_t c, bool& line_ended_by_cr) {
  const bool after_cr = line_ended_by_cr;
  line_ended_by_cr = c == '\r';
  std::optional<InputEvent> event;
  if (c == kCtrlC) return InputEvent::Break();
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

KeyDecoder::EscapeTab KeyDecoder::EscapeTabOf(const char* term) {
  return term != nullptr && std::string_view(term).starts_with("linux") ? EscapeTab::kShiftTab
                                                                        : EscapeTab::kAltTab;
}

void KeyDecoder::Feed(std::string_view bytes, int64_t now_ns, std::vector<InputEvent>& events) {
  if (bytes.empty()) return;
  Settle(now_ns, events);
  pending_.append(bytes);
  last_arrival_ = now_ns;
  Decode(false, events);
}

void KeyDecoder::Settle(int64_t now_ns, std::vector<InputEvent>& events) {
  const int64_t quiet_ns = now_ns - last_arrival_;
  if (quiet_ns >= kLateByteNs) in_paste_ = false;
  if (!pending_.empty() && !in_paste_ && quiet_ns >= kEscapeWaitNs) Decode(true, events);
  if (quiet_ns >= kLateByteNs) skip_ = Skip::kNone;
}

int64_t KeyDecoder::SettleDeadline() const {
  if (in_paste_) return last_arrival_ + kLateByteNs;  // a paste may arrive slowly
  if (!pending_.empty()) return last_arrival_ + kEscapeWaitNs;
  return -1;
}

// Drops what continues the sequence or string before; how many bytes that was. Leaves skip_ at
// kNone once the bytes go on with something else.
size_t KeyDecoder::SkipIn(std::string_view s, bool settle) {
  size_t i = 0;
  switch (skip_) {
    case Skip::kAfterEscape: {
      // After an Esc key, the rest of a sequence begins with an introducer that has more bytes
      // with it; an introducer alone is a key typed after Esc. A backslash ends an ST.
      Skip rest = Skip::kNone;
      if (s[0] == '[' || s[0] == 'O') rest = Skip::kSequence;
      if (IsStringIntroducer(s[0])) rest = Skip::kString;
      if (rest != Skip::kNone && s.size() == 1) {
        if (!settle) return 0;  // wait for the byte after it
        rest = Skip::kNone;
      }
      skip_ = rest;
      return rest != Skip::kNone || s[0] == '\\' ? 1 : 0;
    }
    case Skip::kSequence:  // parameter and intermediate bytes, up to and with the final byte
      while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x3F) ++i;
      if (i == s.size()) return i;
      skip_ = Skip::kNone;
      return s[i] >= 0x40 && s[i] <= 0x7E ? i + 1 : i;
    case Skip::kString:  // up to and with BEL or ST
      for (; i < s.size(); ++i) {
        if (s[i] == kBel) {
          skip_ = Skip::kNone;
          return i + 1;
        }
        if (s[i] != kEsc) continue;
        if (i + 1 == s.size() && !settle) return i;  // wait for the byte after it
        // ST ends the string; any other ESC begins what follows, and before a pause it is Esc.
        skip_ = Skip::kNone;
        return i + 1 < s.size() && s[i + 1] == '\\' ? i + 2 : i;
      }
      return i;
    case Skip::kBytes:
      i = std::min<size_t>(skip_bytes_, s.size());
      skip_bytes_ -= static_cast<uint8_t>(i);
      if (skip_bytes_ == 0) skip_ = Skip::kNone;
      return i;
    case Skip::kNone:
      break;
  }
  return 0;
}

void KeyDecoder::Decode(bool settle, std::vector<InputEvent>& events) {
  const Reading reading{settle, escape_tab_};
  size_t done = 0;
  while (done < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(done);
    if (skip_ != Skip::kNone) {
      const Skip skipping = skip_;
      const size_t skipped = SkipIn(rest, settle);
      if (skipped == 0 && skip_ == skipping) break;  // an ESC inside a string waits
      done += skipped;
      continue;
    }
    Step step = NextKey(rest, reading);
    const bool overlong =
        step.length == 0 ? rest.size() > kLongestSequence : step.length > kLongestSequence;
    if (overlong) {
      // No key is this long: drop it up to its final byte, the same whether or not that has come.
      step = Dropped(kLongestSequence + 1, Skip::kSequence);
    }
    if (step.length == 0) break;  // waits for the rest
    done += step.length;
    skip_ = step.then;
    skip_bytes_ = step.then_bytes;
    switch (step.meaning) {
      case Step::Meaning::kPasteStart:
        in_paste_ = true;
        paste_line_ended_by_cr_ = false;
        break;
      case Step::Meaning::kPasteEnd:
        in_paste_ = false;
        break;
      case Step::Meaning::kKey: {
        // Inside a paste only text types: keys from escape sequences are dropped.
        std::optional<InputEvent> event;
        if (!in_paste_) {
          event = ToInputEvent(step.key);
        } else if (rest[0] != kEsc) {
          event = PastedKey(std::get<char32_t>(step.key.key), paste_line_ended_by_cr_);
        }
        if (event) events.push_back(*event);
        break;
      }
      case Step::Meaning::kDeviceAttributes:
        events.push_back(InputEvent::DeviceAttributes());
        break;
      case Step::Meaning::kNothing:
        break;
    }
  }
  pending_.erase(0, done);
}

}  // namespace omni
