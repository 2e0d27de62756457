#pragma once

#include <cstdint>

#include "toolkit/form.h"

namespace omni {

// Runs the application form once for a confirmed category: the General page, every ticked
// division page from `first_page` to `last_page`, and the Essay page, paged with PgUp and PgDn,
// left with Esc or saved with F10. Every answer stays in the application record; the menu
// screen slides back in at the end. Expects the menu on the screen and the cursor hidden, and
// leaves the cursor hidden.
struct DivisionPages {
  uint8_t first, last;  // FormPage numbers
};
void RunApplicationForm(DivisionPages pages);
// The same with the pages given last first; the category plays no part.
void RunApplicationForm(uint8_t category, uint8_t last_page, uint8_t first_page);

// The key hook of every page's form: PgUp and PgDn end the page run (9 and 10), and on the
// General page the board fields follow the SysOp answer (editable unless it is "N").
FormAction ApplicationKeyHook(Form& form, int key_code);

}  // namespace omni
