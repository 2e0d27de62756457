#include "frontends/keys/control_sequence.h"

#include <algorithm>

#include "frontends/keys/key_sequences.h"

namespace omni::key_decoding {
namespace {

constexpr Body Malformed(size_t end) {
  return {{}, 0, false, end};
}

bool IsKeyNumber(std::string_view parameters) {
  return !parameters.empty() && std::all_of(parameters.begin(), parameters.end(),
                                            [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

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
    case '@':  // rxvt: Ctrl+Shift; alone, an ANSI-BBS terminal's Insert
      key = p.count == 0 ? key_sequences::CsiLetter('@')
                         : WithModifiers(key_sequences::Tilde(p[0]), 6);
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

}  // namespace omni::key_decoding
