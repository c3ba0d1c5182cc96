#include "reports/sales/ui/GridRun.h"

#include <QPushButton>
#include <QTabWidget>
#include <exception>

#include "base/messages/MessageBox.h"
#include "reports/framework/ui/FormRepStandart.h"

namespace lmw::reports {

void RunToGridPage(TFormRepStandart& w, const std::function<bool()>& work) {
  if (w.MEDataB->hasFocus()) w.MEDataBExit();
  if (w.MEDataE->hasFocus()) w.MEDataEExit();
  w.ButtonWork->setFocus();
  bool ran = false;
  try {
    ran = work();
  } catch (const std::exception& e) {
    // A store error ends the run; the run has given back its lock, files,
    // copy switch and progress window on the way out.
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
    return;
  }
  if (!ran) return;
  w.InLog(0);
  w.PCReport->setCurrentWidget(w.SheetGrid);
}

}  // namespace lmw::reports
