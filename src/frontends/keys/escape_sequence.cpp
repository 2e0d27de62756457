#include "frontends/keys/escape_sequence.h"

#include <algorithm>
#include <optional>

#include "frontends/keys/alt_prefix.h"
#include "frontends/keys/control_sequence.h"
#include "frontends/keys/key_sequences.h"
#include "frontends/keys/utf8_character.h"

namespace omni::key_decoding {
namespace {

constexpr std::string_view kCtermName = "=67;84;101;114;109";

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
  // CTerm's answer to it: CSI = 67;84;101;114;109 (the letters of its name) ; version c.
  if (body.final_byte == 'c' && body.parameters.starts_with('=')) {
    return {body.end, body.parameters.starts_with(kCtermName) ? Step::Meaning::kCtermAttributes
                                                              : Step::Meaning::kNothing};
  }
  const std::optional<Parameters> parameters = ParseParameters(body.parameters);
  if (!parameters) return Dropped(body.end);
  // The cursor position report, CSI row ; column R, where a modified F3 is CSI 1 ; m R.
  if (body.final_byte == 'R' && parameters->count == 2 && (*parameters)[0] > 1) {
    Step report{body.end, Step::Meaning::kCursorReport};
    report.report = {(*parameters)[0], (*parameters)[1]};
    return report;
  }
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
  const auto key = WithModifiers(key_sequences::Ss3Letter(body.final_byte, r.ansi_bbs), modifier);
  return key ? KeyStep(body.end, *key) : Dropped(body.end);
}

// DCS 1 $ r ... m ST: the terminal's report of its graphic rendition (DECRQSS), asked for after
// setting a 24-bit foreground: whether it kept the colour tells whether it has 24-bit colour.
// Other strings are left to the caller (length 0); one that may yet become the report waits.
Step SettingReport(std::string_view s, const Reading& r) {
  constexpr std::string_view kReport = "1$r";
  const std::string_view body = s.substr(2);
  const size_t end = body.find_first_of("\x07\x1b");
  const std::string_view so_far = body.substr(0, end);
  if (!so_far.starts_with(kReport.substr(0, std::min(so_far.size(), kReport.size())))) return {};
  // The report is short: a longer string is some other, and is dropped as strings are.
  constexpr size_t kLongestReport = 64;
  if (so_far.size() > kLongestReport) return {};
  if (end == std::string_view::npos || (body[end] == kEsc && end + 1 == body.size())) {
    return r.settle ? Step{} : Step{0, Step::Meaning::kWaitForReport};
  }
  const size_t terminator = body[end] == kEsc ? 2 : 1;
  if (terminator == 2 && body[end + 1] != '\\') return {};
  if (!so_far.starts_with(kReport) || !so_far.ends_with('m')) return {};
  const bool true_colour = so_far.find("38:2:1:2:3") != std::string_view::npos ||
                           so_far.find("38:2::1:2:3") != std::string_view::npos ||
                           so_far.find("38;2;1;2;3") != std::string_view::npos;
  return {2 + end + terminator,
          true_colour ? Step::Meaning::kTrueColourReport : Step::Meaning::kOtherColourReport};
}

Step Escape(std::string_view s, const Reading& r);

// ESC ESC ...: rxvt's Alt with a cursor or function key (ESC ESC [ A); otherwise Alt+Esc, as xterm
// sends it. Two presses of Esc come apart, each settled alone.
Step EscapeAfterEscape(std::string_view s, const Reading& r) {
  if (s.size() == 2) return r.settle ? KeyStep(2, kAltEscKey, Skip::kAfterEscape) : kWait;
  if (s[2] != '[' && s[2] != 'O') return KeyStep(2, kAltEscKey);
  const Step inner = Escape(s.substr(1), r);
  // A terminal's answer right behind the Esc key: the Esc stands alone.
  if (inner.meaning == Step::Meaning::kDeviceAttributes ||
      inner.meaning == Step::Meaning::kCtermAttributes) {
    return KeyStep(1, kEscKey);
  }
  return AfterAltPrefix(inner);
}

// ESC ...: a sequence, a string, or Alt with the key that follows. A lone ESC is the Esc key.
Step Escape(std::string_view s, const Reading& r) {
  if (s.size() == 1) return r.settle ? KeyStep(1, kEscKey, Skip::kAfterEscape) : kWait;
  if (s[1] == '[') return Csi(s, r);
  if (s[1] == 'O') return Ss3(s, r);
  if (s[1] == kEsc) return EscapeAfterEscape(s, r);
  if (s[1] == 'P' && s.size() > 2 && s[2] != kEsc) {
    const Step report = SettingReport(s, r);
    if (report.length > 0 || report.meaning == Step::Meaning::kWaitForReport) {
      return report.length > 0 ? report : kWait;
    }
  }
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

}  // namespace

bool IsStringIntroducer(char c) {
  return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_';
}

Step NextKey(std::string_view s, const Reading& r) {
  return s[0] == kEsc ? Escape(s, r) : Utf8Character(s, r.settle);
}

}  // namespace omni::key_decoding
