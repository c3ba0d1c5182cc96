/*
 * Runs the revaluation act register through Rp and shows its print file and grid. There are no
 * conditions of its own beyond the sums choice, so Work passes that directly, without a separate
 * reading step.
 */
#include "reports/registers/ui/FormListRp.h"

#include <QAction>
#include <QGroupBox>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "reports/registers/ui/RegisterWindows.h"

namespace lmw::reports {

TFormListRp::TFormListRp(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormListRp"));
  setWindowTitle(QStringLiteral("Список актов переоценки по поставщику"));
  if (RGValRub) AddSumsChoice(RGValRub, RBRub, RBVal);
  MenuVideo = AddShowDocumentAction(StGrid, this);
  connect(MenuVideo, &QAction::triggered, this, [this] { MenuVideoClick(); });
  connect(StGrid, &QTableWidget::cellDoubleClicked, this, [this] { MenuVideoClick(); });
  PrintFN = QStringLiteral("report4-") + objectName() + QStringLiteral(".txt");
  Rp.Progress = ProgressOf(this);
  RunOnLeavingConditions(this);
  FormCreate();
}

void TFormListRp::showEvent(QShowEvent* e) {
  // ModeCaption is fed the current title, so a second pass would work on its own result; shown_
  // prevents that.
  if (!e->spontaneous() && !shown_) {
    shown_ = true;
    if (RGValRub) RGValRub->setVisible(globals().FlagUseVal);
    setWindowTitle(ModeCaption(windowTitle()));
  }
  TFormRepStandart::showEvent(e);
}

void TFormListRp::Work() {
  // A checked RBVal counts only while its group is not hidden relative to the form; otherwise the
  // run gets 0. RBVal is tested first, and it is set only when RGValRub exists.
  Rp.RGValRub = RBVal && RBVal->isChecked() && RGValRub->isVisibleTo(this) ? 1 : 0;
  Rp.ComponentName = objectName();
  Rp.StartTime = StartTime;
  Rp.Work();
  PrintFN = Rp.PrintFN;
  LoadPrintFile();
  StGridData = Rp.StGrid;
  ShowStGrid();
  PCReport->setCurrentWidget(SheetPrint);
}

void TFormListRp::MenuVideoClick() {
  int n = 0;
  if (CurrentDocNumber(StGrid, n)) VideoDoc(4, n);
}

}  // namespace lmw::reports
