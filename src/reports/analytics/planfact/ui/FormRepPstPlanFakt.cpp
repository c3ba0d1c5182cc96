/*
 * Shows planned and actual supplier payments as a grid with a row for each supplier and a pair of
 * columns for each day of the month, plus a second page with one supplier's days. RunWork hands
 * the selected year, month and group to Core, and fillGrid redraws from Core's rows. The
 * supplier's code travels in the hidden column 0, where selectedCode finds it for the two card
 * buttons. The window's size is kept per operator, read in the constructor and written on closing.
 */
#include "reports/analytics/planfact/ui/FormRepPstPlanFakt.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "common/CommonStorage.h"
#include "reports/framework/ui/RepUi.h"

namespace lmw::reports {

namespace {

// Calendar order is required: the combo index is the month less one, both in GetSelMonth and in
// the constructor.
const char* const kMonths[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                               "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};

// Leaving out the editable flag makes the cell read-only while its row can still be selected.
QTableWidgetItem* cell(const QString& text) {
  auto* it = new QTableWidgetItem(text);
  it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return it;
}

}  // namespace

TFormRepPstPlanFakt::TFormRepPstPlanFakt(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormRepPstPlanFakt"));
  setWindowTitle(QStringLiteral("План/факт выплат поставщикам"));
  auto* top = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  top->addWidget(Pages);

  TabSheetRep = new QWidget;
  auto* rep = new QVBoxLayout(TabSheetRep);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("Группа поставщиков")));
  ComBoxKl = new QComboBox;
  ComBoxKl->setMinimumWidth(200);
  bar->addWidget(ComBoxKl);
  bar->addWidget(new QLabel(QStringLiteral("Месяц")));
  ComBoxM = new QComboBox;
  for (const char* m : kMonths) ComBoxM->addItem(QString::fromUtf8(m));
  bar->addWidget(ComBoxM);
  ComBoxY = new QComboBox;
  // The year can also be typed, so years outside the three listed are reachable; GetSelYear copes
  // with text that is no year.
  ComBoxY->setEditable(true);
  bar->addWidget(ComBoxY);
  ButRef2 = new QPushButton(QStringLiteral("Обновить"));
  ButRepKl = new QPushButton(QStringLiteral("Показать карточку клиента"));
  ButMoveKl = new QPushButton(QStringLiteral("Показать карточку взаиморасчетов"));
  bar->addWidget(ButRef2);
  bar->addWidget(ButRepKl);
  bar->addWidget(ButMoveKl);
  bar->addStretch();
  rep->addLayout(bar);
  StGMag = new QTableWidget;
  // The names stay in view while the days scroll: they are shown as the row
  // headings, and column 0 (the name with the row's code) is kept hidden.
  StGMag->verticalHeader()->setFixedWidth(250);
  QFont small = StGMag->font();
  // Two points smaller but never below 6: 9 becomes 7 and 7 becomes 6. A font sized in pixels
  // reports -1 and also ends at 6.
  small.setPointSize(std::max(6, small.pointSize() - 2));
  StGMag->setFont(small);
  StGMag->horizontalHeader()->setFont(small);
  StGMag->verticalHeader()->setDefaultSectionSize(15);
  StGMag->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StGMag->setSelectionBehavior(QAbstractItemView::SelectRows);
  StGMag->setSelectionMode(QAbstractItemView::SingleSelection);
  rep->addWidget(StGMag);
  Pages->addTab(TabSheetRep, QStringLiteral("План/факт выплат"));

  TabSheetKl = new QWidget;
  auto* kl = new QVBoxLayout(TabSheetKl);
  LabKlName = new QLabel;
  kl->addWidget(LabKlName);
  StGKlient = new QTableWidget(0, 4);
  StGKlient->setHorizontalHeaderLabels(
      {QStringLiteral("Дата"), QStringLiteral("План"), QStringLiteral("Факт"), QStringLiteral("Итог")});
  StGKlient->verticalHeader()->setVisible(false);
  for (int c = 0; c < 4; ++c) StGKlient->setColumnWidth(c, 80);
  kl->addWidget(StGKlient);
  // The card page is shown once a supplier's card is asked for.
  Pages->setTabVisible(Pages->addTab(TabSheetKl, QStringLiteral("Карточка клиента")), false);

  connect(ButRef2, &QPushButton::clicked, this, [this] { RunWork(); });
  connect(ButRepKl, &QPushButton::clicked, this, [this] { StGMagDblClick(); });
  connect(StGMag, &QTableWidget::cellDoubleClicked, this, [this] { StGMagDblClick(); });
  connect(ButMoveKl, &QPushButton::clicked, this, [this] { ButMoveKlClick(); });

  // When the suppliers cannot be loaded the combo stays empty, and RunWork then passes group 0.
  if (Core.LoadSuppliers())
    for (const auto& [code, name] : Core.Groups)
      ComBoxKl->addItem(QString::number(code) + QLatin1Char(' ') + name, code);
  // findData gives -1 when the default group is not in the list; max turns that into the first
  // item.
  if (ComBoxKl->count()) ComBoxKl->setCurrentIndex(std::max(0, ComBoxKl->findData(Core.DefGr)));
  const int y = QDate::currentDate().year();
  // The current year is added first so that index 0 selects it, followed by the next and the
  // previous one.
  for (int yy : {y, y + 1, y - 1}) ComBoxY->addItem(QString::number(yy));
  ComBoxY->setCurrentIndex(0);
  ComBoxM->setCurrentIndex(QDate::currentDate().month() - 1);
  resize(900, 500);
  int w = width(), h = height();
  // The stored size replaces the default only when both sides are positive. An error in reading it
  // is swallowed, because the window can open at the default size just as well.
  try {
    if (commonStorage().readWindowSize(sizeSection(), w, h) && w > 0 && h > 0) resize(w, h);
  } catch (...) {
  }
  FormCreate();
  RunWork();
}

// Built from the object name and the operator's code, so operators do not share a size. The object
// name must be set before the first use, as the constructor does.
QString TFormRepPstPlanFakt::sizeSection() const {
  return objectName() + QLatin1Char('_') + QString::number(globals().CurOperCode);
}

int TFormRepPstPlanFakt::GetSelMonth() const { return ComBoxM->currentIndex() + 1; }

// Text that is no number, zero or a negative value falls back to the current year, so Core gets a
// positive year.
int TFormRepPstPlanFakt::GetSelYear() const {
  bool ok = false;
  const int y = ComBoxY->currentText().trimmed().toInt(&ok);
  return ok && y > 0 ? y : QDate::currentDate().year();
}

// The grid is redrawn after a failed run too, with ListRep cleared first, so that the former
// month's result is not left standing.
void TFormRepPstPlanFakt::RunWork() {
  const int32_t gr = ComBoxKl->currentIndex() >= 0 ? ComBoxKl->currentData().toInt() : 0;
  if (!Core.RunWork(GetSelYear(), GetSelMonth(), gr)) Core.ListRep.clear();
  fillGrid();
}

void TFormRepPstPlanFakt::fillGrid() {
  const int days = Core.DaysInMonth();
  StGMag->clear();
  // One name column, two columns a day and two totals: a 30-day month gives 63 columns, 0 to 62,
  // with the totals in 61 and 62.
  StGMag->setColumnCount(2 * days + 3);
  StGMag->setRowCount(int(Core.Rows.size()));
  QStringList heads{QStringLiteral("    Клиент")};
  for (int d = 1; d <= days; ++d) heads << QString::number(d) + QStringLiteral(" план") << QString::number(d) + QStringLiteral(" факт");
  heads << QStringLiteral("Итого план") << QStringLiteral("Итого факт");
  StGMag->setHorizontalHeaderLabels(heads);
  StGMag->setColumnWidth(0, 250);
  StGMag->setColumnHidden(0, true);
  QStringList rowNames;
  for (const TKlElem* e : Core.Rows) rowNames << e->kl.name();
  StGMag->setVerticalHeaderLabels(rowNames);
  for (int c = 1; c < StGMag->columnCount(); ++c) StGMag->setColumnWidth(c, c > 2 * days ? 60 : 35);
  const QColor money(0xC0, 0xDC, 0xC0), silver(0xC0, 0xC0, 0xC0), red(0xFF, 0, 0), yellow(0xFF, 0xFF, 0),
      green(0, 0x80, 0);
  for (int r = 0; r < int(Core.Rows.size()); ++r) {
    const TKlElem& e = *Core.Rows[size_t(r)];
    const int32_t code = e.kl.kod();
    auto* name = cell(e.kl.name());
    // The code is kept beside the name because selectedCode must identify the supplier without
    // relying on the name or the row number.
    name->setData(Qt::UserRole, code);
    StGMag->setItem(r, 0, name);
    for (int c = 1; c < StGMag->columnCount(); ++c) {
      // Odd columns are plan, even ones fact: 1 and 2 are day 1, 3 and 4 are day 2. For 30 days,
      // columns 61 and 62 give d = 31, one past the month, which stands for the totals.
      const int d = (c - 1) / 2 + 1;
      const bool plan = c % 2 == 1;
      auto* it = cell(TRepPstPlanFakt::Thousands(Core.GetSum(code, d, plan)).trimmed());
      it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The clamp keeps the date valid in the totals columns, where d is days + 1; the test of d
      // below then keeps them from being shaded as a weekend.
      const QDate date(Core.Year, Core.Month, std::min(d, days));
      QColor bk = plan ? money : QColor();
      if (d <= days && date.dayOfWeek() >= 6) bk = silver;
      // Comes after the weekend shading on purpose, so a state colour wins over silver in a fact
      // cell. The totals ask for the state of day 0.
      if (!plan) switch (Core.GetState(code, d > days ? 0 : d)) {
          case 1: bk = red; break;
          case 2: bk = yellow; break;
          case 3: bk = green; break;
          default: break;
        }
      // A weekday fact cell with no state colour still has an invalid QColor and keeps the grid's
      // own background.
      if (bk.isValid()) it->setBackground(bk);
      StGMag->setItem(r, c, it);
    }
  }
}

// Gives 0 when no row is current or the row has no name item.
int32_t TFormRepPstPlanFakt::selectedCode() const {
  const int r = StGMag->currentRow();
  const QTableWidgetItem* it = r >= 0 ? StGMag->item(r, 0) : nullptr;
  return it ? it->data(Qt::UserRole).toInt() : 0;
}

// Serves both the double click and the ButRepKl button, so it must cope with no row being chosen.
// The month comes from Core and not from the combos, which may have been changed since the grid
// was drawn.
void TFormRepPstPlanFakt::StGMagDblClick() {
  const int r = StGMag->currentRow();
  if (r < 0 || !StGMag->item(r, 0)) return;
  SelKl = selectedCode();
  LabKlName->setText(StGMag->item(r, 0)->text());
  const int days = Core.DaysInMonth();
  StGKlient->setRowCount(days);
  for (int d = 1; d <= days; ++d) {
    StGKlient->setItem(d - 1, 0, cell(QDate(Core.Year, Core.Month, d).toString(globals().ShortDateFormat)));
    const double sums[] = {Core.GetSum(SelKl, d, true), Core.GetSum(SelKl, d, false), Core.GetDelta(SelKl, d)};
    for (int c = 1; c <= 3; ++c) {
      auto* it = cell(TRepPstPlanFakt::Thousands(sums[c - 1]).trimmed());
      it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      StGKlient->setItem(d - 1, c, it);
    }
  }
  // Index 1 is the card page, added second in the constructor; inserting a page before it would
  // break this.
  Pages->setTabVisible(1, true);
  Pages->setCurrentIndex(1);
}

void TFormRepPstPlanFakt::ButMoveKlClick() {
  const int32_t code = selectedCode();
  if (StGMag->currentRow() < 0) return;
  // No row selected, or any error of the card: nothing.
  try {
    ShowMoveKlCard(this, code);
  } catch (...) {
  }
}

// A maximized, minimized or full-screen size is not stored, so the last normal size survives. An
// error in writing is swallowed so that it cannot keep the window from closing.
void TFormRepPstPlanFakt::closeEvent(QCloseEvent* e) {
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) try {
      commonStorage().writeWindowSize(sizeSection(), width(), height());
    } catch (...) {
    }
  TFormFundament::closeEvent(e);
}

}  // namespace lmw::reports
