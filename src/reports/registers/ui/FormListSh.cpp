/*
 * Puts a small conditions page over the run object Sh, which can be started in two ways, by Work
 * or by WorkAuto. Both copy the controls in with take and bring the results back with show_. The
 * form also follows page turns itself, using lastPage_ to notice when the conditions page is left.
 */
#include "reports/registers/ui/FormListSh.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lmw::reports {

TFormListSh::TFormListSh(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormListSh"));
  setWindowTitle(QStringLiteral("Список счетов на оплату"));
  auto* sums = new QGroupBox(QStringLiteral("Показывать суммы"), SheetOptions);
  auto* sl = new QVBoxLayout(sums);
  auto mk = [&](const char* name, const QString& caption) {
    auto* c = new QCheckBox(caption, sums);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(true);
    sl->addWidget(c);
    return c;
  };
  CBoxZC = mk("CBoxZC", QStringLiteral("закупочных цен"));
  CBoxUC = mk("CBoxUC", QStringLiteral("учетных цен"));
  CBoxRC = mk("CBoxRC", QStringLiteral("розничных цен"));
  OptionsBox->addWidget(sums);
  if (RGValRub) {
    // A widget can hold only one layout, so an existing one is reused.
    auto* rl = RGValRub->layout() ? RGValRub->layout() : new QVBoxLayout(RGValRub);
    RBRub = new QRadioButton(QStringLiteral("суммы в рублях"), RGValRub);
    RBVal = new QRadioButton(QStringLiteral("суммы в валюте"), RGValRub);
    RBRub->setChecked(true);
    rl->addWidget(RBRub);
    rl->addWidget(RBVal);
  }
  PrintFN = QStringLiteral("report5-") + objectName() + QStringLiteral(".txt");
  // Leaving the conditions page makes the printed view.
  connect(PCReport, &QTabWidget::currentChanged, this, [this](int now) {
    // currentChanged gives only the new index, so the page being left comes from lastPage_. It is
    // updated before the run starts, so that a page turn made during the run is compared with the
    // right page. If the conditions are page 0, going 0 to 1 starts a run and going 1 to 2 does
    // not.
    const int before = lastPage_;
    lastPage_ = now;
    if (PCReport->widget(before) == SheetOptions && PCReport->widget(now) != SheetOptions) ButtonWorkClick();
  });
  FormCreate();
}

void TFormListSh::take() {
  Sh.CBoxZC = CBoxZC->isChecked();
  Sh.CBoxUC = CBoxUC->isChecked();
  Sh.CBoxRC = CBoxRC->isChecked();
  Sh.RGValRub = RBVal && RBVal->isChecked() ? 1 : 0;
  Sh.ComponentName = objectName();
}

void TFormListSh::show_() {
  PrintFN = Sh.PrintFN;
  LoadPrintFile();
  StGridData = Sh.StGrid;
  ShowStGrid();
}

void TFormListSh::Work() {
  take();
  Sh.Work();
  show_();
}

void TFormListSh::WorkAuto() {
  take();
  Sh.WorkAuto();
  show_();
}

QString TFormListSh::activeSheet() const { return PCReport->currentWidget() ? PCReport->currentWidget()->objectName() : QString(); }

void TFormListSh::setActiveSheet(const QString& name) {
  for (int i = 0; i < PCReport->count(); ++i)
    if (PCReport->widget(i)->objectName() == name) {
      // With signals blocked the handler cannot update lastPage_, so it is set by hand; an unknown
      // name changes nothing.
      lastPage_ = i;  // turning the page here runs nothing
      PCReport->blockSignals(true);
      PCReport->setCurrentIndex(i);
      PCReport->blockSignals(false);
    }
}

}  // namespace lmw::reports
