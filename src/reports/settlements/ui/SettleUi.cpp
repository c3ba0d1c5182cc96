/*
 * Gives the settlement windows their common steps: showing a finished run, reading and setting
 * radio groups, reporting progress and opening the settlement card on a client.
 */
#include "reports/settlements/ui/SettleUi.h"

#include <QGroupBox>
#include <QRadioButton>
#include <memory>

#include "common/ui/windows/FormDuma.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/ui/FormRepStandart.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

void ShowSettleViews(TFormRepStandart& w, const QString& printFN, const RepGrid& grid) {
  w.PrintFN = printFN;
  w.LoadPrintFile();
  w.StGridData = grid;
  w.ShowStGrid();
}

int RadioIndex(QGroupBox* box) {
  if (!box) return 0;
  // The index follows the order of the child buttons, so reordering their creation changes the
  // codes passed to the reports. A null box and a group with nothing checked both give 0, the same
  // as the first button.
  const auto items = box->findChildren<QRadioButton*>();
  for (int i = 0; i < items.size(); ++i)
    if (items[i]->isChecked()) return i;
  return 0;
}

void SetRadioIndex(QGroupBox* box, int index) {
  if (!box) return;
  const auto items = box->findChildren<QRadioButton*>();
  if (index >= 0 && index < items.size()) items[index]->setChecked(true);
}

std::function<void(int, int)> SettleProgress(QWidget* owner) {
  // std::function needs a copyable callable and unique_ptr is not copyable, hence the shared
  // holder. Copies of the hook drive one window, which also goes away with the last copy if no
  // negative stage arrives.
  auto holder = std::make_shared<std::unique_ptr<TFormDuma>>();
  return [owner, holder](int stage, int percent) {
    if (stage < 0) {
      holder->reset();
      return;
    }
    if (!*holder) {
      *holder = std::make_unique<TFormDuma>(owner);
      (*holder)->show();
    }
    (*holder)->SetGProc(percent);
  };
}

void OpenMoveKlModal(QWidget* owner, int32_t kod) {
  TParamRec& p = ParamRec();
  const int32_t kept = p.k;
  // Puts the client back from the destructor, so it happens on each way out, also when no window
  // is created or an exception passes through.
  struct Restore {
    TParamRec& p;
    int32_t k;
    ~Restore() { p.k = k; }
  } restore{p, kept};
  p.k = kod;
  shell::WindowRequest req;
  req.className = QStringLiteral("TFormMoveKl");
  req.subsystem = 21;
  req.owner = owner;
  if (QObject* w = shell::windowRegistry().create(req)) shell::ShowWindowModal(w);
}

}  // namespace lmw::reports
