/*
 * Runs the statistics by day and direction for a chosen period and warehouse and shows them in a
 * coloured grid. The constructor sets up the columns and their text and colour callbacks once.
 * ButRefClick then copies the controls into Core, runs it and refills the grid. The grid items
 * point into Core.Rows, so they are dropped before a run and put back after it.
 */
#include "logistics/ui/stats/FormDayStat.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Dates.h"
#include "base/messages/MessageCatalog.h"
#include "clients/KlientLookups.h"
#include "common/ui/grids/StGGrid.h"
#include "logistics/ui/PeriodRow.h"
#include "platform/sys/Clock.h"

namespace lmw {

TFormDayStat::TFormDayStat(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormDayStat"));
  setWindowTitle(QStringLiteral("Статистика по дням и направлениям"));
  auto* vl = new QVBoxLayout(this);
  QHBoxLayout* top = periodRow(this, DTPBegin, DTPEnd);
  // Core works out the starting period first, and the date edits are then filled from it.
  Core.SetWeek(fromQDateTime(sys::clock().now()));
  DTPBegin->setDate(toQDate(Core.datb));
  DTPEnd->setDate(toQDate(Core.date));
  ComBoxSh = new QComboBox(this);
  // The data of the chosen entry becomes Core.SelSh, with -1 for all warehouses.
  ComBoxSh->addItem(QStringLiteral("(все)"), -1);
  for (const auto& [text, code] : LoadShComboFilter(QStringLiteral("СКЛАД"))) ComBoxSh->addItem(text, code);
  ButRef = new QPushButton(QStringLiteral("Обновить"), this);
  top->addWidget(new QLabel(QStringLiteral("Склад"), this));
  top->addWidget(ComBoxSh);
  top->addWidget(ButRef);
  top->addStretch();
  vl->addLayout(top);
  StGRep = new TStGGrid(this);
  StGRep->SetColCount(14);
  StGRep->SetDefaultRowHeight(17);
  for (int c = 0; c < 14; ++c) {
    StGRep->SetColWidth(c, TDayStat::Width(c));
    StGRep->SetCells(c, 0, TDayStat::Header(c));
  }
  TDayStat* m = &Core;
  // The row index comes from the record's address: the third element of Core.Rows lies 2 past
  // data(), so its index is 2. This holds only for records that live in that vector, never for
  // copies.
  StGRep->BindTexts<TRecDayStat>([m](const TRecDayStat& r, int col, int) -> QString {
    return m->CellText(col, static_cast<size_t>(&r - m->Rows.data()));
  });
  StGRep->BindColorBk<TRecDayStat>([](const TRecDayStat&, int col) -> TColor {
    const QColor c = TDayStat::BackColor(col);
    return c.isValid() ? TColor(c) : TColor();
  });
  vl->addWidget(StGRep, 1);
  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });
  resize(1100, 500);
  FormCreate();
}

void TFormDayStat::ButRefClick() {
  Core.datb = fromQDate(DTPBegin->date());
  Core.date = fromQDate(DTPEnd->date());
  Core.SelSh = ComBoxSh->currentData().toInt();
  // Must come before the run, which refills the vector the items point to. After a failed run the
  // grid stays empty.
  StGRep->FreeAll();
  if (!Core.RunDayStat()) {
    ShowMessCode(300);
    return;
  }
  for (size_t i = 0; i < Core.Rows.size(); ++i)
    StGRep->AtInsert(static_cast<int>(i), TStGItem::Borrowed(&Core.Rows[i]));
  StGRep->GridRefresh();
}

}  // namespace lmw
