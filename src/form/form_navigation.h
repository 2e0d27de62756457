#pragma once

#include <cstdint>
#include <span>

#include "form/form_pages.h"
#include "platform/save_destination.h"
#include "record/application_record.h"
#include "text_screen/text_screen_writer.h"
#include "toolkit/form.h"
#include "toolkit/hot_key.h"
#include "toolkit/toolkit.h"

namespace omni {

// The FormPage numbers of a category's division pages.
struct DivisionPages {
  uint8_t first, last;
};

// The key hook of every page's form: PgUp and PgDn end the page run (9 and 10), and on the
// General page the board fields follow the SysOp answer (editable unless it is "N").
FormAction ApplicationKeyHook(FormPages& pages, int key_code);

// The application form of a run: its pages over the run's record, drawn through its screen and
// toolkit, saved to its destination.
class ApplicationForm {
 public:
  ApplicationForm(TextScreen& screen, Toolkit& toolkit, ApplicationRecord& record,
                  SaveDestination& destination)
      : screen_(screen),
        toolkit_(toolkit),
        record_(record),
        destination_(destination),
        pages_(toolkit, record) {}

  // Runs the form once for a confirmed category: the General page, every ticked division page
  // of `pages`, and the Essay page, paged with PgUp and PgDn, left with Esc or saved with F10.
  // Every answer stays in the record; the menu screen slides back in at the end. Expects the
  // menu on the screen and the cursor hidden, and leaves the cursor hidden.
  void Run(DivisionPages pages);

  FormPages& pages() { return pages_; }

 private:
  struct PageRun;
  void PreviousPage(PageRun& run);
  void NextPage(PageRun& run);
  void SaveApplication();
  FormAction RunPage(uint8_t page, std::span<HotKey> hot_keys);

  TextScreen& screen_;
  Toolkit& toolkit_;
  ApplicationRecord& record_;
  SaveDestination& destination_;
  FormPages pages_;
};

}  // namespace omni
