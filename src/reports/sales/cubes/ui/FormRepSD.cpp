/*
 * Sets up the window for the structural dynamics of sales and passes its conditions to Rep. The
 * constructor adds the controls, hides parts of the base window and redirects the run button and
 * two export entries. Work() runs Rep and, when that succeeds, showRep() copies the result into
 * StGridData. The exports put another grid into StGridData for a moment and then call showRep() to
 * bring the normal one back.
 */
#include "reports/sales/cubes/ui/FormRepSD.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/messages/MessageBox.h"
#include "base/SmallProcs.h"
#include "common/ui/fields/NamedListFill.h"
#include "reports/sales/ui/GridRun.h"
#include "reports/sales/ui/SalesControls.h"

namespace lmw::reports {

TFormRepSD::TFormRepSD(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepSD"));
  setWindowTitle(QStringLiteral("Структурная динамика продаж"));
  auto* own = new QWidget(SheetOptions);
  auto* g = new QGridLayout(own);
  auto box = [&](const char* name, const char* title, QWidget* w, int row, int col) {
    auto* b = named(new QGroupBox(QString::fromUtf8(title), own), name);
    (new QVBoxLayout(b))->addWidget(w);
    w->setParent(b);
    g->addWidget(b, row, col);
  };
  ComBoxDiv = named(new QComboBox(own), "ComBoxDiv");
  // Work() passes the index, not the text, to the reader: 0 is a week, 1 a month, 2 a quarter. New
  // entries must keep these positions.
  ComBoxDiv->addItems({QStringLiteral("неделя"), QStringLiteral("месяц"), QStringLiteral("квартал")});
  ComBoxMg = named(new QComboBox(own), "ComBoxMg");
  ComBoxCen = named(new QComboBox(own), "ComBoxCen");
  ComBoxCen->addItems({QStringLiteral("продажные"), QStringLiteral("закупочные")});
  CLBoxKl = named(new QListWidget(own), "CLBoxKl");
  box("GroupBoxDiv", "Разбивка", ComBoxDiv, 0, 0);
  box("GroupBoxMg", "Менеджер", ComBoxMg, 1, 0);
  box("GroupBoxCen", "Цены", ComBoxCen, 2, 0);
  box("GroupBoxKl", "Группы клиентов", CLBoxKl, 0, 1);
  OptionsBox->addWidget(own);
  for (QWidget* w : std::initializer_list<QWidget*>{BKl, BSh, LabKl, LabSh})
    if (w) w->setVisible(false);
  if (const int i = PCReport->indexOf(SheetPrint); i >= 0) PCReport->setTabVisible(i, false);
  // Drops the button's existing connections to this window, so that a click runs only
  // ButtonWorkClickSD().
  disconnect(ButtonWork, nullptr, this, nullptr);
  connect(ButtonWork, &QPushButton::clicked, this, &TFormRepSD::ButtonWorkClickSD);
  // The exports take the numbers without thousands separators.
  for (QAction* a : PMenuG->actions()) {
    // The entries are found by their visible text. It must equal the base menu's caption exactly,
    // or the entry keeps its old handler and exports the grid as shown.
    if (a->text() == QStringLiteral("Экспорт в Excel")) {
      // With all other arguments null this removes each connection of the action, whoever receives
      // it, so only the new handler runs.
      disconnect(a, nullptr, nullptr, nullptr);
      connect(a, &QAction::triggered, this, &TFormRepSD::MenuExpotExcelClick);
    } else if (a->text() == QStringLiteral("Экспорт в OpenOffice.org Calc")) {
      disconnect(a, nullptr, nullptr, nullptr);
      connect(a, &QAction::triggered, this, &TFormRepSD::MenuExpotCalcClick);
    }
  }
  MenuFixKl = PMenuG->addAction(QStringLiteral("Фиксировать колонку клиентов"));
  MenuFixKl->setObjectName(QStringLiteral("MenuFixKl"));
  MenuFixKl->setCheckable(true);
  connect(MenuFixKl, &QAction::triggered, this, &TFormRepSD::MenuFixKlClick);
  FormCreate();
  ComBoxDiv->setCurrentIndex(0);
  ComBoxCen->setCurrentIndex(0);
  FillManagers(ComBoxMg);
  for (const auto& [text, code] : TRepSD::KlGroupItems()) {
    auto* it = new QListWidgetItem(text, CLBoxKl);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    // The group's code travels with the item, and Work() collects it from there for the ticked
    // rows.
    it->setData(Qt::UserRole, code);
  }
  setWindowTitle(ModeCaption(windowTitle()));
}

TFormRepSD::~TFormRepSD() = default;

// Hands the helper a callable that runs the report and reports through Ran whether there is a
// result.
void TFormRepSD::ButtonWorkClickSD() {
  RunToGridPage(*this, [this] {
    Work();
    return Ran;
  });
}

// Copies the conditions into Rep.C and runs it. When Rep.Work() returns false, the grid from the
// previous run stays as it was.
void TFormRepSD::Work() {
  TRepSD::Cond& c = Rep.C;
  c.Div = ComBoxDiv->currentIndex();
  c.MgCode = ComBoxMg->currentIndex() < 0 ? 1000 : ComBoxMg->currentData().toInt();
  c.Purchase = ComBoxCen->currentIndex() == 1;
  // Rep.C outlives the run, so without clearing, the codes would pile up: group 3 ticked in two
  // runs would be listed twice.
  c.KlGroups.clear();
  for (int i = 0; i < CLBoxKl->count(); ++i)
    if (CLBoxKl->item(i)->checkState() == Qt::Checked) c.KlGroups << CLBoxKl->item(i)->data(Qt::UserRole).toInt();
  Rep.progress = RunProgress(this);
  Ran = Rep.Work();
  if (Ran) showRep();
}

// Restores the display from Rep.StGrid. The copy overwrites fixedCols, so the menu's choice is
// applied again.
void TFormRepSD::showRep() {
  StGridData = Rep.StGrid;
  StGridData.fixedCols = MenuFixKl->isChecked() ? 1 : 0;
  ShowStGrid();
}

// Changes only the number of fixed columns; the contents need no new copy from Rep.
void TFormRepSD::MenuFixKlClick() {
  StGridData.fixedCols = MenuFixKl->isChecked() ? 1 : 0;
  ShowStGrid();
}

// The base export works on StGridData, so the export version takes its place for the call.
// showRep() must follow, or that version would stay in the window.
void TFormRepSD::MenuExpotExcelClick() {
  StGridData = Rep.ExportGrid();
  ExpExcelStGrid(false);
  showRep();
}

void TFormRepSD::MenuExpotCalcClick() {
  StGridData = Rep.ExportGrid();
  ExpCalcStGrid();
  showRep();
}

}  // namespace lmw::reports
