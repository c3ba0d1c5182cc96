/*
 * Shows the profit and loss report by goods groups as an editable grid, with a second tab for the
 * settings lines that define its groups. Refreshing passes the edited lines, month and branch to
 * the report object, which computes the cells; showCells then copies them into the grid. An edit
 * in the grid goes back through cellChanged to the report object. The filling_ flag separates the
 * window's own writes to the grid from those of the user.
 */
#include "reports/sales/structures/ui/FormRepGroupPL.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/dates/DateTime.h"
#include "base/messages/MessageBox.h"
#include "common/ui/grids/GridExport.h"
#include "platform/sys/Clock.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/structures/ui/FormRepSaleOstSum.h"
#include "reports/sales/ui/SalesControls.h"
#include "reports/sales/structures/ui/SettingLinesEdit.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

TFormRepGroupPL::TFormRepGroupPL(QWidget* owner) : TFormFundament(owner), Rep(std::make_unique<TRepGroupPL>()) {
  setObjectName(QStringLiteral("FormRepGroupPL"));
  setWindowTitle(QStringLiteral("Прибыли и убытки по товарным группам"));
  auto* l = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Месяц"), this));
  DTPSel = named(new QDateEdit(this), "DTPSel");
  DTPSel->setDisplayFormat(QStringLiteral("MMMM yyyy"));
  DTPSel->setCalendarPopup(true);
  const QDate today = sys::clock().today();
  // The field displays only month and year, so it starts on the first day of the month.
  DTPSel->setDate(QDate(today.year(), today.month(), 1));
  top->addWidget(DTPSel);
  top->addWidget(new QLabel(QStringLiteral("Филиал"), this));
  ComBoxBO = named(new QComboBox(this), "ComBoxBO");
  ComBoxBO->setMinimumWidth(200);
  top->addWidget(ComBoxBO);
  ButRef = named(new QPushButton(QStringLiteral("Обновить"), this), "ButRef");
  top->addWidget(ButRef);
  top->addStretch(1);
  l->addLayout(top);
  PageC = named(new QTabWidget(this), "PageC");
  SGRep = named(new QTableWidget(TRepGroupPL::kRows, 2, this), "SGRep");
  SGRep->horizontalHeader()->hide();
  SGRep->verticalHeader()->hide();
  SGRep->verticalHeader()->setDefaultSectionSize(15 + 6);
  PageC->addTab(SGRep, QStringLiteral("Отчет"));
  auto* setup = new QWidget(this);
  auto* sl = new QVBoxLayout(setup);
  ValEdit = new SettingLinesEdit(QStringLiteral("Товарная группа"), QStringLiteral("Список кодов"), setup);
  sl->addWidget(ValEdit, 1);
  auto* sb = new QHBoxLayout;
  BSave = named(new QPushButton(QStringLiteral("Сохранить настройки"), setup), "BSave");
  ButSort = named(new QPushButton(QStringLiteral("Сортировка по алфавиту"), setup), "ButSort");
  sb->addWidget(BSave);
  sb->addWidget(ButSort);
  sb->addStretch(1);
  sl->addLayout(sb);
  PageC->addTab(setup, QStringLiteral("Настройки"));
  l->addWidget(PageC, 1);

  PMenuStG = named(new QMenu(this), "PMenuStG");
  PMenuStG->addAction(QStringLiteral("Экспорт в Excel"), this, [this] { MenuExportExcelStGClick(); })
      ->setObjectName(QStringLiteral("MenuExportExcelStG"));
  PMenuStG->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"), this, [this] { MenuExpotCalcStGClick(); })
      ->setObjectName(QStringLiteral("MenuExpotCalcStG"));
  PMenuStG->addSeparator();
  MenuFixCol = PMenuStG->addAction(QStringLiteral("Зафиксировать 1-ю колонку"));
  MenuFixCol->setObjectName(QStringLiteral("MenuFixCol"));
  MenuFixCol->setCheckable(true);
  connect(MenuFixCol, &QAction::toggled, this, [this] { MenuFixColClick(); });
  SGRep->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(SGRep, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuStG->popup(SGRep->viewport()->mapToGlobal(p)); });
  // Qt also emits this signal when the program sets an item or its text, which is why cellChanged
  // tests filling_.
  connect(SGRep, &QTableWidget::cellChanged, this, [this](int r, int c) { cellChanged(r, c); });
  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });
  connect(BSave, &QPushButton::clicked, this, [this] { BSaveClick(); });
  connect(ButSort, &QPushButton::clicked, this, [this] { ButSortClick(); });

  // The lines go from the file to the editor and from there to the report object before showCells
  // runs, so the grid is first drawn with these lines already set.
  ValEdit->loadFrom(SettingsFile());
  Rep->SetLines(ValEdit->lines());
  ComBoxBO->addItems(TRepGroupPL::BranchItems());
  ComBoxBO->setCurrentIndex(0);
  Rep->Branch = ComBoxBO->currentText();
  showCells();
  resize(900, 700);
  FormCreate();
}

TFormRepGroupPL::~TFormRepGroupPL() = default;

void TFormRepGroupPL::ButRefClick() {
  salesRepStorage().RunTwin([] { WarnDatabaseOnly(); }, [&] {
    // The edited lines are saved and passed on before the report is built, so the settings file
    // and the new columns agree even if the save button was not pressed.
    ValEdit->saveTo(SettingsFile());
    Rep->SetLines(ValEdit->lines());
    Rep->progress = RunProgress(this);
    Rep->BuildReport(fromQDate(DTPSel->date()), ComBoxBO->currentText());
    showCells();
  });
}

// Writes the file only; the report on screen keeps its lines until the next refresh.
void TFormRepGroupPL::BSaveClick() { ValEdit->saveTo(SettingsFile()); }

// Reorders the lines in the editor alone. The new order reaches the file with the next save or
// refresh.
void TFormRepGroupPL::ButSortClick() { ValEdit->setLines(SortedSettingLines(ValEdit->lines())); }

// Rebuilds the whole grid from the report's cells, since the number of columns may change with
// each run.
void TFormRepGroupPL::showCells() {
  // Without the flag, every setItem below would come back through cellChanged as if the user had
  // typed the value.
  filling_ = true;
  const int cols = Rep->Cols();
  SGRep->setColumnCount(cols);
  for (int c = 0; c < cols; ++c) SGRep->setColumnWidth(c, c == 0 ? 250 : 90);
  for (int r = 0; r < TRepGroupPL::kRows; ++r)
    for (int c = 0; c < cols; ++c) {
      auto* it = new QTableWidgetItem(Rep->Cells[size_t(r)][c]);
      if (c > 0) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      Qt::ItemFlags f = it->flags() & ~Qt::ItemIsEditable;
      // Before the first run no cell can be edited; afterwards only those the report class allows.
      if (Rep->HasRun && TRepGroupPL::Editable(r, c)) f |= Qt::ItemIsEditable;
      it->setFlags(f);
      // The table takes ownership of the item and deletes the one it replaces.
      SGRep->setItem(r, c, it);
    }
  filling_ = false;
  // The row header holds copies of the first column's texts, so they are renewed after each fill.
  MenuFixColClick();
}

// On success the grid keeps the text as typed. On a refusal the cell goes back to the report's
// value, with a message only when there is an error text.
void TFormRepGroupPL::cellChanged(int row, int col) {
  if (filling_ || !TRepGroupPL::Editable(row, col)) return;
  QString error;
  if (Rep->SetTyped(row, col, SGRep->item(row, col)->text(), error)) return;
  if (!error.isEmpty())
    ShowMessage({QStringLiteral("Ошибка"), QStringLiteral("Сумма не сохранена: ") + error, MsgIcon::Error});
  // Putting the old text back would raise the same signal again and store it as a new entry.
  filling_ = true;
  SGRep->item(row, col)->setText(Rep->Cells[size_t(row)][col]);
  filling_ = false;
}

void TFormRepGroupPL::MenuExportExcelStGClick() { ExportGridToExcel(SGRep, this); }

void TFormRepGroupPL::MenuExpotCalcStGClick() {
  GridSnapshot g = SnapshotOfView(*SGRep);
  // Trims the snapshot only; the grid keeps its texts with any blanks around them.
  for (QString& t : g.texts) t = t.trimmed();
  ExportGridToCalc(g, this);
}

// A fixed first column: the captions move into the row header, which stays
// in place while the grid scrolls sideways.
void TFormRepGroupPL::MenuFixColClick() {
  const bool fixed = MenuFixCol->isChecked();
  QStringList captions;
  // A row without an item in the first column gets an empty caption, so the captions stay in step
  // with the rows.
  for (int r = 0; r < SGRep->rowCount(); ++r) captions << (SGRep->item(r, 0) ? SGRep->item(r, 0)->text() : QString());
  SGRep->setVerticalHeaderLabels(captions);
  SGRep->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SGRep->verticalHeader()->setVisible(fixed);
  // The column is hidden, not removed, so the column numbers used by cellChanged and the report
  // cells stay the same.
  SGRep->setColumnHidden(0, fixed);
}

// Registers two windows, this one and the sales and stock sums window. As the cast gives null for
// an owner that is not a widget, either can be created without a parent.
void registerGroupLineWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormRepGroupPL"), 24,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepGroupPL(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormRepSaleOstSum"), 24, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepSaleOstSum(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::reports
