/*
 * Runs the turnover sheet and serves as the base of its family: the options go into the core, the
 * core works, and its text and grid are then shown. Work() calls the virtual take(), so a derived
 * window can add its own conditions without repeating the run.
 */
#include "reports/stock/ui/moves/FormRepObVedom.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/SmallProcs.h"

namespace lmw::reports {

TFormRepObVedom::TFormRepObVedom(QWidget* parent, std::unique_ptr<TObVedom> core, const QString& name,
                                 const QString& caption, bool finish)
    : TFormRepStandart(parent), Ved(core ? std::move(core) : std::make_unique<TObVedom>()) {
  setObjectName(name);
  setWindowTitle(caption);
  auto mk = [&](const char* objName, const QString& text) {
    auto* c = new QCheckBox(text, SheetOptions);
    c->setObjectName(QString::fromLatin1(objName));
    OptionsBox->addWidget(c);
    return c;
  };
  CBoxZC = mk("CBoxZC", QStringLiteral("Суммы по закупочные ценам"));
  CBoxRC = mk("CBoxRC", QStringLiteral("Суммы по розничные ценам"));
  CBoxDopKol = mk("CBoxDopKol", QStringLiteral("Количество в дополнительных единицах (МП)"));
  PrintFN = QStringLiteral("obved-") + objectName() + QStringLiteral(".txt");
  // Leaving the conditions page makes the report; the page change itself
  // always goes through.
  connect(PCReport, &QTabWidget::currentChanged, this, [this](int now) {
    // lastPage_ is updated before the run, so a page change during it is not mistaken for leaving
    // the conditions again.
    const int before = lastPage_;
    lastPage_ = now;
    if (PCReport->widget(before) == SheetOptions && PCReport->widget(now) != SheetOptions) ButtonWorkClick();
  });
  if (finish) finishCreate();
}

void TFormRepObVedom::finishCreate() {
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepObVedom::take() {
  Ved->CBoxZC = CBoxZC->isChecked();
  Ved->CBoxRC = CBoxRC->isChecked();
  Ved->CBoxDopKol = CBoxDopKol->isChecked();
  Ved->ComponentName = objectName();
}

void TFormRepObVedom::Work() {
  take();
  Ved->Work();
  showResults();
}

void TFormRepObVedom::showResults() {
  PrintFN = Ved->PrintFN;
  LoadPrintFile();
  StGridData = Ved->StGrid;
  ShowStGrid();
  // The tab is hidden after every run, once ShowStGrid has filled the page, so GridPage can be
  // changed after construction and is obeyed at the next run.
  if (!GridPage) PCReport->setTabVisible(PCReport->indexOf(SheetGrid), false);
}

}  // namespace lmw::reports
