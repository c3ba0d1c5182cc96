/*
 * Wraps a TRepSaleViro02 in the turnover sheet's window and adds a list of goods groups to its
 * conditions page. The constructor hands the report to the base class and fills the list, and each
 * showing by the program ticks it from saved settings. take() copies the ticks into the report,
 * and Work() lets the base do its run before putting the report's heading lines on screen.
 */
#include "exchange/makers/familyb/ui/FormRepSaleViro02.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/familyb/FamilyBWindows.h"
#include "exchange/makers/familyb/RepSaleViro02.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "reports/framework/RepConditions.h"
#include "shell/WindowRegistry.h"

namespace lmw::maker {

TFormRepSaleViro02::TFormRepSaleViro02(QWidget* parent)
    : TFormRepObVedom(parent, std::make_unique<TRepSaleViro02>(), QStringLiteral("FormRepSaleViro02"),
                      QStringLiteral("Отчет о продажах и остатках (Зарнецкий)"), false) {
  CBoxDopKol->setText(QStringLiteral("Количество в доп. единицах (МП)"));
  for (QCheckBox* c : {CBoxZC, CBoxRC, CBoxDopKol}) c->setVisible(false);
  Label4 = new QLabel(QStringLiteral("Только выбранные тов.группы"), SheetOptions);
  Label4->setObjectName(QStringLiteral("Label4"));
  OptionsBox->addWidget(Label4);
  CLBoxSelGr = new QListWidget(SheetOptions);
  CLBoxSelGr->setObjectName(QStringLiteral("CLBoxSelGr"));
  OptionsBox->addWidget(CLBoxSelGr);
  finishCreate();
  FillMakerGroupList(CLBoxSelGr);
  AttachClusterMenu(CLBoxSelGr);
  reports::ParamRec().k_set.clear();
  // The statement is its grid: the print page's tab is hidden, and a run
  // (by the button or by leaving the conditions page) opens the grid.
  PCReport->setTabVisible(PCReport->indexOf(SheetPrint), false);
  connect(ButtonWork, &QPushButton::clicked, this, [this] { PCReport->setCurrentWidget(SheetGrid); });
  // Setting the grid page fires this signal again, but the current page is then no longer
  // SheetPrint, so the second call does nothing and the switch ends there.
  connect(PCReport, &QTabWidget::currentChanged, this, [this](int now) {
    if (PCReport->widget(now) == SheetPrint) PCReport->setCurrentWidget(SheetGrid);
  });
}

// The unchecked cast holds only while Ved is the TRepSaleViro02 given to the base in the
// constructor.
TRepSaleViro02& TFormRepSaleViro02::Viro() { return static_cast<TRepSaleViro02&>(*Ved); }

void TFormRepSaleViro02::LoadRepParam() {
  // The row is TFormRepSaleViro01's, not this window's; if it is not found, the ticks stay as they
  // are.
  const MakerWindowRow* row = FindMakerWindowB(QStringLiteral("TFormRepSaleViro01"));
  if (row) TickMakerGroups(CLBoxSelGr, LoadMakerIni(*row, MakerGroupCodes(CLBoxSelGr)));
}

void TFormRepSaleViro02::showEvent(QShowEvent* e) {
  TFormRepObVedom::showEvent(e);
  // Spontaneous show events come from the window system, as when a minimized window is restored;
  // reloading then would throw away ticks changed by hand.
  if (!e->spontaneous()) LoadRepParam();
}

void TFormRepSaleViro02::SetFlagL3() {
  // The tree offers the goods under the groups as well.
  FlagL3 = true;
  ReportCode = 3;
  Models.clear();
}

void TFormRepSaleViro02::take() {
  TFormRepObVedom::take();
  TRepSaleViro02& v = Viro();
  v.StSelModel = Models.StSelModel;
  // The report object outlives a run, so without this a second run with groups 5 and 7 ticked
  // would hold 5, 7, 5, 7.
  v.CheckedGroups.clear();
  for (int i = 0; i < CLBoxSelGr->count(); ++i)
    if (CLBoxSelGr->item(i)->checkState() == Qt::Checked)
      v.CheckedGroups.push_back(CLBoxSelGr->item(i)->data(Qt::UserRole).toInt());
}

void TFormRepSaleViro02::Work() {
  TFormRepObVedom::Work();
  MemoTop->setPlainText(Viro().MemoTop.join(QLatin1Char('\n')));
  MemoTop->setVisible(true);
}

void registerRepSaleViro02(shell::WindowRegistry& r) {
  // An owner that is not a widget casts to null, and the window then opens without a parent.
  r.add(QStringLiteral("TFormRepSaleViro02"), 35, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepSaleViro02(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::maker
