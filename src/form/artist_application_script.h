#pragma once

#include <array>
#include <string_view>

namespace omni {

// A whole application typed from the menu on: Artist with the Ansi Artist division, the General,
// Ansi Artist and Essay pages filled, saved with F10, then the program left. Each step gives the
// keys (in the tests' key notation) and a text the screen shows once they have been handled.
struct ScriptStep {
  std::string_view keys;
  std::string_view shows;
};

inline constexpr std::array<ScriptStep, 8> kArtistApplication = {{
    {"{Enter}", "Ansi Artist"},
    {"{Space}{Enter}", "page 1 of 3"},
    {"Red Lantern{Tab}zz{Tab}Jo Doe{Tab}5551234{Tab}{Tab}555-0188{Tab}red@omni.example{Tab}"
     "Springfield, IL{Tab}23{Tab}7{Tab}y{Enter}The Lantern{Tab}5550199{Tab}OMNi{Tab}ACiD{Tab}"
     "Hello from the test{PgDn}",
     "page 2 of 3"},
    {"5{Tab}120{Tab}400{Tab}two days{Tab}12{Tab}TheDraw{Tab}80x25{Tab}Logos and pics{Tab}Moth"
     "{Tab}No more to say{PgDn}",
     "page 3 of 3"},
    {"I have drawn ANSI art for seven years and would like to bring my logos and pictures to "
     "OMNi, where the best artists gather.{Enter}{Enter}Thank you for reading.{F10}",
     "I have created ZZ-OMNi.APP in the current dir."},
    {"{Enter}", "[CR] Chooses, [ESC] Exits."},
    {"{Esc}", "s e e   y o u   o n   t h e   b o a r d s"},
    {"{Enter}", ""},
}};

}  // namespace omni
