#pragma once

#include <optional>

#include "toolkit/form_item.h"

namespace omni {

// A key that, when it reaches this item of a form, gives an action.
class HotKey final : public FormItem {
 public:
  friend HotKey CreateHotKey(int key_code, FormAction action);

  std::optional<FormAction> ActionFor(int code) const override;

 private:
  HotKey(int key_code, FormAction action) : key_code_(key_code), action_(action) {}

  int key_code_;
  FormAction action_;
};

HotKey CreateHotKey(int key_code, FormAction action);

// The keys every form understands: F10 finishes, Esc escapes, Tab and Shift+Tab move to the next
// and the previous field.
class ControlKeys final : public FormItem {
 public:
  friend ControlKeys CreateControlKeys();

  std::optional<FormAction> ActionFor(int code) const override;

 private:
  ControlKeys() = default;
};

ControlKeys CreateControlKeys();

}  // namespace omni
