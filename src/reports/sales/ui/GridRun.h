#pragma once
// The run button of a report window whose result is its grid: the date
// edits keep what was typed, the button takes the focus, the run; a failure
// is shown as a message, a run that went through is logged and its grid
// page shown. work answers false for a run it refused (its own message).
#include <functional>

namespace lmw::reports {

class TFormRepStandart;

void RunToGridPage(TFormRepStandart& w, const std::function<bool()>& work);

}  // namespace lmw::reports
