/*
 * Tests of how a form run steers focus and ends. A fixture holds three text fields at column 1,
 * rows 1 to 3, each showing and holding 10 characters. The tests cover moving between active
 * fields, the start field, the keys that end a run, hot keys, key hooks and pasted keys, plus the
 * state a new toolkit starts in.
 */
#include "toolkit/form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "base/key_codes.h"
#include "toolkit/text_field.h"
#include "toolkit/toolkit_test_fixture.h"

namespace omni {
namespace {

class FormRun : public ToolkitTest {
 protected:
  FormRun() {
    for (int i = 0; i < 3; ++i) fields_[i] = CreateTextField(toolkit_, 1, 1 + i, 10, 10);
  }
  std::array<std::unique_ptr<TextField>, 3> fields_;
};

// a goes into field 0. Tab skips inactive field 1, so b goes into field 2, and the next Tab wraps
// round so c lands in field 0. Shift+Tab wraps back to field 2 (d), and the last Shift+Tab skips
// field 1 and reaches field 0 (e). Each entry types at the start, which gives "eca" and "db".
TEST_F(FormRun, FieldMovementSkipsInactiveFieldsBothWaysAndWrapsRound) {
  fields_[1]->SetFieldActive(false);
  Keys("a{Tab}b{Tab}c{ShiftTab}d{ShiftTab}e{Esc}");
  Run({fields_[0].get(), fields_[1].get(), fields_[2].get()});
  EXPECT_EQ(fields_[0]->GetFieldValue(), "eca");
  EXPECT_EQ(fields_[1]->GetFieldValue(), "");
  EXPECT_EQ(fields_[2]->GetFieldValue(), "db");
}

// Field 0 is inactive, so the run starts in field 1 and x goes there.
TEST_F(FormRun, StartsInTheFirstActiveField) {
  fields_[0]->SetFieldActive(false);
  Keys("x{Esc}");
  Run({fields_[0].get(), fields_[1].get(), fields_[2].get()});
  EXPECT_EQ(fields_[1]->GetFieldValue(), "x");
}

// F10 ends the run with kFinished and Esc with kEscaped.
TEST_F(FormRun, ControlKeysEndTheRun) {
  Keys("{F10}");
  EXPECT_EQ(Run({fields_[0].get()}), kFinished);
  Keys("{Esc}");
  EXPECT_EQ(Run({fields_[0].get()}), kEscaped);
}

// The hot keys are added before the fields and get their keys before any field does. Down and
// Enter step from field 0 to 1 to 2, two Ups return to field 0 (d typed at its start), and F1 ends
// the run with its own action, 12.
TEST_F(FormRun, HotKeysTakeTheKeyBeforeTheField) {
  HotKey down = CreateHotKey(form_key::kDown, kNextField);
  HotKey enter = CreateHotKey(ascii::kEnter, kNextField);
  HotKey up = CreateHotKey(form_key::kUp, kPreviousField);
  HotKey stop = CreateHotKey(form_key::Extended(scan::kF1), 12);
  Keys("a{Down}b{Enter}c{Up}{Up}d{F1}");
  EXPECT_EQ(Run({&down, &enter, &up, &stop, fields_[0].get(), fields_[1].get(), fields_[2].get()}),
            12);
  EXPECT_EQ(fields_[0]->GetFieldValue(), "da");
  EXPECT_EQ(fields_[1]->GetFieldValue(), "b");
  EXPECT_EQ(fields_[2]->GetFieldValue(), "c");
}

// The pasted newline never reaches the Enter hot key, and the pasted tab never moves the focus;
// both arrive in field 0 as blanks.
TEST_F(FormRun, PastedKeysNeverReachTheHotKeys) {
  HotKey enter = CreateHotKey(ascii::kEnter, kNextField);
  testing::PasteText(machine_.front_end, "a\tb\nc");
  Keys("{Esc}");
  Run({&enter, fields_[0].get(), fields_[1].get()});
  EXPECT_EQ(fields_[0]->GetFieldValue(), "a b c");
  EXPECT_EQ(fields_[1]->GetFieldValue(), "");
}

// The hook sees every key first; it stops the run on F1 with 9 and on 'q' with 17, and its
// "next field" for 'n' is ignored.
std::vector<int> hooked_keys;
// Every code is recorded. F1 and 'q' return actions that end the run; 'n' returns kNextField,
// which the form ignores, so n is typed.
FormAction RecordingHook(Form& /*form*/, int key_code) {
  hooked_keys.push_back(key_code);
  if (key_code == form_key::Extended(scan::kF1)) return 9;
  if (key_code == 'q') return 17;
  if (key_code == 'n') return kNextField;
  return kNoAction;
}

TEST_F(FormRun, KeyHookSeesEveryKeyFirstAndCanEndTheRun) {
  hooked_keys.clear();
  Keys("an{F1}");
  EXPECT_EQ(Run({fields_[0].get(), fields_[1].get()}, RecordingHook), 9);
  // The hook records F1 as 256 plus its scan code.
  EXPECT_EQ(hooked_keys, (std::vector<int>{'a', 'n', 256 + scan::kF1}));
  EXPECT_EQ(fields_[0]->GetFieldValue(), "an");

  // The hook ends the run on q before the field sees it, so the value stays "an".
  Keys("q");
  EXPECT_EQ(Run({fields_[0].get()}, RecordingHook), 17);
  EXPECT_EQ(fields_[0]->GetFieldValue(), "an");
}

// y activates field 1 while being typed into field 0, so the next Tab reaches field 1 (1). Two
// Tabs wrap back to field 0, where n deactivates field 1 again. The following Tab therefore jumps
// to field 2 (2).
TEST_F(FormRun, HookThatSwitchesAFieldTakesEffectFromTheNextKey) {
  static TextField* switched = nullptr;
  switched = fields_[1].get();
  // The lambda captures nothing and reaches the field through the static pointer.
  const KeyHook hook = [](Form&, int key_code) -> FormAction {
    if (key_code == 'y') switched->SetFieldActive(true);
    if (key_code == 'n') switched->SetFieldActive(false);
    return kNoAction;
  };
  fields_[1]->SetFieldActive(false);
  Keys("y{Tab}1{Tab}{Tab}n{Tab}2{Esc}");
  Run({fields_[0].get(), fields_[1].get(), fields_[2].get()}, hook);
  EXPECT_EQ(fields_[1]->GetFieldValue(), "1");
  EXPECT_EQ(fields_[0]->GetFieldValue(), "ny");  // each entry starts at the start
  EXPECT_EQ(fields_[2]->GetFieldValue(), "2");
}

// Constructing a Toolkit leaves the cursor and the text video memory as they were and starts in
// insert mode.
TEST_F(FormRun, ToolkitStartsDrawingNothingWithTheCursorWhereItWas) {
  machine_.pc.MoveCursor(7, 9);
  const std::vector<uint8_t> before(machine_.pc.TextVideoMemory().begin(),
                                    machine_.pc.TextVideoMemory().end());
  const Toolkit fresh(machine_.pc);
  EXPECT_EQ(machine_.pc.CursorPosition(), (CursorPos{7, 9}));
  EXPECT_TRUE(std::equal(before.begin(), before.end(), machine_.pc.TextVideoMemory().begin()));
  EXPECT_TRUE(fresh.InsertMode());
}

}  // namespace
}  // namespace omni
