#include "toolkit/toolkit.h"

#include "base/key_codes.h"
#include "platform/pc.h"
#include "toolkit/form_item.h"

namespace omni {
namespace {

struct ToolkitState {
  FieldColours colours;
  bool insert_mode = true;
  int last_key = 0;
};

ToolkitState& State() {
  static ToolkitState state;
  return state;
}

}  // namespace

void InitialiseToolkit() {
  State() = ToolkitState{};
}

void SetFieldColours(const FieldColours& colours) {
  State().colours = colours;
}

void SetFieldColours(uint8_t normal, uint8_t focused, uint8_t area, uint8_t inactive) {
  SetFieldColours({.normal = normal, .focused = focused, .area = area, .inactive = inactive});
}

const FieldColours& CurrentFieldColours() {
  return State().colours;
}

int LastKey() {
  return State().last_key;
}

bool InsertMode() {
  return State().insert_mode;
}
void ToggleInsertMode() {
  State().insert_mode = !State().insert_mode;
}

KeyInput ReadFormKey() {
  KeyStroke key{.character = ReadKeyCode()};
  if (key.character == 0) key.scan = ReadKeyCode();
  const KeyInput input{ToolkitKeyCode(key), LastKeyPasted()};
  State().last_key = input.code;
  return input;
}

}  // namespace omni
