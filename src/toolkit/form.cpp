#include "toolkit/form.h"

namespace omni {
namespace {

// The cursor shows insert mode as the underline and overwrite as a block.
constexpr int kBlockCursorStart = 0, kBlockCursorEnd = 15;

// How long a refused key shows its flash.
constexpr int kRefusalFlashMs = 100;

void PlaceCursor(Pc& pc, const CursorPlace& place) {
  pc.MoveCursor(place.column, place.row);
  if (place.overwrite) {
    pc.SetCursorShape(kBlockCursorStart, kBlockCursorEnd);
  } else {
    pc.ShowCursor();
  }
}

// A refused key flashes the item, unless more keys are already waiting (pasted text running
// over): then only the last refusal of the run flashes, and no key waits on the flashes.
void SignalRefusal(Pc& pc, const FormItem& item) {
  if (pc.KeyWaiting()) return;
  item.Draw(Look::kRefused);
  pc.Delay(kRefusalFlashMs);
}

}  // namespace

Form CreateForm(Toolkit& toolkit) {
  return Form(toolkit);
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
    if (focus) PlaceCursor(toolkit_->pc(), items_[*focus]->Cursor());
    const KeyInput key = toolkit_->ReadFormKey();
    const FormAction hooked = hook_ ? hook_(*this, key.code) : kNoAction;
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
      SignalRefusal(toolkit_->pc(), *items_[*focus]);
    }
  }
}

}  // namespace omni
