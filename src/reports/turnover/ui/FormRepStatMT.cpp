/*
 * Runs the statistics of goods movements with a typed stock multiplier. The multiplier field turns
 * commas into points while the user types, and Work passes its text through ReadMult into Rep
 * before the run. A click that leaves the conditions page starts the report through
 * ButtonWorkClick.
 */
#include "reports/turnover/ui/FormRepStatMT.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/SmallProcs.h"

namespace lmw::reports {

TFormRepStatMT::TFormRepStatMT(QWidget* parent) : TFormRepStandart(parent), Rep(std::make_unique<TRepStatMTRun>()) {
  setObjectName(QStringLiteral("FormRepStatMT"));
  setWindowTitle(QStringLiteral("Статистика перемещений товаров"));
  auto* box = new QGroupBox(SheetOptions);
  auto* l = new QVBoxLayout(box);
  l->addWidget(new QLabel(QStringLiteral("Умножать остаток на "), box));
  EdMult = new QLineEdit(box);
  EdMult->setObjectName(QStringLiteral("EdMult"));
  l->addWidget(EdMult);
  // textEdited comes from the user's typing and not from setText, so the replacement in
  // EdMultKeyPress does not call itself again.
  connect(EdMult, &QLineEdit::textEdited, this, [this] { EdMultKeyPress(); });
  OptionsBox->addWidget(box);
  PrintFN = QStringLiteral("StatMT-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  const int grid = PCReport->indexOf(SheetGrid);
  if (grid >= 0) PCReport->removeTab(grid);
  connect(PCReport->tabBar(), &QTabBar::tabBarClicked, this, [this](int to) { PCReportChanging(to); });
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepStatMT::EdMultKeyPress() {
  const QString t = EdMult->text();
  if (!t.contains(QLatin1Char(','))) return;
  // setText moves the cursor to the end, so its place is kept and restored. One character replaces
  // one, so the place stays valid: "1,5" with the cursor at 2 becomes "1.5" with the cursor at 2.
  const int at = EdMult->cursorPosition();
  EdMult->setText(QString(t).replace(QLatin1Char(','), QLatin1Char('.')));
  EdMult->setCursorPosition(at);
}

void TFormRepStatMT::PCReportChanging(int to) {
  const int options = PCReport->indexOf(SheetOptions);
  // The current page is still the old one when the click arrives; -1 means that no tab was hit.
  if (PCReport->currentIndex() == options && to != options && to >= 0) ButtonWorkClick();
}

void TFormRepStatMT::Work() {
  Rep->M = TRepStatMTRun::ReadMult(EdMult->text());
  Rep->ComponentName = objectName();
  Rep->Work();
  PrintFN = Rep->PrintFN;
  LoadPrintFile();
}

}  // namespace lmw::reports
