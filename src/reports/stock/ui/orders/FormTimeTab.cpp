/*
 * Shows when a team's orders arrived on a chosen day: a table of hourly counts and, beside it, the
 * orders of the current row. The window keeps no data of its own beyond Tab: a refresh reloads it
 * for the day and team, redraws the counts and then has ShowOrders fill the second table. Moving
 * to another row runs that last step alone. The tables start empty, since the constructor does not
 * load anything.
 */
#include "reports/stock/ui/orders/FormTimeTab.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/dates/DateTime.h"
#include "base/SmallProcs.h"
#include "platform/sys/Clock.h"

namespace lmw::reports {

namespace {
// Keeps the time of day and drops the date.
QString timeText(TDateTime t) { return toQDateTime(t).time().toString(QStringLiteral("HH:mm:ss")); }
}  // namespace

TFormTimeTab::TFormTimeTab(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormTimeTab"));
  // Closing destroys the window, so it has to be created with new, and a pointer to it must not be
  // used after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Дата"), this));
  DTPSel = new QDateEdit(sys::clock().now().date(), this);
  DTPSel->setObjectName(QStringLiteral("DTPSel"));
  top->addWidget(DTPSel);
  top->addWidget(new QLabel(QStringLiteral("Команда"), this));
  ComBoxTeam = new QComboBox(this);
  ComBoxTeam->setObjectName(QStringLiteral("ComBoxTeam"));
  ComBoxTeam->addItems(TTimeTab::TeamList());
  ComBoxTeam->setCurrentIndex(0);
  top->addWidget(ComBoxTeam);
  ButRef = new QPushButton(QStringLiteral("Обновить"), this);
  ButRef->setObjectName(QStringLiteral("ButRef"));
  top->addWidget(ButRef);
  top->addStretch(1);
  root->addLayout(top);
  auto* split = new QSplitter(this);
  // One name column and 18 hours: "6-7", sixteen from "7-8" to "22-23", and "23-00".
  StGRep = new QTableWidget(0, 19, split);
  StGRep->setObjectName(QStringLiteral("StGRep"));
  QStringList h{QStringLiteral("Торговый представитель"), QStringLiteral("6-7")};
  for (int i = 7; i <= 22; ++i) h << QStringLiteral("%1-%2").arg(i).arg(i + 1);
  h << QStringLiteral("23-00");
  StGRep->setHorizontalHeaderLabels(h);
  StGRep->setColumnWidth(0, 130);
  for (int c = 1; c < 19; ++c) StGRep->setColumnWidth(c, 30);
  StGRep->setSelectionBehavior(QAbstractItemView::SelectRows);
  StGRep->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StGItems = new QTableWidget(0, 4, split);
  StGItems->setObjectName(QStringLiteral("StGItems"));
  StGItems->setHorizontalHeaderLabels(
      {QStringLiteral("Покупатель"), QStringLiteral("КПК"), QStringLiteral("Сервер"), QStringLiteral("Обработка")});
  for (int c = 0; c < 4; ++c) StGItems->setColumnWidth(c, c == 0 ? 130 : 60);
  StGItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
  root->addWidget(split, 1);
  connect(ButRef, &QPushButton::clicked, this, [this] { RefreshTab(); });
  connect(StGRep, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ShowOrders(row); });
  // Moving along the hours of one row does not reload its orders; a double click does.
  connect(StGRep, &QTableWidget::currentCellChanged, this, [this](int row, int, int before, int) {
    if (row != before) ShowOrders(row);
  });
  setWindowTitle(ModeCaption(QStringLiteral("График прихода заказов")));
}

void TFormTimeTab::RefreshTab() {
  Tab.RefreshTab(fromQDate(DTPSel->date()), ComBoxTeam->currentText());
  // Resizing the table and setting the current cell would otherwise fire currentCellChanged and
  // call ShowOrders in the middle of the fill. The call at the end takes its place.
  const QSignalBlocker block(StGRep);
  StGRep->setRowCount(int(Tab.StGRep.size()));
  for (int r = 0; r < StGRep->rowCount(); ++r) {
    const TRecTimeTab& x = Tab.StGRep[size_t(r)];
    StGRep->setItem(r, 0, new QTableWidgetItem(x.GrName + QStringLiteral("  [") + x.StTeam + QLatin1Char(']')));
    for (int c = 1; c < 19; ++c) {
      // Count is indexed by the hour an interval starts: column 1 ("6-7") reads Count[6], column
      // 18 ("23-00") reads Count[23]. Zero is shown as a blank cell.
      const int n = x.Count[size_t(c + 5)];
      StGRep->setItem(r, c, new QTableWidgetItem(n >= 1 ? QString::number(n) : QString()));
    }
  }
  // The selection is kept by row number, not by name, so after a change of team it may be on
  // someone else. No current row (-1) becomes row 0, and an empty table passes 0 too.
  const int sel = StGRep->rowCount() == 0 ? 0 : std::max(0, StGRep->currentRow());
  if (StGRep->rowCount() > 0) StGRep->setCurrentCell(sel, 0);
  ShowOrders(sel);
}

// Tab picks the orders of the row first; the table is then sized and filled from its list.
void TFormTimeTab::ShowOrders(int row) {
  Tab.ShowOrders(row);
  StGItems->setRowCount(int(Tab.StGItems.size()));
  for (int r = 0; r < StGItems->rowCount(); ++r) {
    const TLogPPC& x = Tab.StGItems[size_t(r)]->Rec;
    StGItems->setItem(r, 0, new QTableWidgetItem(x.KlName()));
    // The three times go in the order of the headings: DT1, DT2, and then DT for the processing.
    StGItems->setItem(r, 1, new QTableWidgetItem(timeText(x.DT1())));
    StGItems->setItem(r, 2, new QTableWidgetItem(timeText(x.DT2())));
    StGItems->setItem(r, 3, new QTableWidgetItem(timeText(x.DT())));
  }
}

}  // namespace lmw::reports
