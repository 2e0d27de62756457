// Must not build: the display effects lie below the form.
#include "form/form_pages.h"
