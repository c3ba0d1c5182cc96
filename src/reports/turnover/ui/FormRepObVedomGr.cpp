/*
 * Shows the turnover sheet by client groups as a grid that can be exported or printed. The
 * constructor builds the options and replaces the run button's handler, since this statement opens
 * the grid and not a text page. Work() passes the checked options and a base date to Core, then
 * copies the resulting grid into StGridData, which printing uses.
 */
#include "reports/turnover/ui/FormRepObVedomGr.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "base/SmallProcs.h"
#include "common/ui/fields/NamedListFill.h"
#include "model/clients/KlientLookup.h"
#include "platform/report/Report.h"
#include "reports/framework/RepConditions.h"
#include "store/NamedLists.h"

namespace lmw::reports {

TFormRepObVedomGr::TFormRepObVedomGr(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepObVedomGr"));
  setWindowTitle(QStringLiteral("Оборотно-сальдовая ведомость по группам клиентов"));
  if (BKl) BKl->setVisible(false);
  if (LabKl) LabKl->setVisible(false);
  auto* box = new QGroupBox(SheetOptions);
  auto* lay = new QVBoxLayout(box);
  CBoxDivGr = new QCheckBox(QStringLiteral("Разбивка по группам клиентов"), box);
  CBoxDivGr->setObjectName(QStringLiteral("CBoxDivGr"));
  lay->addWidget(CBoxDivGr);
  auto* grBox = new QGroupBox(QStringLiteral("Детализация только по группам"), box);
  auto* grLay = new QVBoxLayout(grBox);
  CLBoxGrup = new QListWidget(grBox);
  CLBoxGrup->setObjectName(QStringLiteral("CLBoxGrup"));
  grLay->addWidget(CLBoxGrup);
  lay->addWidget(grBox);
  CBoxSortGr = new QCheckBox(QStringLiteral("Сортировка по товарным группам"), box);
  CBoxSortGr->setObjectName(QStringLiteral("CBoxSortGr"));
  lay->addWidget(CBoxSortGr);
  auto* selBox = new QGroupBox(QStringLiteral("Только выбранные товарные группы"), box);
  auto* selLay = new QVBoxLayout(selBox);
  CLBoxSelGr = new QListWidget(selBox);
  CLBoxSelGr->setObjectName(QStringLiteral("CLBoxSelGr"));
  selLay->addWidget(CLBoxSelGr);
  lay->addWidget(selBox);
  OptionsBox->addWidget(box);
  // The statement has no text page: the run opens the grid.
  if (const int i = PCReport->indexOf(SheetPrint); i >= 0) PCReport->setTabVisible(i, false);
  // Without this the inherited handler would still run on the same click, next to the one
  // connected below.
  disconnect(ButtonWork, nullptr, this, nullptr);
  connect(ButtonWork, &QPushButton::clicked, this, &TFormRepObVedomGr::ButtonWorkClickGr);
  // Creates a named action in the grid's context menu; the ActionsContextMenu policy below builds
  // that menu from the actions added to the grid.
  auto act = [&](const char* name, const QString& text, auto slot) {
    auto* a = new QAction(text, this);
    a->setObjectName(QString::fromLatin1(name));
    StGrid->addAction(a);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  StGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  MenuExpotExcel = act("MenuExpotExcel", QStringLiteral("Экспорт в Excel"), [this] { ExpExcelStGrid(true); });
  MenuExpotExcelWithZag = act("MenuExpotExcelWithZag", QStringLiteral("Экспорт в Excel с заголовком"),
                              [this] { MenuExpotExcelWithZagClick(); });
  MenuPrintP = act("MenuPrintP", QStringLiteral("Печать (портрет)"), [this] { PrintFR(0); });
  MenuPrintA = act("MenuPrintA", QStringLiteral("Печать (альбом)"), [this] { PrintFR(1); });
  FormCreate();
  // Only codes from 101 to 999 that have a name get a row. The code is kept in UserRole because
  // gaps make row numbers useless as codes.
  for (int32_t g = 101; g <= 999; ++g) {
    const QString name = NameKl(g, false);
    if (name.trimmed().isEmpty()) continue;
    auto* item = new QListWidgetItem(QString::number(g) + QLatin1Char(' ') + name, CLBoxGrup);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(Qt::UserRole, g);
  }
  FillCheckListGrup(CLBoxSelGr, namedLists().GrupNames);
  setWindowTitle(ModeCaption(windowTitle()));
}

TFormRepObVedomGr::~TFormRepObVedomGr() = default;

QString TFormRepObVedomGr::Heading() const {
  // The dates are taken from the fields at the moment of the call, so the heading follows the
  // fields even if they changed after the last run.
  return windowTitle() + QStringLiteral(" с ") + MEDataB->text() + QStringLiteral(" по ") + MEDataE->text();
}

void TFormRepObVedomGr::ButtonWorkClickGr() {
  // A date field that still has the focus has not been left yet, so its exit handler is called by
  // hand before the run uses the period.
  if (MEDataB->hasFocus()) MEDataBExit();
  if (MEDataE->hasFocus()) MEDataEExit();
  ButtonWork->setFocus();
  try {
    // A failed run shows its message and returns, so neither the log call nor the switch to the
    // grid page happens.
    Work();
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
    return;
  }
  InLog(0);
  PCReport->setCurrentWidget(SheetGrid);
}

void TFormRepObVedomGr::Work() {
  TObVedomGr& c = Core;
  c.CBoxDivGr = CBoxDivGr->isChecked();
  c.CBoxSortGr = CBoxSortGr->isChecked();
  // The core lives as long as the window, so its lists are emptied first; otherwise selections
  // would pile up from run to run.
  c.CheckedGoodsGroups.clear();
  for (int i = 0; i < CLBoxSelGr->count(); ++i)
    if (CLBoxSelGr->item(i)->checkState() == Qt::Checked)
      c.CheckedGoodsGroups.push_back(CLBoxSelGr->item(i)->data(Qt::UserRole).toInt());
  c.ClientGroups.clear();
  // Unlike the goods groups, where only checked codes are passed, the client groups go over in
  // full, each with its check state: a checked 101 and an unchecked 102 become (101, true) and
  // (102, false).
  for (int i = 0; i < CLBoxGrup->count(); ++i)
    c.ClientGroups.emplace_back(CLBoxGrup->item(i)->data(Qt::UserRole).toInt(),
                                CLBoxGrup->item(i)->checkState() == Qt::Checked);
  // Its own base date for its own start, as the other statements take it,
  // not whatever another statement set last.
  const TParamRec& p = ParamRec();
  c.BaseDate = GetDatDadezRep(EncodeDateSafe(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)));
  c.Work();
  // Copied before ShowStGrid(), and PrintFR() later builds its report from the same copy.
  StGridData = c.StGrid;
  ShowStGrid();
}

void TFormRepObVedomGr::MenuExpotExcelWithZagClick() { ExpExcelStGridWithZag(true, Heading()); }

bool TFormRepObVedomGr::PrintFR(int CodeP) {
  // CodeP 1 prints landscape and 0 portrait. The report is held in a member because the viewer
  // gets only a raw pointer; the next call replaces it. If no report could be built, nothing is
  // shown and the result is false.
  fr_ = BuildGridReport(StGridData, Heading(), CodeP == 1);
  if (!fr_) return false;
  ShowFastReport(fr_.get());
  return true;
}

}  // namespace lmw::reports
