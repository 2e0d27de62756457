// The whole program, from power-on to its end, on the virtual clock with a random key script,
// in a scratch directory of its own. Besides running clean under the sanitizers, every input must
// keep these:
// - The program ends only its own ways: 0 after the closing screen, 255 after Ctrl-Break, or the
//   code of an input/output error; or it is still waiting for a key when the script runs out.
// - Every file it writes is an application file named after its abbreviation: CR LF lines, the
//   banner, each section's box heading and number of lines in their fixed order, the fixed columns
//   of the General section's paired answers, at most fifteen essay lines of at most 78
//   characters, and the closing box.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "appfile/application_file_name.h"
#include "appfile/application_file_texts.h"
#include "appfile/application_sections.h"
#include "platform/dos_files.h"
#include "record/application_record.h"
#include "testing/pc/fuzz_support.h"
#include "testing/pc/headless_pc.h"
#include "testing/pc/scratch_directory.h"
#include "testing/program/whole_program.h"

namespace omni {
namespace {

namespace fs = std::filesystem;
using testing::RequireProperty;

// Keys come a little apart, but the first once the title has run, and a key after one that may
// start a slide or a fade once that has ended, so that most land where they are typed. (Keys
// typed meanwhile would wait in the keyboard buffer, or be lost when it is full, as on the PC.)
constexpr int64_t kKeyGapNs = 20'000'000;
constexpr int64_t kTitleNs = 5'300'000'000;
constexpr int64_t kSlideNs = 1'000'000'000;
// Enough keys for several form runs; more only make an execution slow.
constexpr std::size_t kMostKeys = 1500;

bool MayStartASlide(const testing::FuzzKey& key) {
  return !key.key.pasted && (testing::EndsPageRun(key) || key.key == CharacterKey(ascii::kEnter) ||
                             key.key == CharacterKey(ascii::kSpace));
}

// The exit codes the program may end with.
bool IsProgramExitCode(int code) {
  constexpr int kInputOutputErrors[] = {kDiskWriteError, EACCES, ENOENT, EINVAL, ENXIO,
                                        EISDIR,          EFBIG,  EROFS,  EMFILE, EIO};
  return code == 0 || code == 255 ||
         std::ranges::find(kInputOutputErrors, code) != std::end(kInputOutputErrors);
}

std::vector<std::string> CrLfLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    RequireProperty(end != std::string_view::npos, "the file does not end with CR LF");
    const std::string_view line = text.substr(0, end);
    RequireProperty(line.find_first_of("\r\n") == std::string_view::npos,
                    "a line holds a CR or LF");
    lines.emplace_back(line);
    text.remove_prefix(end + 2);
  }
  return lines;
}

// Reads the application file a line at a time, each expectation naming what broke.
class FileLines {
 public:
  explicit FileLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  bool AtEnd() const { return next_ == lines_.size(); }
  const std::string& Peek(std::size_t ahead = 0) const {
    static const std::string kPastTheEnd = "(past the end)";
    return next_ + ahead < lines_.size() ? lines_[next_ + ahead] : kPastTheEnd;
  }
  const std::string& Take(const std::string& what) {
    RequireProperty(!AtEnd(), "the file ends before " + what);
    return lines_[next_++];
  }
  void Expect(std::string_view line, const std::string& what) {
    RequireProperty(Take(what) == line, what + " is not \"" + std::string(line) + "\"");
  }
  void ExpectHeading(const SectionHeading& heading, const std::string& section) {
    Expect(heading.top, section + " heading's top line");
    Expect(heading.title, section + " heading's title line");
    Expect(kHeadingSideLine, section + " heading's side line");
    Expect(kHeadingBottomLine, section + " heading's bottom line");
    Expect("", section + " heading's empty line");
  }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

bool StartsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

// A formatted phone of the picture's length: its brackets in place.
void CheckPhone(std::string_view phone, std::string_view picture, const std::string& what) {
  RequireProperty(phone.size() == picture.size(), what + " is not as long as its picture");
  for (std::size_t i = 0; i < picture.size(); ++i) {
    if (picture[i] == '[' || picture[i] == ']') {
      RequireProperty(phone[i] == picture[i], what + " lacks a bracket of its picture");
    }
  }
}

// The General section: its labels, and the columns of the paired lines' second answers, which
// the two-character abbreviation and the 22-character formatted phones fix. Gives the
// abbreviation.
std::string CheckGeneralSection(FileLines& file) {
  constexpr std::string_view kPhone = "[###][###############]", kBoardPhone = "[###][############]";
  constexpr std::size_t kSecondLabelColumn = 42;  // 16 for the label, 26 for answer and blanks
  file.ExpectHeading(kGeneralHeading, "General");
  RequireProperty(StartsWith(file.Take("handle line"), "Handle        : "), "handle label");
  const std::string& abbreviation_line = file.Take("abbreviation line");
  // One or two characters, the second never a blank (trailing blanks are removed).
  const std::string abbreviation =
      abbreviation_line.substr(16, abbreviation_line.find(' ', 17) - 16);
  RequireProperty(!abbreviation.empty() && abbreviation.size() <= 2, "abbreviation's length");
  RequireProperty(abbreviation_line.substr(0, kSecondLabelColumn + 16) ==
                      "Abbreviation  : " + abbreviation +
                          std::string(kSecondLabelColumn - 16 - abbreviation.size(), ' ') +
                          " Years BBSing : ",
                  "abbreviation line's columns");
  RequireProperty(StartsWith(file.Take("real name line"), "Real Name     : "), "real name label");

  const std::string voice = file.Take("voice phone line");
  RequireProperty(StartsWith(voice, "Voice Phone   : "), "voice phone label");
  CheckPhone(voice.substr(16, kPhone.size()), kPhone, "voice phone");
  const bool sysop = voice.substr(38) == "     SysOp?       : Yes";
  RequireProperty(sysop || voice.substr(38) == "     SysOp?       : No", "SysOp answer's place");
  for (const auto& [label, board_label] : {std::pair{"Data Phone    : ", " BBS Name     : "},
                                           std::pair{"Daytime Phone : ", " BBS Phone    : "}}) {
    const std::string line = file.Take(label);
    RequireProperty(StartsWith(line, label), std::string(label) + "label");
    CheckPhone(line.substr(16, kPhone.size()), kPhone, label);
    RequireProperty(line.substr(38, 4) == "    ", std::string(label) + "fill");
    if (!sysop) {
      RequireProperty(line.size() == kSecondLabelColumn, "board answers written for a non-SysOp");
      continue;
    }
    RequireProperty(line.substr(kSecondLabelColumn, 16) == board_label, "board label's place");
    if (std::string_view(board_label) == " BBS Phone    : ") {
      CheckPhone(line.substr(kSecondLabelColumn + 16), kBoardPhone, "board phone");
    }
  }
  RequireProperty(StartsWith(file.Take("email line"), "Email Address : "), "email label");
  RequireProperty(StartsWith(file.Take("city line"), "City, State   : "), "city label");
  RequireProperty(StartsWith(file.Take("groups line"), "Previous Groups: "), "groups label");
  file.Expect("Comments: ", "comments label");
  file.Take("comments");
  file.Expect("", "General section's last line");
  return abbreviation;
}

void CheckApplicationFile(const std::string& name, const std::string& text) {
  FileLines file(CrLfLines(text));
  for (std::string_view line : kBannerLines) file.Expect(line, "banner");

  const std::string abbreviation = CheckGeneralSection(file);
  RequireProperty(name == ApplicationFileName(abbreviation),
                  "file name and abbreviation differ: " + name);

  int last_division = 0;
  while (file.Peek() != kEssayHeading.top || file.Peek(1) != kEssayHeading.title) {
    int division = 1;
    while (division <= kDivisionCount && kDivisionHeadings[division].title != file.Peek(1)) {
      ++division;
    }
    RequireProperty(division <= kDivisionCount, "neither a division's heading nor the essay's");
    RequireProperty(division > last_division, "division sections out of order");
    last_division = division;
    const std::string section = "division " + std::to_string(division);
    file.ExpectHeading(kDivisionHeadings[division], section);
    for (const SectionLine& line : DivisionSection(division, ApplicationRecord{}).lines) {
      RequireProperty(StartsWith(file.Take(section + " line"), line.label),
                      section + " line's label");
    }
  }

  file.ExpectHeading(kEssayHeading, "Essay");
  int essay_lines = 0;
  while (!file.Peek().empty() && file.Peek() != kClosingLines.front()) {
    RequireProperty(file.Take("essay").size() <= 78, "an essay line is longer than 78 characters");
    ++essay_lines;
  }
  RequireProperty(essay_lines <= kEssayLineCount, "more essay lines than the essay has");
  file.Expect("", "the line after the essay");
  for (std::string_view line : kClosingLines) file.Expect(line, "closing box");
  RequireProperty(file.AtEnd(), "lines after the closing box");
}

// The scratch directory the program runs in, made once for the fuzzing process.
const testing::ScratchDirectory& Scratch() {
  static const testing::ScratchDirectory directory;
  return directory;
}

void FuzzWholeProgram(std::span<const uint8_t> data) {
  std::vector<testing::FuzzKey> keys = testing::DecodeFuzzKeys(data, true);
  keys.resize(std::min(keys.size(), kMostKeys));
  testing::HeadlessSession machine;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const int64_t gap = i == 0 ? kTitleNs : MayStartASlide(keys[i - 1]) ? kSlideNs : kKeyGapNs;
    testing::TypeFuzzKey(machine.front_end, keys[i], gap);
  }

  // The program saves into the current directory; the fuzzer's own paths are relative to the
  // directory it started in, so that is the current one again before anything can fail.
  const fs::path home = fs::current_path();
  fs::current_path(Scratch().path());
  std::optional<int> exit_code;
  try {
    exit_code = testing::RunWholeProgram(machine.session);
  } catch (const KeyScriptExhausted&) {
    // Still waiting for a key: a script may end anywhere.
  }
  fs::current_path(home);

  if (exit_code)
    RequireProperty(IsProgramExitCode(*exit_code), "exit code " + std::to_string(*exit_code));
  for (const std::string& name : Scratch().Entries()) {
    const fs::path path = Scratch().path() / name;
    const std::string text = testing::ReadFile(path);
    fs::remove(path);
    CheckApplicationFile(name, text);
  }
}

}  // namespace
}  // namespace omni

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  omni::FuzzWholeProgram(std::span(data, size));
  return 0;
}
