/*
 * Shows the efficiency figures of a client group in a grid and lets some of its cells be typed
 * over. ButRefClick runs Rep for the chosen date and group and showValues copies its cells into
 * the grid; an edit goes back through cellChanged to Rep. Writing to the grid from code raises the
 * same signal as typing, so filling_ marks the form's own writes. Both exports start from the grid
 * as it stands, not from a new run.
 */
#include "reports/sales/statistics/ui/FormRepSalePerf.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/dates/DateTime.h"
#include "base/messages/MessageBox.h"
#include "base/text/StrUtils.h"
#include "common/ui/grids/GridExport.h"
#include "platform/sys/Clock.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/ui/SalesControls.h"

namespace lmw::reports {

TFormRepSalePerf::TFormRepSalePerf(QWidget* owner, int32_t KodGr)
    : TFormFundament(owner), InitKodGr(KodGr), Rep(std::make_unique<TRepSalePerf>()) {
  setObjectName(QStringLiteral("FormRepSalePerf"));
  setWindowTitle(QStringLiteral("Эффективность продаж"));
  auto* l = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Последний месяц"), this));
  DTPSel = named(new QDateEdit(this), "DTPSel");
  DTPSel->setCalendarPopup(true);
  DTPSel->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  const QDate today = sys::clock().now().date();
  // Starts at the first day of the current month; the user can still pick another day, and the
  // date is passed on as picked.
  DTPSel->setDate(QDate(today.year(), today.month(), 1));
  top->addWidget(DTPSel);
  top->addWidget(new QLabel(QStringLiteral("Группа клиентов"), this));
  ComBoxKl = named(new QComboBox(this), "ComBoxKl");
  ComBoxKl->setMaxVisibleItems(30);
  ComBoxKl->setMinimumWidth(300);
  top->addWidget(ComBoxKl, 1);
  ButRef = named(new QPushButton(QStringLiteral("Обновить"), this), "ButRef");
  top->addWidget(ButRef);
  l->addLayout(top);
  SGRep = named(new QTableWidget(TRepSalePerf::kRows, TRepSalePerf::kCols, this), "SGRep");
  SGRep->horizontalHeader()->hide();
  SGRep->verticalHeader()->hide();
  SGRep->verticalHeader()->setDefaultSectionSize(15 + 6);
  const int widths[] = {300, 100, 100, 100};
  for (int c = 0; c < 4; ++c) SGRep->setColumnWidth(c, widths[c]);
  const QStringList titles = TRepSalePerf::RowTitles();
  for (int r = 0; r < TRepSalePerf::kRows; ++r)
    for (int c = 0; c < TRepSalePerf::kCols; ++c) {
      auto* it = new QTableWidgetItem(c == 0 ? titles[r] : QString());
      it->setFlags(it->flags() & ~Qt::ItemIsEditable);
      // Every cell gets an item here, because showValues and cellChanged use item() without a null
      // check. Column 0 gets its row title now and is not written again.
      SGRep->setItem(r, c, it);
    }
  l->addWidget(SGRep, 1);
  PMenuG = named(new QMenu(this), "PMenuG");
  PMenuG->addAction(QStringLiteral("Экспорт в Excel"), this, [this] { MenuExpotExcelClick(); })
      ->setObjectName(QStringLiteral("MenuExpotExcel"));
  PMenuG->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"), this, [this] { MenuExpotCalcClick(); })
      ->setObjectName(QStringLiteral("MenuExpotCalc"));
  SGRep->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(SGRep, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuG->popup(SGRep->viewport()->mapToGlobal(p)); });
  // Connected only after the items are in place, so filling the grid above does not reach
  // cellChanged.
  connect(SGRep, &QTableWidget::cellChanged, this, [this](int r, int c) { cellChanged(r, c); });
  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });

  // " (все)" first: the list is sorted and its text begins with a blank.
  auto items = TRepSalePerf::GroupItems();
  // Sorting starts at the second item to keep the first in its place, which needs GroupItems to
  // return at least one item. The sort is stable, so groups with equal text keep their order.
  std::stable_sort(items.begin() + 1, items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [text, code] : items) ComBoxKl->addItem(text, code);
  ComBoxKl->setCurrentIndex(0);
  if (InitKodGr > 0) {
    const int i = ComBoxKl->findData(InitKodGr);
    // A code that is not in the list leaves the first item chosen.
    if (i >= 0) ComBoxKl->setCurrentIndex(i);
  }
  resize(680, 400);
  FormCreate();
}

TFormRepSalePerf::~TFormRepSalePerf() = default;

// Runs the report and redraws the grid, or only warns, depending on which of the two functions
// RunTwin calls. The second captures by reference.
void TFormRepSalePerf::ButRefClick() {
  // The figures and the typed pay live in the database only.
  salesRepStorage().RunTwin([] { WarnDatabaseOnly(); }, [&] {
    Rep->progress = RunProgress(this);
    // With no group chosen the code passed is -1, the same as the default of the constructor's
    // KodGr.
    Rep->RunRep(fromQDate(DTPSel->date()), ComBoxKl->currentIndex() < 0 ? -1 : ComBoxKl->currentData().toInt());
    showValues();
  });
}

void TFormRepSalePerf::showValues() {
  // Both setText and setFlags raise cellChanged for an item in a table; without the flag each
  // refreshed cell would be sent to SetTyped as if it had been typed.
  filling_ = true;
  for (int r = 0; r < TRepSalePerf::kRows; ++r)
    for (int i = 1; i <= 3; ++i) {
      // Row 0 is refreshed too, so the headings over columns 1 to 3 come from Rep as well.
      QTableWidgetItem* it = SGRep->item(r, i);
      it->setText(Rep->Cell(r, i));
      // Pay and compensation are typed once a run has set the group and months.
      if (Rep->HasRun && TRepSalePerf::Editable(r, i)) it->setFlags(it->flags() | Qt::ItemIsEditable);
    }
  filling_ = false;
}

// Takes one typed cell to Rep and brings the grid back in line with it. Cells that Editable
// refuses are ignored, as are changes made while filling_ is set.
void TFormRepSalePerf::cellChanged(int row, int col) {
  if (filling_ || !TRepSalePerf::Editable(row, col)) return;
  QString error;
  const bool ok = Rep->SetTyped(row, col, SGRep->item(row, col)->text(), error);
  // A refusal with an empty error text shows no message; the old value just returns to the cell.
  if (!ok && !error.isEmpty())
    ShowMessage({QStringLiteral("Ошибка"), QStringLiteral("Сумма не сохранена: ") + error, MsgIcon::Error});
  filling_ = true;
  // On failure the cell takes back the value Rep still holds. On success the typed text stays as
  // the user wrote it until the next refresh.
  if (!ok) SGRep->item(row, col)->setText(Rep->Cell(row, col));
  // Rows 6 and 8 of the edited column are read again from Rep after each attempt, so they do not
  // lag behind the typed value. Other columns are left as they are.
  SGRep->item(6, col)->setText(Rep->Cell(6, col));
  SGRep->item(8, col)->setText(Rep->Cell(8, col));
  filling_ = false;
}

void TFormRepSalePerf::MenuExpotExcelClick() { ExportGridToExcel(SGRep, this); }

// Exports a changed copy of the grid: the heading row and the title column are only trimmed, so
// the words in them stay apart, while the figures go through DelSpacesStr. The grid on screen
// keeps its text.
void TFormRepSalePerf::MenuExpotCalcClick() {
  GridSnapshot g = SnapshotOfView(*SGRep);
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) {
      // The texts lie row by row in one list: with 4 columns, row 2 column 1 is element 2 * 4 + 1
      // = 9. The reference makes the change in the snapshot itself.
      QString& t = g.texts[r * g.cols + c];
      t = r == 0 || c == 0 ? t.trimmed() : DelSpacesStr(t);
    }
  ExportGridToCalc(g, this);
}

}  // namespace lmw::reports
