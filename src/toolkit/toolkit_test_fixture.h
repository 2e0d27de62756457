#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/pc.h"
#include "testing/pc/headless_pc.h"
#include "testing/pc/key_notation.h"
#include "toolkit/form.h"
#include "toolkit/hot_key.h"
#include "toolkit/toolkit.h"

namespace omni {

// A text screen, the toolkit in the colours of the application form, and a form run over items
// with the control keys first (so a script ends with {Esc} or {F10}).
class ToolkitTest : public ::testing::Test {
 protected:
  ToolkitTest() {
    machine_.pc.SetTextMode3();
    toolkit_.SetFieldColours(8, 15, 8, 8);
  }

  void Keys(std::string_view script) { testing::TypeKeyNotation(machine_.front_end, script); }

  FormAction Run(std::initializer_list<FormItem*> items, KeyHook hook = nullptr) {
    Form form = CreateForm(toolkit_);
    form.AddToForm(control_keys_);
    for (FormItem* item : items) form.AddToForm(*item);
    form.SetKeyHook(hook);
    return form.RunForm();
  }

  // `count` characters of row `row` from column `column`.
  std::string ScreenText(int column, int row, int count) {
    return testing::ScreenRowText(machine_.pc, row).substr(column - 1, count);
  }

  testing::HeadlessPc machine_;
  Toolkit toolkit_{machine_.pc};
  ControlKeys control_keys_ = CreateControlKeys();
};

}  // namespace omni
