// Random keys into the form's pages, a page run at a time as the form runs them: the fields of
// the General page and of a division page, and the essay's text area. Besides running clean under
// the sanitizers, every input must keep these:
// - No key loses essay text: a typed character adds itself or is refused, and a refusal changes
//   nothing; Enter and leaving the page add or take no character, a deletion takes at most one,
//   other keys change nothing. So the fifteen lines of 78 characters hold everything typed.
// - The area shows what the record's lines hold, with the dots after the text, and the cursor
//   stays inside it.
// - Leaving the essay and opening it again (which re-flows the unchanged text) changes no line
//   and leaves every ended line ended.
// - A page's fields open again showing what they showed when the page was left.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "form/form_navigation.h"
#include "form/form_pages.h"
#include "platform/pc.h"
#include "record/application_record.h"
#include "testing/pc/fuzz_support.h"
#include "testing/pc/headless_pc.h"
#include "toolkit/form.h"
#include "toolkit/hot_key.h"
#include "toolkit/screen_cells.h"
#include "toolkit/text_area.h"
#include "toolkit/toolkit.h"

namespace omni {
namespace {

using testing::FuzzKey;
using testing::RequireProperty;

constexpr int64_t kKeyGapNs = 1'000'000;
// Enough keys to fill the essay several times over; more only make an execution slow.
constexpr std::size_t kMostKeys = 1500;
constexpr int kEssayColumn = 2, kEssayRow = 8, kEssayWidth = 78;

using EssayText = std::array<std::string, kEssayLineCount>;

EssayText RecordedEssay(const ApplicationRecord& record) {
  EssayText text;
  for (int i = 0; i < kEssayLineCount; ++i) text[i] = record.essay_lines[i].view();
  return text;
}

// How many of each character other than a blank the essay holds.
std::array<int, 256> NonBlankCounts(const EssayText& text) {
  std::array<int, 256> counts{};
  for (const std::string& line : text) {
    for (const char c : line) {
      if (c != ' ') ++counts[static_cast<uint8_t>(c)];
    }
  }
  return counts;
}

// A key handed to the essay, checked once its effect shows (when the next key arrives, or when
// the run has ended).
struct PendingEssayKey {
  EssayText before;
  int code = 0;
  bool pasted = false;
  bool insert_mode = true;
  bool leaves = false;  // the key ended the run, and the area was left
};

void CheckEssayKey(const PendingEssayKey& key, const EssayText& after) {
  const std::array<int, 256> counts_before = NonBlankCounts(key.before);
  const std::array<int, 256> counts_after = NonBlankCounts(after);
  int added = 0, removed = 0, added_character = -1;
  for (int c = 0; c < 256; ++c) {
    if (counts_after[c] > counts_before[c]) {
      added += counts_after[c] - counts_before[c];
      added_character = c;
    }
    removed += std::max(0, counts_before[c] - counts_after[c]);
  }
  if (key.leaves || key.code == ascii::kEnter) {
    RequireProperty(added == 0 && removed == 0,
                    "Enter or leaving the essay added or lost a character");
    return;
  }
  const bool pasted_tab = key.pasted && key.code == ascii::kTab;
  if (IsTypeable(key.code) || pasted_tab) {
    const int typed = pasted_tab ? ' ' : key.code;
    RequireProperty(added == 0 || (added == 1 && added_character == typed),
                    "typing added some other character");
    RequireProperty(removed == 0 || (removed == 1 && !key.insert_mode), "typing lost a character");
    if (added == 0 && removed == 0 && typed != ' ') {
      RequireProperty(after == key.before, "refused typing changed the essay");
    }
    return;
  }
  if (!key.pasted && (key.code == ascii::kBackspace || key.code == form_key::kDelete)) {
    RequireProperty(added == 0 && removed <= 1, "a deletion took more than one character");
    return;
  }
  RequireProperty(after == key.before, "a key that edits nothing changed the essay");
}

// What the essay held, and which of its lines were ended, when its page was last left.
struct LeftEssay {
  EssayText text;
  std::array<bool, kEssayLineCount> ended{};
};

// One form's pages over a record of their own, run a page at a time as the form runs them.
class FormEditingRun {
 public:
  FormEditingRun() {
    machine_.pc.SetTextMode3();
    toolkit_.SetFieldColours(8, 15, 8, 8);
  }

  // One page run over `keys` (which end with a key that ends the run).
  void RunPage(uint8_t page, std::span<const FuzzKey> keys) {
    machine_.pc.SetTextMode3();
    pages_.BuildPage(page);
    if (page == kEssayPage) {
      if (left_essay_) {
        RequireProperty(RecordedEssay(record_) == left_essay_->text,
                        "reopening the essay changed its lines");
        for (int i = 0; i < kEssayLineCount; ++i) {
          RequireProperty(!left_essay_->ended[i] || EssayArea().LineEnded(i),
                          "a line ended when the essay was left no longer ends when it is "
                          "reopened");
        }
      }
      pending_.reset();
    }
    for (const FuzzKey& key : keys) testing::TypeFuzzKey(machine_.front_end, key, kKeyGapNs);
    ControlKeys control_keys = CreateControlKeys();
    Form form = CreateForm(toolkit_);
    form.AddToForm(control_keys);
    for (FormItem* item : pages_.PageItems()) form.AddToForm(*item);
    // Every key the run reads passes the hook first, in the order typed.
    std::size_t next_key = 0;
    form.SetKeyHook([&](Form& /*form*/, int key_code) {
      const bool pasted = keys[next_key++].key.pasted;
      if (page == kEssayPage) CheckEssayBefore(key_code, pasted);
      return ApplicationKeyHook(pages_, key_code);
    });
    form.RunForm();

    if (page == kEssayPage) {
      // The key that ended the run reached no item: what it did was leave the area.
      const EssayText text = RecordedEssay(record_);
      pending_->leaves = true;
      CheckEssayKey(*pending_, text);
      left_essay_ = LeftEssay{text};
      for (int i = 0; i < kEssayLineCount; ++i) left_essay_->ended[i] = EssayArea().LineEnded(i);
      return;
    }
    const std::string shown = RestingFields();
    pages_.StorePage(page);
    machine_.pc.SetTextMode3();
    pages_.BuildPage(page);
    RequireProperty(RestingFields() == shown,
                    "a page's fields open showing something else than was left");
  }

 private:
  // The area's rows show the record's lines, dots after the text, and the cursor stands inside.
  void CheckEssayScreen(const EssayText& text) {
    const std::span<const uint8_t> memory = machine_.pc.TextVideoMemory();
    for (int i = 0; i < kEssayLineCount; ++i) {
      RequireProperty(std::ssize(text[i]) <= kEssayWidth, "an essay line is longer than the area");
      for (int column = 0; column < kEssayWidth; ++column) {
        const std::size_t cell = (kEssayRow + i - 1) * 160 + (kEssayColumn - 1 + column) * 2;
        const char expected = column < std::ssize(text[i]) ? text[i][column] : '.';
        RequireProperty(memory[cell] == static_cast<uint8_t>(expected),
                        "the area shows something other than the essay's lines");
      }
    }
    const CursorPos cursor = machine_.pc.CursorPosition();
    RequireProperty(cursor.column >= kEssayColumn && cursor.column <= kEssayColumn + kEssayWidth &&
                        cursor.row >= kEssayRow && cursor.row < kEssayRow + kEssayLineCount,
                    "the cursor left the essay's area");
  }

  // Checks what the key before did, now that it shows, and keeps this one to check next.
  void CheckEssayBefore(int key_code, bool pasted) {
    const EssayText now = RecordedEssay(record_);
    if (pending_) CheckEssayKey(*pending_, now);
    CheckEssayScreen(now);
    pending_ = PendingEssayKey{now, key_code, pasted, toolkit_.InsertMode()};
  }

  TextArea& EssayArea() { return dynamic_cast<TextArea&>(*pages_.PageItems().front()); }

  std::string ScreenGlyphs() {
    std::string glyphs;
    for (int row = 1; row <= 25; ++row) glyphs += testing::ScreenRowText(machine_.pc, row);
    return glyphs;
  }

  // Every field of the page drawn as it rests, with the SysOp answer left out: an emptied SysOp
  // field opens again as "N" by design.
  std::string RestingFields() {
    for (FormItem* item : pages_.PageItems()) item->Draw(Look::kPlain);
    std::string glyphs = ScreenGlyphs();
    if (pages_.GeneralPageSysOpFields()) glyphs[(18 - 1) * 80 + (64 - 1)] = '?';
    return glyphs;
  }

  testing::HeadlessPc machine_;
  Toolkit toolkit_{machine_.pc};
  ApplicationRecord record_;
  FormPages pages_{toolkit_, record_};
  std::optional<PendingEssayKey> pending_;
  std::optional<LeftEssay> left_essay_;
};

void FuzzFormEditing(std::span<const uint8_t> data) {
  // The run's pages: General, one division page (chosen by the first byte) and the Essay.
  const std::array<uint8_t, 3> pages = {kGeneralPage, static_cast<uint8_t>(1 + data[0] % 9),
                                        kEssayPage};
  std::vector<FuzzKey> keys = testing::DecodeFuzzKeys(data.subspan(1), false);
  keys.resize(std::min(keys.size(), kMostKeys));
  if (keys.empty() || !testing::EndsPageRun(keys.back())) {
    keys.push_back({CharacterKey(ascii::kEscape)});
  }

  // PgDn and PgUp move along the pages, Esc goes back to the first (a new form run), F10 stays.
  FormEditingRun run;
  std::size_t page = 0;
  auto run_start = keys.begin();
  while (run_start != keys.end()) {
    const auto run_end = std::find_if(run_start, keys.end(), testing::EndsPageRun) + 1;
    run.RunPage(pages[page], std::span(run_start, run_end));
    const KeyStroke end = (run_end - 1)->key;
    if (end == ExtendedKey(scan::kPageDown)) page = std::min(page + 1, pages.size() - 1);
    if (end == ExtendedKey(scan::kPageUp) && page > 0) --page;
    if (end == CharacterKey(ascii::kEscape)) page = 0;
    run_start = run_end;
  }
}

}  // namespace
}  // namespace omni

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > 0) omni::FuzzFormEditing(std::span(data, size));
  return 0;
}
