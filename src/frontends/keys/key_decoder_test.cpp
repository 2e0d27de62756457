#include "frontends/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace omni {
namespace {

// The events as the codes ReadKeyCode would deliver for them, one key after another.
std::string Describe(const std::vector<InputEvent>& events) {
  std::string text;
  for (const InputEvent& event : events) {
    if (!text.empty()) text += ", ";
    switch (event.kind) {
      case InputEvent::Kind::kBreak:
        text += "break";
        break;
      case InputEvent::Kind::kSuspend:
        text += "suspend";
        break;
      case InputEvent::Kind::kDeviceAttributes:
        text += "attributes";
        break;
      case InputEvent::Kind::kColourReport:
        text += event.true_colour() ? "24-bit colour" : "colour";
        break;
      case InputEvent::Kind::kCursorReport:
        text += "cursor " + std::to_string(event.row) + ";" + std::to_string(event.column);
        break;
      case InputEvent::Kind::kKey:
        text += event.key.character != 0 ? std::to_string(event.key.character)
                                         : "0 " + std::to_string(event.key.scan);
        break;
    }
  }
  return text;
}

// Whether the terminal named `term` is one of the ANSI-BBS terminals of the tables below.
bool IsAnsiBbs(const char* term) {
  return term != nullptr &&
         (std::string_view(term) == "syncterm" || std::string_view(term) == "netrunner");
}

// Decodes bytes that arrive at once from the terminal named `term`, then lets the escape wait run
// out.
std::string Decode(std::string_view bytes, const char* term = "xterm") {
  KeyDecoder decoder(KeyDecoder::EscapeTabOf(term));
  decoder.SetAnsiBbs(IsAnsiBbs(term));
  std::vector<InputEvent> events;
  decoder.Feed(bytes, 0, events);
  decoder.Settle(KeyDecoder::kEscapeWaitNs, events);
  return Describe(events);
}

// Bytes that arrive at the given times (in ms), the decoder settled before each arrival as the
// front-end's key wait does, and at the end.
struct Arrival {
  int64_t at_ms;
  std::string_view bytes;
};
std::string DecodeArrivals(std::initializer_list<Arrival> arrivals) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  int64_t now = 0;
  for (const Arrival& arrival : arrivals) {
    now = arrival.at_ms * 1'000'000;
    decoder.Settle(now, events);
    decoder.Feed(arrival.bytes, now, events);
  }
  decoder.Settle(now + 1'000'000'000, events);
  return Describe(events);
}

struct TerminalKeyCase {
  const char* terminal;
  const char* key;
  std::string_view bytes;
  const char* codes;
};

// What real terminals send, from their terminfo descriptions (infocmp -x; kcuu1 and friends are
// the application-mode forms, the CSI forms are what the same terminals send in normal cursor
// mode), with the codes a PC delivers for the key.
const TerminalKeyCase kTerminalKeys[] = {
    {"xterm", "Up", "\x1b[A", "0 72"},
    {"xterm", "Down", "\x1b[B", "0 80"},
    {"xterm", "Right", "\x1b[C", "0 77"},
    {"xterm", "Left", "\x1b[D", "0 75"},
    {"xterm", "Up (kcuu1)", "\x1bOA", "0 72"},
    {"xterm", "Down (kcud1)", "\x1bOB", "0 80"},
    {"xterm", "Right (kcuf1)", "\x1bOC", "0 77"},
    {"xterm", "Left (kcub1)", "\x1bOD", "0 75"},
    {"xterm", "Home", "\x1b[H", "0 71"},
    {"xterm", "End", "\x1b[F", "0 79"},
    {"xterm", "Home (khome)", "\x1bOH", "0 71"},
    {"xterm", "End (kend)", "\x1bOF", "0 79"},
    {"xterm", "PgUp", "\x1b[5~", "0 73"},
    {"xterm", "PgDn", "\x1b[6~", "0 81"},
    {"xterm", "Insert", "\x1b[2~", "0 82"},
    {"xterm", "Delete", "\x1b[3~", "0 83"},
    {"xterm", "F1", "\x1bOP", "0 59"},
    {"xterm", "F2", "\x1bOQ", "0 60"},
    {"xterm", "F3", "\x1bOR", "0 61"},
    {"xterm", "F4", "\x1bOS", "0 62"},
    {"xterm", "F5", "\x1b[15~", "0 63"},
    {"xterm", "F6", "\x1b[17~", "0 64"},
    {"xterm", "F7", "\x1b[18~", "0 65"},
    {"xterm", "F8", "\x1b[19~", "0 66"},
    {"xterm", "F9", "\x1b[20~", "0 67"},
    {"xterm", "F10", "\x1b[21~", "0 68"},
    {"xterm", "F11", "\x1b[23~", "0 133"},
    {"xterm", "F12", "\x1b[24~", "0 134"},
    {"xterm", "Shift+Tab (kcbt)", "\x1b[Z", "0 15"},
    {"xterm", "Ctrl+Left (kLFT5)", "\x1b[1;5D", "0 115"},
    {"xterm", "Ctrl+Right (kRIT5)", "\x1b[1;5C", "0 116"},
    {"xterm", "Ctrl+Up (kUP5)", "\x1b[1;5A", "0 141"},
    {"xterm", "Ctrl+PgUp (kPRV5)", "\x1b[5;5~", "0 132"},
    {"xterm", "Ctrl+Home (kHOM5)", "\x1b[1;5H", "0 119"},
    {"xterm", "Shift+Left (kLFT)", "\x1b[1;2D", "0 75"},
    {"xterm", "Alt+Left (kLFT3)", "\x1b[1;3D", "0 155"},
    {"xterm", "Shift+F1 (kf13)", "\x1b[1;2P", "0 84"},
    {"xterm", "Shift+F5 (kf17)", "\x1b[15;2~", "0 88"},
    {"xterm", "Ctrl+F1 (kf25)", "\x1b[1;5P", "0 94"},
    {"xterm", "Alt+F4 (kf52)", "\x1b[1;3S", "0 107"},
    {"xterm", "Shift+F12 (kf24)", "\x1b[24;2~", "0 136"},
    {"xterm", "keypad Enter (kent)", "\x1bOM", "13"},
    {"xterm", "Backspace (kbs)", "\x7f", "8"},
    {"xterm", "Enter", "\r", "13"},
    {"xterm", "Tab", "\t", "9"},
    {"xterm", "Alt+D (metaSendsEscape)",
     "\x1b"
     "d",
     "0 32"},
    {"xterm", "Alt+Shift+D",
     "\x1b"
     "D",
     "0 32"},
    {"xterm", "Alt+Backspace", "\x1b\x7f", "0 14"},
    {"xterm", "Ctrl+Enter (modifyOtherKeys)", "\x1b[27;5;13~", "10"},
    {"xterm", "Alt+A (modifyOtherKeys)", "\x1b[27;3;97~", "0 30"},
    {"vt220", "Backspace (kbs)", "\x08", "8"},
    {"vt220", "Up (kcuu1)", "\x1b[A", "0 72"},
    {"vt220", "F1 (kf1)", "\x1bOP", "0 59"},
    {"vt220", "F6 (kf6)", "\x1b[17~", "0 64"},
    {"vt220", "keypad 7", "\x1bOw", "55"},
    {"vt220", "keypad -", "\x1bOm", "45"},
    {"rxvt", "Home (khome)", "\x1b[7~", "0 71"},
    {"rxvt", "End (kend)", "\x1b[8~", "0 79"},
    {"rxvt", "F1 (kf1)", "\x1b[11~", "0 59"},
    {"rxvt", "F2 (kf2)", "\x1b[12~", "0 60"},
    {"rxvt", "F3 (kf3)", "\x1b[13~", "0 61"},
    {"rxvt", "F4 (kf4)", "\x1b[14~", "0 62"},
    {"rxvt", "Ctrl+Left (kLFT5)", "\x1bOd", "0 115"},
    {"rxvt", "Ctrl+Right (kRIT5)", "\x1bOc", "0 116"},
    {"rxvt", "Ctrl+Down (kDN5)", "\x1bOb", "0 145"},
    {"rxvt", "Shift+Left (kLFT)", "\x1b[d", "0 75"},
    {"rxvt", "Shift+Home (kHOM)", "\x1b[7$", "0 71"},
    {"rxvt", "Ctrl+PgUp (kPRV5)", "\x1b[5^", "0 132"},
    {"rxvt", "Ctrl+Delete (kDC5)", "\x1b[3^", "0 147"},
    {"rxvt", "Shift+F3 (kf13)", "\x1b[25~", "0 86"},
    {"rxvt", "Alt+Up", "\x1b\x1b[A", "0 152"},
    {"rxvt", "Alt+D",
     "\x1b"
     "d",
     "0 32"},
    {"linux", "F1 (kf1)", "\x1b[[A", "0 59"},
    {"linux", "F2 (kf2)", "\x1b[[B", "0 60"},
    {"linux", "F3 (kf3)", "\x1b[[C", "0 61"},
    {"linux", "F4 (kf4)", "\x1b[[D", "0 62"},
    {"linux", "F5 (kf5)", "\x1b[[E", "0 63"},
    {"linux", "Home (khome)", "\x1b[1~", "0 71"},
    {"linux", "End (kend)", "\x1b[4~", "0 79"},
    {"linux", "Shift+Tab (kcbt)", "\x1b\t", "0 15"},
    {"linux", "Left (kcub1)", "\x1b[D", "0 75"},
    {"tmux", "Home (khome)", "\x1b[1~", "0 71"},
    {"tmux", "End (kend)", "\x1b[4~", "0 79"},
    {"tmux", "Ctrl+Left (kLFT5)", "\x1b[1;5D", "0 115"},
    {"tmux", "Ctrl+Right (kRIT5)", "\x1b[1;5C", "0 116"},
    {"tmux", "Shift+Tab (kcbt)", "\x1b[Z", "0 15"},
    {"tmux", "Alt+D",
     "\x1b"
     "d",
     "0 32"},
    {"screen", "Home (khome)", "\x1b[1~", "0 71"},
    {"screen", "End (kend)", "\x1b[4~", "0 79"},
    {"screen", "F12 (kf12)", "\x1b[24~", "0 134"},
    {"kitty", "Alt+D (CSI u)", "\x1b[100;3u", "0 32"},
    // SyncTERM's own (the key table of its source), which NetRunner shares for the editing keys;
    // NetRunner's function keys are xterm's.
    {"syncterm", "Home", "\x1b[H", "0 71"},
    {"syncterm", "End", "\x1b[K", "0 79"},
    {"syncterm", "PgUp", "\x1b[V", "0 73"},
    {"syncterm", "PgDn", "\x1b[U", "0 81"},
    {"syncterm", "Insert", "\x1b[@", "0 82"},
    {"syncterm", "Delete", "\x7f", "0 83"},
    {"syncterm", "Backspace", "\x08", "8"},
    {"syncterm", "Up", "\x1b[A", "0 72"},
    {"syncterm", "Down", "\x1b[B", "0 80"},
    {"syncterm", "Right", "\x1b[C", "0 77"},
    {"syncterm", "Left", "\x1b[D", "0 75"},
    {"syncterm", "F1", "\x1bOP", "0 59"},
    {"syncterm", "F4", "\x1bOS", "0 62"},
    {"syncterm", "F5", "\x1bOt", "0 63"},
    {"syncterm", "F6", "\x1b[17~", "0 64"},
    {"syncterm", "F10", "\x1b[21~", "0 68"},
    {"syncterm", "F12", "\x1b[24~", "0 134"},
    {"syncterm", "Enter", "\r", "13"},
    {"syncterm", "Tab", "\t", "9"},
    {"netrunner", "Home", "\x1b[H", "0 71"},
    {"netrunner", "End", "\x1b[K", "0 79"},
    {"netrunner", "PgUp", "\x1b[V", "0 73"},
    {"netrunner", "PgDn", "\x1b[U", "0 81"},
    {"netrunner", "Insert", "\x1b[@", "0 82"},
    {"netrunner", "Delete", "\x7f", "0 83"},
    {"netrunner", "F1 (xterm's)", "\x1bOP", "0 59"},
    {"netrunner", "F10 (xterm's)", "\x1b[21~", "0 68"},
};

TEST(KeyDecoder, DecodesWhatRealTerminalsSend) {
  for (const TerminalKeyCase& c : kTerminalKeys) {
    EXPECT_EQ(Decode(c.bytes, c.terminal), c.codes) << c.terminal << " " << c.key;
  }
}

TEST(KeyDecoder, DecodesKeysThatArriveTogether) {
  std::map<std::string_view, std::pair<std::string, std::string>> by_terminal;
  for (const TerminalKeyCase& c : kTerminalKeys) {
    auto& [all, expected] = by_terminal[c.terminal];
    all += c.bytes;
    expected += (expected.empty() ? "" : ", ") + std::string(c.codes);
  }
  for (const auto& [terminal, keys] : by_terminal) {
    EXPECT_EQ(Decode(keys.first, terminal.data()), keys.second) << terminal;
  }
}

// ESC Tab is Shift+Tab from the Linux console and Alt+Tab from the rest.
TEST(KeyDecoder, EscapeTabByTerminal) {
  EXPECT_EQ(Decode("\x1b\t", "linux-16color"), "0 15");
  EXPECT_EQ(Decode("\x1b\t", "xterm-256color"), "0 165");
  EXPECT_EQ(Decode("\x1b\t", nullptr), "0 165");
}

TEST(KeyDecoder, TypesTextAsCodePage437) {
  EXPECT_EQ(Decode("a Z~"), "97, 32, 90, 126");
  EXPECT_EQ(Decode("\xc3\xa9\xc3\xa4\xe2\x96\x91"), "130, 132, 176");  // é ä ░
  EXPECT_EQ(Decode("x\xe2\x82\xacy"), "120, 121");  // € is not in the code page
}

TEST(KeyDecoder, DropsMalformedUtf8) {
  EXPECT_EQ(Decode("\xff"
                   "a"),
            "97");
  EXPECT_EQ(Decode("\xc3(b"), "40, 98");  // a lead byte without its continuation
  EXPECT_EQ(Decode("\xc0\xaf"
                   "c"),
            "99");  // overlong '/'
  EXPECT_EQ(Decode("\xed\xa0\x80"
                   "d"),
            "100");                   // a surrogate
  EXPECT_EQ(Decode("\xe2\x96"), "");  // cut short by the wait
}

TEST(KeyDecoder, ControlKeys) {
  EXPECT_EQ(Decode("\x03"), "break");
  EXPECT_EQ(Decode("\x1a"), "suspend");
  EXPECT_EQ(Decode("\x19\x01"), "25, 1");  // Ctrl+Y and Ctrl+A type their codes, as on the PC
  EXPECT_EQ(Decode(std::string_view("\0", 1)), "");
}

TEST(KeyDecoder, UnknownAndMalformedSequencesAreDroppedWhole) {
  EXPECT_EQ(Decode("\x1b[99~a"), "97");        // no such key
  EXPECT_EQ(Decode("\x1b[<0;12;5Ma"), "97");   // an SGR mouse report
  EXPECT_EQ(Decode("\x1b[1;5Xa"), "97");       // unknown final
  EXPECT_EQ(Decode("\x1b[1 qa"), "97");        // intermediate bytes
  EXPECT_EQ(Decode("\x1b[1 1Aa"), "97");       // a parameter byte after an intermediate
  EXPECT_EQ(Decode("\x1bOza"), "97");          // unknown SS3 key
  EXPECT_EQ(Decode("\x1b[[Za"), "97");         // unknown Linux console key
  EXPECT_EQ(Decode("\x1b[1;5"), "");           // cut short by the wait
  EXPECT_EQ(Decode("\x1b[12\x1b[A"), "0 72");  // an ESC cuts a sequence short
}

TEST(KeyDecoder, DeviceAttributesAnswersComeInTheirPlaceAmongKeys) {
  EXPECT_EQ(Decode("\x1b[?1;2ca"), "attributes, 97");
  EXPECT_EQ(Decode("x\x1b[?62;22cy\x1b[?6c"), "120, attributes, 121, attributes");
  // Split by the link within the escape wait, it is one answer and types nothing.
  EXPECT_EQ(DecodeArrivals({{0, "\x1b[A\x1b[?6"}, {5, "2;1"}, {10, "c\x1b[B"}}),
            "0 72, attributes, 0 80");
  // Right behind a key that could begin a longer sequence, it leaves the key as typed.
  EXPECT_EQ(Decode("\x1b\x1b[?6c"), "27, attributes");     // Esc
  EXPECT_EQ(Decode("\x1b]\x1b[?6c"), "0 27, attributes");  // Alt+]
  EXPECT_EQ(Decode("\x1bO\x1b[?6c"), "0 24, attributes");  // Alt+O
  EXPECT_EQ(Decode("\x1b]\x1b\\\x1b[?6c"), "attributes");  // an empty string ended by ST
  EXPECT_EQ(Decode("\x1b[>0;276;0c"), "");  // the secondary attributes are no answer to DA1
}

// What terminals send that is not a key, each followed by a typed "a".
TEST(KeyDecoder, RepliesAndStringsAreNeverTyped) {
  const struct {
    const char* what;
    std::string_view bytes;
  } kCases[] = {
      {"X10 mouse report", "\x1b[M !!"},
      {"SGR mouse report", "\x1b[<0;12;5M"},
      {"OSC colour reply ending in BEL", "\x1b]11;rgb:0000/0000/0000\x07"},
      {"OSC colour reply ending in ST", "\x1b]11;rgb:ffff/ffff/ffff\x1b\\"},
      {"DCS reply", "\x1bP1$r2 q\x1b\\"},
      {"APC reply", "\x1b_Gi=1;OK\x1b\\"},
      {"PM string", "\x1b^private\x1b\\"},
      {"SOS string", "\x1bXstart of string\x1b\\"},
      {"mode report (DECRPM)", "\x1b[?2026;2$y"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Decode(std::string(c.bytes) + "a"), "97") << c.what;
  }
  // An ESC that does not end a string begins what comes next.
  EXPECT_EQ(Decode("\x1b]11;rgb:00\x1b[A"), "0 72");
}

// Nothing a terminal sends for a key is this long, not even with the key number it ends with
// (PgDn's 6) or rxvt's '$' final: dropped up to the final byte, however it arrives.
TEST(KeyDecoder, OverlongSequenceIsDroppedUpToItsFinalByte) {
  const std::string kCases[] = {
      "\x1b[" + std::string(5000, '0') + "6~b",
      "\x1b[" + std::string(200, '1') + "$xb",
  };
  for (const std::string& overlong : kCases) {
    EXPECT_EQ(Decode(overlong), "98") << overlong.size();
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    for (size_t at = 0; at < overlong.size(); at += 100) {
      decoder.Feed(std::string_view(overlong).substr(at, 100), 0, events);
    }
    EXPECT_EQ(Describe(events), "98") << overlong.size() << " in pieces";
  }
}

TEST(KeyDecoder, LoneEscapeWaitsBriefly) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed("\x1b", 1'000'000, events);
  EXPECT_EQ(decoder.SettleDeadline(), 1'000'000 + KeyDecoder::kEscapeWaitNs);
  decoder.Settle(1'000'000 + KeyDecoder::kEscapeWaitNs - 1, events);
  EXPECT_EQ(Describe(events), "");
  decoder.Settle(1'000'000 + KeyDecoder::kEscapeWaitNs, events);
  EXPECT_EQ(Describe(events), "27");
  EXPECT_EQ(decoder.SettleDeadline(), -1);
}

TEST(KeyDecoder, SequenceSplitAcrossReadsWithinTheWait) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed("\x1b", 0, events);
  decoder.Settle(10'000'000, events);
  decoder.Feed("[1;", 12'000'000, events);
  decoder.Feed("5D", 20'000'000, events);
  EXPECT_EQ(Describe(events), "0 115");
}

// A pause longer than the escape wait settles what came before it; the rest of the sequence, when
// it comes soon after, is dropped up to its end, never typed.
TEST(KeyDecoder, SequenceSplitByAPause) {
  EXPECT_EQ(DecodeArrivals({{0, "\x1b"}, {40, "[A"}, {300, "b"}}), "27, 98");
  EXPECT_EQ(DecodeArrivals({{0, "\x1b["}, {40, "1;5D"}, {300, "b"}}), "0 26, 98");
  EXPECT_EQ(DecodeArrivals({{0, "\x1b[1;"}, {40, "5D"}, {300, "b"}}), "98");
  EXPECT_EQ(DecodeArrivals({{0, "\x1b]11;rgb:00"}, {40, "00/0000/0000\x07"}, {300, "b"}}), "98");
  EXPECT_EQ(DecodeArrivals({{0, "\x1b[M "}, {40, "!!"}, {300, "b"}}), "98");
  EXPECT_EQ(DecodeArrivals({{0, "\x1b"}, {40, "]11;rgb:0000/0000/0000\x07"}, {300, "b"}}),
            "27, 98");
  // An introducer that comes alone, or an ESC before a pause, is a key pressed after the one
  // before.
  EXPECT_EQ(DecodeArrivals({{0, "\x1b"}, {40, "P"}, {300, "b"}}), "27, 80, 98");
  EXPECT_EQ(DecodeArrivals({{0, "\x1b]"}, {40, "\x1b"}, {150, "\x1b"}}), "0 27, 27, 27");
  // What comes later than that is keys of its own.
  EXPECT_EQ(DecodeArrivals({{0, "\x1b"}, {200, "[A"}}), "27, 91, 65");
  EXPECT_EQ(DecodeArrivals({{0, "\x1b"}, {40, "b"}}), "27, 98");
}

// xterm sends Alt+Esc as ESC ESC; two presses of Esc come a moment apart.
TEST(KeyDecoder, AltEscIsOneKey) {
  EXPECT_EQ(Decode("\x1b\x1b"), "0 1");
  EXPECT_EQ(Decode("\x1b\x1b"
                   "a"),
            "0 1, 97");
  EXPECT_EQ(DecodeArrivals({{0, "\x1b"}, {50, "\x1b"}}), "27, 27");
}

// Alt with a key other than a letter, as the PC's BIOS delivers it; xterm and its kind send Alt
// as an ESC before the key's character.
TEST(KeyDecoder, AltWithDigitsPunctuationAndEditingKeys) {
  const struct {
    std::string_view character;
    const char* codes;
  } kCases[] = {
      {"1", "0 120"}, {"2", "0 121"},   {"3", "0 122"},   {"4", "0 123"}, {"5", "0 124"},
      {"6", "0 125"}, {"7", "0 126"},   {"8", "0 127"},   {"9", "0 128"}, {"0", "0 129"},
      {"-", "0 130"}, {"=", "0 131"},   {"[", "0 26"},    {"]", "0 27"},  {";", "0 39"},
      {"'", "0 40"},  {"`", "0 41"},    {"\\", "0 43"},   {",", "0 51"},  {".", "0 52"},
      {"/", "0 53"},  {"\x7f", "0 14"}, {"\x08", "0 14"}, {"\r", "0 28"}, {"\t", "0 165"},
      {" ", "32"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Decode(std::string("\x1b").append(c.character)), c.codes)
        << "Alt+" << static_cast<int>(c.character[0]);
  }
}

TEST(KeyDecoder, AltOWhenNothingFollows) {
  EXPECT_EQ(Decode("\x1bO"), "0 24");
}

TEST(KeyDecoder, BracketedPasteArrivesAsTypedCharacters) {
  EXPECT_EQ(Decode("\x1b[200~ab\r\ncd\ne\rf\x1b[201~g"),
            "97, 98, 13, 99, 100, 13, 101, 13, 102, 103");
  // Escape sequences, strings and control characters inside a paste type nothing; Ctrl+C still
  // breaks.
  EXPECT_EQ(Decode("\x1b[200~a\x1b[Ab\x1b]0;x\x07\x01\tc\x03\x1b[201~"), "97, 98, 9, 99, break");
}

TEST(KeyDecoder, PastedKeysAreMarkedAndTypedOnesAreNot) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed("a\x1b[200~b\r\x1b[201~c", 0, events);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_FALSE(events[0].key.pasted);
  EXPECT_TRUE(events[1].key.pasted);
  EXPECT_TRUE(events[2].key.pasted);
  EXPECT_EQ(events[2].key.character, ascii::kEnter);
  EXPECT_FALSE(events[3].key.pasted);
}

TEST(KeyDecoder, PasteArrivingInPiecesEndsAtItsEndMarker) {
  EXPECT_EQ(DecodeArrivals({{0, "\x1b[200~x\x1b[2"}, {90, "01~\x1b[A"}}), "120, 0 72");
  EXPECT_EQ(DecodeArrivals({{0, "\x1b[200~x"}, {90, "y"}, {180, "z\x1b[201~\x1b[A"}}),
            "120, 121, 122, 0 72");
}

// A paste whose end marker never comes must not keep the keyboard typing text.
TEST(KeyDecoder, PasteWithoutItsEndIsOverAfterAPause) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed("\x1b[200~a", 0, events);
  EXPECT_EQ(decoder.SettleDeadline(), KeyDecoder::kPasteQuietNs);  // the key wait wakes for it
  decoder.Settle(KeyDecoder::kPasteQuietNs, events);
  EXPECT_EQ(decoder.SettleDeadline(), -1);
  decoder.Feed("\x1b[6~\x1a", KeyDecoder::kPasteQuietNs + 100'000'000, events);
  EXPECT_EQ(Describe(events), "97, 0 81, suspend");
  EXPECT_TRUE(events[0].key.pasted);
  EXPECT_FALSE(events[1].key.pasted);
  // Keys that come after the pause end it too, without a settle in between.
  EXPECT_EQ(DecodeArrivals({{0, "\x1b[200~"}, {2100, "\x1b[6~\x03"}}), "0 81, break");
}

// A key typed soon after an Alt key whose character introduces sequences (ESC [, ESC O, ESC ],
// ESC P, ESC X): a character alone is that key, not the rest of a sequence.
TEST(KeyDecoder, KeyTypedSoonAfterAnAltIntroducerIsTyped) {
  const struct {
    std::string_view alt;
    const char* codes;
  } kCases[] = {
      {"\x1b[", "0 26"}, {"\x1bO", "0 24"}, {"\x1b]", "0 27"}, {"\x1bP", "0 25"}, {"\x1bX", "0 45"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(DecodeArrivals({{0, c.alt}, {60, "a"}}), std::string(c.codes) + ", 97")
        << c.alt.substr(1);
    EXPECT_EQ(DecodeArrivals({{0, c.alt}, {60, "\xc3\xa9"}, {90, "b"}}),
              std::string(c.codes) + ", 130, 98")
        << c.alt.substr(1) << " then é";
  }
}

// A paste over a slow link pauses longer than a key's bytes ever do; it goes on to its end marker.
TEST(KeyDecoder, PasteWithLongPausesStaysOnePaste) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  int64_t now = 0;
  for (const Arrival& arrival : {Arrival{0, "\x1b[200~ab"}, Arrival{400, "c\r"},
                                 Arrival{1500, "d\x1b[201"}, Arrival{1900, "~\x1b[A"}}) {
    now = arrival.at_ms * 1'000'000;
    decoder.Settle(now, events);
    decoder.Feed(arrival.bytes, now, events);
  }
  decoder.Settle(now + KeyDecoder::kPasteQuietNs, events);
  EXPECT_EQ(Describe(events), "97, 98, 99, 13, 100, 0 72");
  for (size_t i = 0; i + 1 < events.size(); ++i) EXPECT_TRUE(events[i].key.pasted) << i;
  EXPECT_FALSE(events.back().key.pasted);
}

// The BIOS reports Alt with a key alike whether or not Shift is held.
TEST(KeyDecoder, AltWithShiftedPunctuationIsAltWithItsKey) {
  const std::string_view kShifted = "!@#$%^&*()_+{}:\"~|<>?";
  const std::string_view kUnshifted = "1234567890-=[];'`\\,./";
  for (size_t i = 0; i < kShifted.size(); ++i) {
    const std::string shifted = Decode(std::string("\x1b") + kShifted[i]);
    EXPECT_EQ(shifted, Decode(std::string("\x1b") + kUnshifted[i])) << "Alt+" << kShifted[i];
    EXPECT_NE(shifted, "") << "Alt+" << kShifted[i];
  }
}

// CTerm answers the device attributes request as itself: an answer like any other, which says
// who answered.
TEST(KeyDecoder, CtermsDeviceAttributesAnswer) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed("a\x1b[=67;84;101;114;109;1;316cb\x1b[?62;22c\x1b[=1;2c", 0, events);
  EXPECT_EQ(Describe(events), "97, attributes, 98, attributes");
  EXPECT_TRUE(events[1].from_cterm());
  EXPECT_FALSE(events[3].from_cterm());
}

// Only an ANSI-BBS terminal's 0x7F is Delete and its ESC O t F5.
TEST(KeyDecoder, AnsiBbsKeysOnlyFromAnAnsiBbsTerminal) {
  EXPECT_EQ(Decode("\x7f\x1bOt", "xterm"), "8, 52");
  EXPECT_EQ(Decode("\x7f\x1bOt", "syncterm"), "0 83, 0 63");
}

// The report of the graphic rendition (DECRQSS), asked for after setting a 24-bit colour: whether
// the terminal kept the colour. Split by the link, it is one report all the same.
TEST(KeyDecoder, ColourReports) {
  EXPECT_EQ(Decode("\x1bP1$r0;38:2::1:2:3m\x1b\\a"), "24-bit colour, 97");  // xterm
  EXPECT_EQ(Decode("\x1bP1$r0;38;2;1;2;3m\x1b\\"), "24-bit colour");
  EXPECT_EQ(Decode("\x1bP1$r0;38;5;16m\x07"), "colour");  // 256 colours: the nearest
  EXPECT_EQ(Decode("\x1bP0$r\x1b\\a"), "97");             // no report: a string, dropped
  EXPECT_EQ(DecodeArrivals({{0, "\x1bP1$r0;38:2"}, {10, ":1:2:3m\x1b"}, {20, "\\b"}}),
            "24-bit colour, 98");
  EXPECT_EQ(Decode("\x1bP1"), "");  // cut short: a string, dropped
}

// The report of the cursor's position, asked for after moving it to the far corner: the
// screen's size. xterm's modified F3 (CSI 1 ; m R) stays a key.
TEST(KeyDecoder, CursorPositionReports) {
  EXPECT_EQ(Decode("\x1b[24;80Ra"), "cursor 24;80, 97");
  EXPECT_EQ(Decode("\x1b[1;2R"), "0 86");  // Shift+F3
}

}  // namespace
}  // namespace omni
