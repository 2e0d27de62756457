#include "toolkit/form.h"

#include "platform/pc.h"

namespace omni {
namespace {

// The cursor shows insert mode as the underline and overwrite as a block.
constexpr int kBlockCursorStart = 0, kBlockCursorEnd = 15;

// How long a refused key shows its flash.
constexpr int kRefusalFlashMs = 100;

void PlaceCursor(const CursorPlace& place) {
  MoveCursor(place.column, place.row);
  if (place.overwrite) {
    SetCursorShape(kBlockCursorStart, kBlockCursorEnd);
  } else {
    ShowCursor();
  }
}

// A refused key flashes the item, unless more keys are already waiting (pasted text running
// over): then only the last refusal of the run flashes, and no key waits on the flashes.
void SignalRefusal(const FormItem& item) {
  if (KeyWaiting()) return;
  item.Draw(Look::kRefused);
  Delay(kRefusalFlashMs);
}

}  // namespace

Form CreateForm() {
  return Form();
}

void Form::DrawItems(std::optional<std::size_t> focus) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    items_[i]->Draw(i == focus ? Look::kFocused : Look::kPlain);
  }
}

std::optional<std::size_t> Form::FirstFocus() const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->CanFocus()) return i;
  }
  return std::nullopt;
}

std::size_t Form::NextFocus(std::size_t from, int step) const {
  const std::size_t count = items_.size();
  for (std::size_t i = 1; i < count; ++i) {
    const std::size_t candidate = (from + (step > 0 ? i : count - i)) % count;
    if (items_[candidate]->CanFocus()) return candidate;
  }
  return from;
}

std::optional<FormAction> Form::KeyItemAction(int code) const {
  for (const FormItem* item : items_) {
    if (const std::optional<FormAction> action = item->ActionFor(code)) return action;
  }
  return std::nullopt;
}

void Form::MoveFocus(std::optional<std::size_t>& focus, int step) {
  if (!focus) return;
  const std::size_t next = NextFocus(*focus, step);
  if (next == *focus) return;
  items_[*focus]->Leave();
  focus = next;
  items_[*focus]->Enter();
}

FormAction Form::RunForm() {
  std::optional<std::size_t> focus = FirstFocus();
  if (focus) items_[*focus]->Enter();
  while (true) {
    DrawItems(focus);
    if (focus) PlaceCursor(items_[*focus]->Cursor());
    const KeyInput key = ReadFormKey();
    const FormAction hooked = hook_ != nullptr ? hook_(*this, key.code) : kNoAction;
    if (!key.pasted) {
      std::optional<FormAction> action = EndsRun(hooked) ? hooked : KeyItemAction(key.code);
      if (action && EndsRun(*action)) {
        if (focus) items_[*focus]->Leave();
        return *action;
      }
      if (action == kNextField || action == kPreviousField) {
        MoveFocus(focus, action == kNextField ? 1 : -1);
      }
      if (action) continue;
    }
    if (focus && items_[*focus]->HandleKey(key) == KeyResult::kRefused) {
      SignalRefusal(*items_[*focus]);
    }
  }
}

}  // namespace omni
