#include "frontends/keys/key_sequences.h"

#include <algorithm>
#include <iterator>

namespace omni::key_sequences {
namespace {

constexpr KeyModifiers kNone{};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kCtrl{.ctrl = true};

template <typename Code>
struct Entry {
  Code code;
  TerminalKey key;
};

template <typename Code, size_t N>
std::optional<TerminalKey> Find(const Entry<Code> (&table)[N], Code code) {
  const auto* it = std::find_if(std::begin(table), std::end(table),
                                [code](const Entry<Code>& e) { return e.code == code; });
  if (it == std::end(table)) return std::nullopt;
  return it->key;
}

constexpr TerminalKey Key(PcKey key, KeyModifiers modifiers = kNone) {
  return {key, modifiers};
}

// CSI n ~: the VT220 editing keypad and function keys.
constexpr Entry<int> kTildeKeys[] = {
    {1, Key(PcKey::kHome)},  // tmux, screen, Linux console (VT220 Find)
    {2, Key(PcKey::kInsert)},
    {3, Key(PcKey::kDelete)},
    {4, Key(PcKey::kEnd)},  // tmux, screen, Linux console (VT220 Select)
    {5, Key(PcKey::kPageUp)},
    {6, Key(PcKey::kPageDown)},
    {7, Key(PcKey::kHome)},  // rxvt
    {8, Key(PcKey::kEnd)},   // rxvt
    {11, Key(PcKey::kF1)},   // rxvt, xterm in VT220 mode
    {12, Key(PcKey::kF2)},
    {13, Key(PcKey::kF3)},
    {14, Key(PcKey::kF4)},
    {15, Key(PcKey::kF5)},  // every terminal but the Linux console
    {17, Key(PcKey::kF6)},
    {18, Key(PcKey::kF7)},
    {19, Key(PcKey::kF8)},
    {20, Key(PcKey::kF9)},
    {21, Key(PcKey::kF10)},
    {23, Key(PcKey::kF11)},
    {24, Key(PcKey::kF12)},
    // rxvt and the Linux console number Shift+F3 to Shift+F10 as F13 to F20.
    {25, Key(PcKey::kF3, kShift)},
    {26, Key(PcKey::kF4, kShift)},
    {28, Key(PcKey::kF5, kShift)},
    {29, Key(PcKey::kF6, kShift)},
    {31, Key(PcKey::kF7, kShift)},
    {32, Key(PcKey::kF8, kShift)},
    {33, Key(PcKey::kF9, kShift)},
    {34, Key(PcKey::kF10, kShift)},
};

// CSI X: cursor keys in normal cursor mode (xterm, VT220, rxvt, Linux console, tmux, screen),
// xterm's Home/End, F1-F4 with modifiers (CSI 1 ; m P), back-tab; rxvt's Shift+arrows.
constexpr Entry<char> kCsiLetterKeys[] = {
    {'A', Key(PcKey::kUp)},
    {'B', Key(PcKey::kDown)},
    {'C', Key(PcKey::kRight)},
    {'D', Key(PcKey::kLeft)},
    {'H', Key(PcKey::kHome)},
    {'F', Key(PcKey::kEnd)},
    {'P', Key(PcKey::kF1)},
    {'Q', Key(PcKey::kF2)},
    {'R', Key(PcKey::kF3)},
    {'S', Key(PcKey::kF4)},
    {'Z', Key(PcKey::kTab, kShift)},  // kcbt of xterm, rxvt, tmux, screen
    {'a', Key(PcKey::kUp, kShift)},   // rxvt
    {'b', Key(PcKey::kDown, kShift)},
    {'c', Key(PcKey::kRight, kShift)},
    {'d', Key(PcKey::kLeft, kShift)},
    // ANSI-BBS terminals (SyncTERM's CTerm, NetRunner): End, PgUp, PgDn, Insert.
    {'K', Key(PcKey::kEnd)},
    {'V', Key(PcKey::kPageUp)},
    {'U', Key(PcKey::kPageDown)},
    {'@', Key(PcKey::kInsert)},
};

// SS3 X: cursor keys in application mode, F1-F4 (xterm, VT220, tmux, screen), keypad keys in
// application keypad mode (VT220), rxvt's Ctrl+arrows.
constexpr Entry<char> kSs3Keys[] = {
    {'A', Key(PcKey::kUp)},
    {'B', Key(PcKey::kDown)},
    {'C', Key(PcKey::kRight)},
    {'D', Key(PcKey::kLeft)},
    {'H', Key(PcKey::kHome)},
    {'F', Key(PcKey::kEnd)},
    {'P', Key(PcKey::kF1)},
    {'Q', Key(PcKey::kF2)},
    {'R', Key(PcKey::kF3)},
    {'S', Key(PcKey::kF4)},
    {'M', Key(PcKey::kEnter)},
    {'a', Key(PcKey::kUp, kCtrl)},
    {'b', Key(PcKey::kDown, kCtrl)},
    {'c', Key(PcKey::kRight, kCtrl)},
    {'d', Key(PcKey::kLeft, kCtrl)},
    {'j', {U'*', kNone}},
    {'k', {U'+', kNone}},
    {'l', {U',', kNone}},
    {'m', {U'-', kNone}},
    {'n', {U'.', kNone}},
    {'o', {U'/', kNone}},
    {'p', {U'0', kNone}},
    {'q', {U'1', kNone}},
    {'r', {U'2', kNone}},
    {'s', {U'3', kNone}},
    {'t', {U'4', kNone}},
    {'u', {U'5', kNone}},
    {'v', {U'6', kNone}},
    {'w', {U'7', kNone}},
    {'x', {U'8', kNone}},
    {'y', {U'9', kNone}},
    {'X', {U'=', kNone}},
};

// SS3 X where ANSI-BBS terminals differ: SyncTERM sends F5 as ESC O t (the VT220 keypad's 4).
constexpr Entry<char> kAnsiBbsSs3Keys[] = {
    {'t', Key(PcKey::kF5)},
};

// ESC [ [ X: the Linux console's F1-F5.
constexpr Entry<char> kLinuxConsoleKeys[] = {
    {'A', Key(PcKey::kF1)}, {'B', Key(PcKey::kF2)}, {'C', Key(PcKey::kF3)},
    {'D', Key(PcKey::kF4)}, {'E', Key(PcKey::kF5)},
};

}  // namespace

std::optional<TerminalKey> Tilde(int number) {
  return Find(kTildeKeys, number);
}
std::optional<TerminalKey> CsiLetter(char final_byte) {
  return Find(kCsiLetterKeys, final_byte);
}
std::optional<TerminalKey> Ss3Letter(char final_byte, bool ansi_bbs) {
  if (ansi_bbs) {
    if (const auto key = Find(kAnsiBbsSs3Keys, final_byte)) return key;
  }
  return Find(kSs3Keys, final_byte);
}
TerminalKey AnsiBbsCharacter(TerminalKey key) {
  if (key.key == std::variant<PcKey, char32_t>(char32_t{0x7F})) key.key = PcKey::kDelete;
  return key;
}
std::optional<TerminalKey> LinuxConsoleFunctionKey(char final_byte) {
  return Find(kLinuxConsoleKeys, final_byte);
}

}  // namespace omni::key_sequences
