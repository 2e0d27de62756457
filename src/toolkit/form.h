#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "toolkit/form_item.h"

namespace omni {

class Form;

// Called by a form run with every key before any item sees it. A
// result that ends a run ends it with that code; any other result lets the key go on.
using KeyHook = std::function<FormAction(Form& form, int key_code)>;

// A set of items run together: fields and text areas taking focus in the order they were added,
// and keys (hot keys, control keys) that steer the run.
class Form {
 public:
  friend Form CreateForm(Toolkit& toolkit);

  // The form keeps a reference: the item must outlive the form's runs.
  void AddToForm(FormItem& item) { items_.push_back(&item); }
  void SetKeyHook(KeyHook hook) { hook_ = std::move(hook); }

  // Draws every item and edits in the first item that takes focus until a key gives an action
  // that ends the run; returns that action. For each key: the key hook first, then the key items
  // in order (next and previous field move the focus over the items that take it, from the last
  // round to the first and back), then the item with focus. Pasted keys skip the key items: they
  // are always text for the item with focus. Typing the item refuses flashes it.
  FormAction RunForm();

 private:
  explicit Form(Toolkit& toolkit) : toolkit_(&toolkit) {}

  void DrawItems(std::optional<std::size_t> focus) const;
  std::optional<std::size_t> FirstFocus() const;
  std::size_t NextFocus(std::size_t from, int step) const;
  void MoveFocus(std::optional<std::size_t>& focus, int step);
  std::optional<FormAction> KeyItemAction(int code) const;

  Toolkit* toolkit_;
  std::vector<FormItem*> items_;
  KeyHook hook_;
};

Form CreateForm(Toolkit& toolkit);

}  // namespace omni
