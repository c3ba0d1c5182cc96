/*
 * Adds a panel of expenses and incomes to the sales dynamics window and works them into the
 * finished grid. Work runs the base report and adds the extra columns; Calc then fills them, and
 * the panel can repeat it without a new run.
 */
#include "reports/sales/dynamics/ui/FormDinamSaleDopA.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "base/SmallProcs.h"
#include "platform/chart/ui/ChartWidget.h"
#include "reports/sales/dynamics/DinamSaleDopA.h"
#include "reports/sales/ui/SalesControls.h"

namespace lmw::reports {

TFormDinamSaleDopA::TFormDinamSaleDopA(QWidget* parent)
    : TFormDinamSale(parent, nullptr, QStringLiteral("FormDinamSaleDopA")) {
  setWindowTitle(ModeCaption(QStringLiteral("Динамика продаж (дополнительный анализ)")));
  auto* panel = named(new QWidget(SheetGrid), "PanelDopA");
  auto* pl = new QGridLayout(panel);
  auto pair = [&](int col, const char* box, const char* text, const char* edit, QCheckBox*& b, QLineEdit*& e) {
    b = named(new QCheckBox(QString::fromUtf8(text), panel), box);
    e = named(new QLineEdit(panel), edit);
    pl->addWidget(b, 0, col);
    pl->addWidget(e, 1, col);
    // Unlike toggled, clicked is not sent by setChecked, so setting a box from code starts no
    // calculation.
    connect(b, &QCheckBox::clicked, this, [this] { Calc(); });
  };
  pair(0, "CBoxMinus01", "расходы 1", "EdMinus01", CBoxMinus01, EdMinus01);
  pair(1, "CBoxMinus02", "расходы 2", "EdMinus02", CBoxMinus02, EdMinus02);
  pair(2, "CBoxPlus01", "доходы 1", "EdPlus01", CBoxPlus01, EdPlus01);
  pair(3, "CBoxPlus02", "доходы 2", "EdPlus02", CBoxPlus02, EdPlus02);
  pair(4, "CBoxPlus03", "доходы 3", "EdPlus03", CBoxPlus03, EdPlus03);
  CBoxNulRows = named(new QCheckBox(QStringLiteral("Пропускать пустые строки"), panel), "CBoxNul");
  pl->addWidget(CBoxNulRows, 0, 5);
  connect(CBoxNulRows, &QCheckBox::clicked, this, [this] { Calc(); });
  ButRef = named(new QPushButton(QStringLiteral("Обновить"), panel), "ButRef");
  pl->addWidget(ButRef, 1, 5);
  connect(ButRef, &QPushButton::clicked, this, [this] { Calc(); });
  if (auto* box = qobject_cast<QBoxLayout*>(SheetGrid->layout())) box->insertWidget(0, panel);
  // This window shows no chart.
  const int chart = PCReport->indexOf(ChartDinam->parentWidget());
  // removeTab takes the page out without deleting it, so ChartDinam stays valid for the inherited
  // Work, which still passes it on.
  if (chart >= 0) PCReport->removeTab(chart);
}

void TFormDinamSaleDopA::Work() {
  TFormDinamSale::Work();
  // The columns go in once per run, after the base has put its grid in place. Calc relies on the
  // row count kept here.
  RepRowCount = AddDopAColumns(StGridData);
  Calc();
}

void TFormDinamSaleDopA::Calc() {
  if (StGridData.rows < 1 || StGridData.cols < 12) return;  // no run yet
  DopAmounts a;
  // Both arrays use one order, expenses at 0 and 1 and incomes at 2 to 4, so one index joins a
  // text with its box.
  QLineEdit* edits[] = {EdMinus01, EdMinus02, EdPlus01, EdPlus02, EdPlus03};
  QCheckBox* boxes[] = {CBoxMinus01, CBoxMinus02, CBoxPlus01, CBoxPlus02, CBoxPlus03};
  for (size_t i = 0; i < 5; ++i) {
    a.text[i] = edits[i]->text();
    a.on[i] = boxes[i]->isChecked();
  }
  a.skipEmpty = CBoxNulRows->isChecked();
  ItSumA = CalcDopA(StGridData, RepRowCount, a);
  // A text that is empty after the calculation empties its edit too.
  for (size_t i = 0; i < 5; ++i)
    if (a.text[i].isEmpty() && !edits[i]->text().isEmpty()) edits[i]->clear();
  // The current page is put back after the redraw, so a click on the panel does not move the user
  // elsewhere.
  QWidget* shown = PCReport->currentWidget();
  ShowStGrid();
  PCReport->setCurrentWidget(shown);
}

}  // namespace lmw::reports
