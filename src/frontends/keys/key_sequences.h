#pragma once

#include <optional>

#include "frontends/keys/terminal_key.h"

// The keys of the escape sequences terminals send, as tables. Each table names the form it reads
// and the terminals that send it; modifiers carried by a sequence's parameters are added by the
// decoder, those implied by the sequence itself come from here.
namespace omni::key_sequences {

// CSI n ~ and CSI n ; m ~ (rxvt also ends them with $ for Shift, ^ for Ctrl, @ for both).
std::optional<TerminalKey> Tilde(int number);

// CSI X and CSI 1 ; m X, where X is a letter (or '@', an ANSI-BBS terminal's Insert).
std::optional<TerminalKey> CsiLetter(char final_byte);

// SS3 X (ESC O X), also with a modifier parameter (ESC O 1 ; m X, or ESC O m X); from an ANSI-BBS
// terminal (SyncTERM), ESC O t is F5.
std::optional<TerminalKey> Ss3Letter(char final_byte, bool ansi_bbs);

// A character key from an ANSI-BBS terminal: there 0x7F is Delete (Backspace sends 0x08).
TerminalKey AnsiBbsCharacter(TerminalKey key);

// ESC [ [ X: the Linux console's F1-F5.
std::optional<TerminalKey> LinuxConsoleFunctionKey(char final_byte);

}  // namespace omni::key_sequences
