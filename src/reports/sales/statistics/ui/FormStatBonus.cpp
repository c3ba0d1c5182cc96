/*
 * Shows seller bonuses for a period on two tabs, one by seller and one by goods, under a shared
 * bar with the dates and the seller. ButRefClick copies these choices into Rep and runs only the
 * calculation of the open tab; GridRefresh then redraws both grids from the rows Rep holds. The
 * grids are display only and are rebuilt as text on each refresh, and an export takes the grid of
 * the open tab.
 */
#include "reports/sales/statistics/ui/FormStatBonus.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <exception>

#include "base/dates/DateTime.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "common/ui/grids/GridExport.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"
#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"
#include "shell/operators/OperRights.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {

// Puts a read-only table with the given headings on a page. The number of headings sets the number
// of columns, and the single first row stays blank until a refresh.
QTableWidget* grid(QWidget* page, const QStringList& heads) {
  auto* l = new QVBoxLayout(page);
  auto* g = new QTableWidget(1, int(heads.size()), page);
  g->setHorizontalHeaderLabels(heads);
  g->verticalHeader()->setVisible(false);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  l->addWidget(g);
  return g;
}

// Puts a new item in the cell; the table owns it and deletes the one it replaces. Columns 0 and 1
// keep the default alignment, the rest are set to the right.
void cell(QTableWidget* g, int r, int c, const QString& t) {
  auto* it = new QTableWidgetItem(t);
  if (c >= 2) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  g->setItem(r, c, it);
}

}  // namespace

TFormStatBonus::TFormStatBonus(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormStatBonus"));
  setWindowTitle(QStringLiteral("Статистика бонусов для продавцов"));
  resize(900, 520);
  auto* top = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("Дата с"), this));
  DTPDatBegin = named(new QDateEdit(this), "DTPDatBegin");
  DTPDatEnd = named(new QDateEdit(this), "DTPDatEnd");
  for (QDateEdit* d : {DTPDatBegin, DTPDatEnd}) d->setCalendarPopup(true), d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  bar->addWidget(DTPDatBegin);
  bar->addWidget(new QLabel(QStringLiteral("по"), this));
  bar->addWidget(DTPDatEnd);
  ButRef = named(new QPushButton(QStringLiteral("Обновить"), this), "ButRef");
  bar->addWidget(ButRef);
  ComBoxOper = named(new QComboBox(this), "ComBoxOper");
  bar->addWidget(ComBoxOper, 1);
  LabInfo2 = named(new QLabel(this), "LabInfo2");
  bar->addWidget(LabInfo2);
  top->addLayout(bar);
  PControl = named(new QTabWidget(this), "PControl");
  TSRep1 = named(new QWidget(PControl), "TSRep1");
  TSRep2 = named(new QWidget(PControl), "TSRep2");
  PControl->addTab(TSRep1, QStringLiteral("1. Бонусы по продавцам"));
  PControl->addTab(TSRep2, QStringLiteral("2. Бонусы по товарам"));
  top->addWidget(PControl, 1);
  // The order of the headings in both grids must match the column numbers GridRefresh writes to,
  // as nothing else ties them together.
  StGRep1 = named(grid(TSRep1, {QStringLiteral("N"), QStringLiteral("Оператор/продавец"), QStringLiteral("Бонус"),
                                QStringLiteral("Бонус доставка"), QStringLiteral("Всего"),
                                QStringLiteral("Кол-во документов"), QStringLiteral("Оборот (руб.)")}),
                  "StGRep1");
  StGRep2 = named(grid(TSRep2, {QStringLiteral("N"), QStringLiteral("Наименование товара"), QStringLiteral("Бонус"),
                                QStringLiteral("Бонус доставка"), QStringLiteral("Бонус всего"), QStringLiteral("Кол-во"),
                                QStringLiteral("Закуп.сумма"), QStringLiteral("Учет.сумма"), QStringLiteral("Прод.сумма"),
                                QStringLiteral("Наценка"), QStringLiteral("% наценки"), QStringLiteral("Оператор/продавец")}),
                  "StGRep2");
  StGRep1->setColumnWidth(1, 200);
  StGRep2->setColumnWidth(1, 220);
  // Each grid gets its own pair of actions, which the ActionsContextMenu policy shows as its
  // context menu. The handlers don't need to know which grid was clicked, since they go by the
  // open tab.
  for (QTableWidget* g : {StGRep1, StGRep2}) {
    auto* ex = new QAction(QStringLiteral("Экспорт в Excel"), g);
    auto* calc = new QAction(QStringLiteral("Экспорт в OpenOffice.org Calc"), g);
    connect(ex, &QAction::triggered, this, [this] { MenuExpotExcelClick(); });
    connect(calc, &QAction::triggered, this, [this] { MenuExpotCalcClick(); });
    g->addAction(ex);
    g->addAction(calc);
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
  }
  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });
  // The period: this month so far.
  const QDate today = sys::clock().today();
  // The dates are set once when the form is built; later refreshes use what the user has left in
  // them.
  DTPDatBegin->setDate(QDate(today.year(), today.month(), 1));
  DTPDatEnd->setDate(today);
  // Sellers: the operators, then the sales representatives, "(все)" last;
  // sorted, so "(все)" comes first.
  const TOperList& ops = operList();
  for (int i = 1; i < ops.Count(); ++i) {
    const TOperElem e = ops.Items(i);
    const QString n = e.Oper.Name().trimmed();
    // Operator groups, blank names and negative codes are left out, so -1 stays free for "(все)".
    if (e.Oper.Kod() >= 0 && !n.isEmpty() && !e.OperIsGrup()) ComBoxOper->addItem(n, e.Oper.Kod());
  }
  for (int m = 1; m <= 200; ++m) {
    const TGrupName& e = namedLists().ManagerNames[size_t(m - 1)];
    // Representatives share the list with the operators, so their codes are raised by 1000 to tell
    // them apart: code 5 is stored as 1005. The prefix marks them for the user.
    if (e.Nom() > 0 && !e.Name().trimmed().isEmpty())
      ComBoxOper->addItem(QStringLiteral("(ТП) ") + e.Name().trimmed(), e.Kod() + 1000);
  }
  ComBoxOper->addItem(QStringLiteral("(все)"), -1);
  // Sorting moves each item together with its code, so a choice must be read from the item data
  // and not from its position.
  ComBoxOper->model()->sort(0);
  ComBoxOper->setCurrentIndex(0);
  FormCreate();
}

// Runs the calculation of the open tab for the chosen period and seller. The other tab keeps the
// rows of its own last run, which may belong to an earlier period or seller.
void TFormStatBonus::ButRefClick() {
  Rep.DatB = fromQDate(DTPDatBegin->date());
  Rep.DatE = fromQDate(DTPDatEnd->date());
  // The data is an operator code, a representative's code plus 1000, or -1 for all sellers.
  Rep.Sel = ComBoxOper->currentData().toInt();
  Rep.progress = RunProgress(this);
  try {
    if (PControl->currentWidget() == TSRep1) {
      Rep.WorkByOper();
    } else {
      Rep.WorkByTov();
      // Only the run by goods updates the label; after a run by seller it still shows the earlier
      // text.
      LabInfo2->setText(Rep.LabInfo2);
    }
  } catch (const std::exception& e) {
    // The error is reported and the refresh below still runs, so the grids show whatever rows Rep
    // holds at that point.
    MesError(QString::fromUtf8(e.what()));
  }
  GridRefresh();
}

// Redraws both grids from Rep without calculating anything but totals and markup.
void TFormStatBonus::GridRefresh() {
  // At least one row is kept, so an empty result shows a blank line under the headings instead of
  // no rows.
  StGRep1->setRowCount(std::max<int>(1, int(Rep.StGRep1.size())));
  // Removes the old items but keeps the headings and the row count just set.
  StGRep1->clearContents();
  int r = 0;
  for (const auto& x : Rep.StGRep1) {
    cell(StGRep1, r, 0, QString::number(r + 1));
    cell(StGRep1, r, 1, x->NameOper);
    cell(StGRep1, r, 2, FmtNumN(12, 0, x->SumBonus1));
    cell(StGRep1, r, 3, FmtNumN(12, 0, x->SumBonus2));
    // The total is added from the unrounded parts, so it can differ by one from the sum of the two
    // shown: 10.4 and 10.4 show as 10 and 10, but add up to 20.8.
    cell(StGRep1, r, 4, FmtNumN(12, 0, x->SumBonus1 + x->SumBonus2));
    cell(StGRep1, r, 5, QLatin1Char(' ') + QString::number(x->DocCount));
    cell(StGRep1, r, 6, FmtNumN(15, 0, x->DocSum));
    ++r;
  }
  // Extra right 31 decides whether the purchase, accounting and sales sums and the markup are
  // shown. It is asked on each refresh, so a change takes effect at the next one.
  const bool r31 = shell::CurrentOperDopRight(31);
  StGRep2->setRowCount(std::max<int>(1, int(Rep.StGRep2.size())));
  StGRep2->clearContents();
  r = 0;
  for (const auto& x : Rep.StGRep2) {
    cell(StGRep2, r, 0, QString::number(r + 1));
    // The number is held as a floating-point value; cutting off the fraction gives a whole number
    // in the brackets, so 1234.0 appears as [1234].
    cell(StGRep2, r, 1, TrimStrMode(x->name, 5) + QStringLiteral(" [") + QString::number(qint64(std::trunc(x->nn))) + QLatin1Char(']'));
    cell(StGRep2, r, 2, FmtNumN(12, 2, x->bonus1));
    cell(StGRep2, r, 3, FmtNumN(12, 2, x->bonus2));
    cell(StGRep2, r, 4, FmtNumN(12, 2, x->bonus1 + x->bonus2));
    cell(StGRep2, r, 5, FmtNumN(12, 0, x->kol));
    // Without the right, columns 6 to 10 get no items and stay blank, since clearContents has
    // emptied them; their headings remain.
    if (r31) {
      cell(StGRep2, r, 6, FmtNumN(12, 0, x->cz));
      cell(StGRep2, r, 7, FmtNumN(12, 0, x->cen));
      cell(StGRep2, r, 8, FmtNumN(12, 0, x->czg));
      cell(StGRep2, r, 9, FmtNumN(12, 0, x->czg - x->cz));
      // The markup is a share of the purchase sum: bought for 200 and sold for 250 gives 50 * 100
      // / 200 = 25 percent. A purchase sum of practically zero leaves the cell blank and avoids
      // the division.
      cell(StGRep2, r, 10, std::fabs(x->cz) <= 1e-12 ? QString() : FmtNumN(5, 1, (x->czg - x->cz) * 100 / x->cz));
    }
    cell(StGRep2, r, 11, x->seller);
    ++r;
  }
}

// Exports the open tab as last drawn; dates changed since then have no effect until the next
// refresh.
void TFormStatBonus::MenuExpotExcelClick() {
  ExportStGToExcel(PControl->currentWidget() == TSRep1 ? StGRep1 : StGRep2, this);
}

void TFormStatBonus::MenuExpotCalcClick() {
  ExportStGToCalc(PControl->currentWidget() == TSRep1 ? StGRep1 : StGRep2, this);
}

// Lets the registry create the form by its class name. An owner that is not a widget becomes a
// null parent, which makes the form a top-level window.
void registerStatBonusWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormStatBonus"), 24,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormStatBonus(qobject_cast<QWidget*>(owner)); });
}

}  // namespace lmw::reports
