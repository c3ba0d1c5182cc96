/*
 * Adds a specification list to the standard report window and sends its run button through
 * RunToGridPage to Work. Work passes the chosen name to Rep, runs it and, if that succeeds, copies
 * the result grid into the base's StGridData for display.
 */
#include "reports/dashboards/ui/FormRepCubM.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/messages/MessageBox.h"
#include "base/SmallProcs.h"
#include "reports/sales/ui/GridRun.h"
#include "reports/sales/ui/SalesControls.h"

namespace lmw::reports {

TFormRepCubM::TFormRepCubM(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepCubM"));
  setWindowTitle(QStringLiteral("Структура и динамика выполнения спецификации (матрицы)"));
  auto* box = named(new QGroupBox(QStringLiteral("Спецификация"), SheetOptions), "GroupBoxPr");
  (new QVBoxLayout(box))->addWidget(ComBoxPr = named(new QComboBox(box), "ComBoxPr"));
  OptionsBox->addWidget(box);
  if (const int i = PCReport->indexOf(SheetPrint); i >= 0) PCReport->setTabVisible(i, false);
  // Drops the button's existing connections to this window, so that a click does not also start a
  // handler connected earlier.
  disconnect(ButtonWork, nullptr, this, nullptr);
  connect(ButtonWork, &QPushButton::clicked, this, &TFormRepCubM::ButtonWorkClickCubM);
  FormCreate();
  const QStringList names = TRepCubM::SpecNames();
  // The first name carries -1, the others their index: three names get -1, 1 and 2.
  for (int i = 0; i < names.size(); ++i) ComBoxPr->addItem(names[i], i == 0 ? -1 : i);
  ComBoxPr->setCurrentIndex(0);
  setWindowTitle(ModeCaption(windowTitle()));
}

TFormRepCubM::~TFormRepCubM() = default;

void TFormRepCubM::ButtonWorkClickCubM() {
  RunToGridPage(*this, [this] {
    Work();
    return Ran;
  });
}

void TFormRepCubM::Work() {
  Rep.SpecName = ComBoxPr->currentText();
  Rep.progress = RunProgress(this);
  Ran = Rep.Work();
  // A failed run returns before the copy, so StGridData keeps its earlier contents.
  if (!Ran) return;
  StGridData = Rep.StGrid;
  ShowStGrid();
}

}  // namespace lmw::reports
