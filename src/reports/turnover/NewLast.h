#pragma once
// "Новые поступления и последние продажи": the rows of a turnover statement
// by sections that fit one kind (new arrivals, last sales, goods without
// movement), printed section by section with their opening and closing
// stock; "... с учетом цен" splits them by sale price and names the stock
// of the same goods at its other prices. QtCore.
#include <QString>
#include <QStringList>

#include "reports/turnover/ObVedomDC.h"
#include "reports/turnover/ObVedomSek.h"

namespace lmw::reports {

// The kinds of "Вид отчета".
enum NewLastKind { NewArrivals = 0, LastSales = 1, NoMovement = 2 };
QString NewLastKindText(int kind);
// Whether a row of opening stock ok, received pk, issued rk and closing
// stock fits the kind.
bool NewLastFits(int kind, double ok, double pk, double rk, double closing);
// The frame, the title and the column heading the two reports share; the
// price report adds its columns to the heading.
QStringList NewLastTitle(TDateTime start, int kind, bool withPrices);
// The section frame of a new section run.
void NewLastSectionHead(QStringList& out, int sek);
// A row line up to and including the closing stock.
QString NewLastRow(int sek, double nn, const QString& name, double ok, double closing);

class TRepNewLast : public TObVedomDivSek {
 public:
  TRepNewLast();
  int ComBoxType = NewArrivals;
  void Print() override;
  // The table page is not filled by this report.
  void VideoGrid() override {}
};

class TRepNewLastCen : public TObVedomDivCenDivSek {
 public:
  TRepNewLastCen();
  int ComBoxType = NewArrivals;
  void Print() override;
  void VideoGrid() override {}
  // "  " and, for every other row of the same goods code with closing stock
  // above 0.0001, its stock and "[" sale price "] ".
  QString OtherPricesText(int i) const;
};

}  // namespace lmw::reports
