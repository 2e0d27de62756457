// omniapp in a web page: the program on an emulated PC whose display is the page's canvas, its
// saved application a download.
#include "frontends/browser/browser_front_end.h"
#include "frontends/browser/download_destination.h"
#include "frontends/browser/embedded_font.h"
#include "frontends/browser/page_bridge.h"
#include "platform/process_exit.h"
#include "shell/program_flow.h"

int main() {
  omni::BrowserFrontEnd front_end(omni::EmbeddedVgaFont());
  omni::DownloadDestination downloads;
  omni::ProcessExit outcome;
  try {
    omni::RunOmniAppSession(front_end, downloads);
  } catch (const omni::ProcessExit& exit) {
    outcome = exit;
  }
  omni::page::ProgramEnded(outcome.code, outcome.report);
  return outcome.code;
}
