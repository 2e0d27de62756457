#pragma once

#include <cstdint>

namespace omni {

// How the terminal is drawn on. Modern: UTF-8, colours at the terminal's depth, synchronized
// updates, cursor shapes, the alternate screen (xterm and its kind). Classic: what ANSI-BBS
// terminals (SyncTERM's CTerm, NetRunner, ANSI.SYS) show as a DOS program's screen: code page 437
// bytes, 16 colours with SGR 1 and 5, iCE colours where the terminal has them, and no private mode
// CTerm lacks.
enum class OutputProfile : uint8_t { kModern, kClassic };

// What the command line asked for: a profile, or kAuto, chosen from TERM and, once the terminal
// answers as CTerm, classic.
enum class ProfileChoice : uint8_t { kAuto, kModern, kClassic };

// Whether TERM names an ANSI-BBS terminal: ansi, ansi-bbs, pcansi, pc3 (Synchronet's), syncterm,
// cterm, netrunner and their variants.
bool NamesAnsiBbsTerminal(const char* term);

// The profile to start with.
OutputProfile StartingProfile(ProfileChoice choice, const char* term);

}  // namespace omni
