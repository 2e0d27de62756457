#include "frontends/keys/terminal_key.h"

#include <string_view>

#include "base/cp437.h"

namespace omni {
namespace {

constexpr char32_t kCtrlC = 0x03;
constexpr char32_t kCtrlZ = 0x1A;
constexpr char32_t kDelete = 0x7F;

// Characters a terminal sends for keys the PC names: they take modifiers as those keys do.
std::optional<PcKey> NamedKeyOf(char32_t c) {
  switch (c) {
    case ascii::kTab:
      return PcKey::kTab;
    case ascii::kEnter:
      return PcKey::kEnter;
    case ascii::kEscape:
      return PcKey::kEscape;
    case ascii::kBackspace:
    case kDelete:
      return PcKey::kBackspace;
    default:
      return std::nullopt;
  }
}

bool IsLetter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The scan code the BIOS delivers (after a 0) for Alt with a letter, digit or punctuation key,
// the keys where a US keyboard has them; 0 for characters that have no such key.
uint8_t AltScan(char32_t c) {
  struct Entry {
    char32_t character;
    uint8_t scan;
  };
  static constexpr Entry kDigitsAndPunctuation[] = {
      {U'1', 120}, {U'2', 121}, {U'3', 122}, {U'4', 123}, {U'5', 124}, {U'6', 125}, {U'7', 126},
      {U'8', 127}, {U'9', 128}, {U'0', 129}, {U'-', 130}, {U'=', 131}, {U'[', 26},  {U']', 27},
      {U';', 39},  {U'\'', 40}, {U'`', 41},  {U'\\', 43}, {U',', 51},  {U'.', 52},  {U'/', 53},
  };
  // The unshifted character of a US keyboard's key that gives a shifted one: the BIOS reports Alt
  // with a key the same whether or not Shift is held.
  static constexpr std::string_view kShifted = "!@#$%^&*()_+{}:\"~|<>?";
  static constexpr std::string_view kUnshifted = "1234567890-=[];'`\\,./";
  static_assert(kShifted.size() == kUnshifted.size());
  if (IsLetter(c)) return AltLetterScan(static_cast<char>(c));
  if (const size_t shifted = kShifted.find(static_cast<char>(c));
      c < 0x80 && shifted != std::string_view::npos) {
    c = static_cast<unsigned char>(kUnshifted[shifted]);
  }
  for (const Entry& entry : kDigitsAndPunctuation) {
    if (entry.character == c) return entry.scan;
  }
  return 0;
}

std::optional<InputEvent> CharacterEvent(char32_t c, KeyModifiers modifiers) {
  if (modifiers.alt) {
    // The BIOS types a space for Alt+Space, as for Space.
    if (c == ascii::kSpace) return InputEvent::Key(CharacterKey(ascii::kSpace));
    const uint8_t scan = AltScan(c);
    if (scan == 0) return std::nullopt;
    return InputEvent::Key(ExtendedKey(scan));
  }
  if (modifiers.ctrl) {
    if (!IsLetter(c)) return std::nullopt;
    c &= 0x1F;
  }
  if (c == kCtrlC) return InputEvent::Break();
  if (c == kCtrlZ) return InputEvent::Suspend();
  if (c == 0) return std::nullopt;  // Ctrl+Space: the PC types nothing for it
  const std::optional<uint8_t> byte = UnicodeToCp437(c);
  if (!byte) return std::nullopt;
  return InputEvent::Key(CharacterKey(*byte));
}

}  // namespace

void AddModifierParameter(KeyModifiers& modifiers, int parameter) {
  const int bits = parameter - 1;
  if (bits <= 0) return;
  modifiers.shift = modifiers.shift || (bits & 1);
  modifiers.alt = modifiers.alt || (bits & (2 | 8));
  modifiers.ctrl = modifiers.ctrl || (bits & 4);
}

std::optional<InputEvent> ToInputEvent(const TerminalKey& key) {
  if (const PcKey* named = std::get_if<PcKey>(&key.key)) {
    return InputEvent::Key(PcKeyStroke(*named, key.modifiers));
  }
  const char32_t c = std::get<char32_t>(key.key);
  if (const std::optional<PcKey> named = NamedKeyOf(c)) {
    return InputEvent::Key(PcKeyStroke(*named, key.modifiers));
  }
  return CharacterEvent(c, key.modifiers);
}

}  // namespace omni
