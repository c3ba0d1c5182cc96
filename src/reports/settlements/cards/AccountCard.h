#pragma once
// "Карточка расчетов по учетному счету": every document and money operation
// that moved value into or out of one accounting account over the period,
// at accounting prices, after the opening balance (the account's opening
// debt, its opening stock and the earlier documents), with the running
// balance; and the card with a choice of price, which keeps each movement
// at accounting and at purchase prices. QtCore.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/MovA.h"
#include "model/reports/RepMoveSh.h"
#include "reports/framework/RepGrid.h"
#include "reports/settlements/cards/CardPrint.h"

namespace lmw::reports {

struct AccountDoc;

class TMoveSh {
 public:
  // Conditions as the window hands them.
  int32_t SelOrg = 1000;  // 1000 every organisation, else its number less one
  QString OrgText = QStringLiteral("(все)");
  QString ComponentName = QStringLiteral("FormMoveSh");
  TDateTime StartTime = 0;

  // The run.
  TDateTime datb = 0, date = 0;
  int32_t Sh = 0;
  double SumB = 0;
  std::vector<TMovA> StGRep;  // by date, a date's rows in the order read
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  std::function<void(int stage, int percent)> progress;

  // Whether the run reads the database (both the storage and the report mode).
  bool UseSQL = false;

  void Work();
  void Print();
  void VideoGrid();
  // The row's Расход and Приход.
  static CardCells Cells(const TMovA& r);
  static bool StGRepCompXE(const TMovA& a, const TMovA& b) { return a.dt < b.dt; }

 private:
  void take(const AccountDoc& d);
  void fillGrid(RepGrid& g) const;
};

class TRepMoveSh2 {
 public:
  int RGCen = 0;  // 0 accounting prices, 1 purchase prices
  QString ComponentName = QStringLiteral("FormRepMoveSh2");
  TDateTime StartTime = 0;

  TDateTime datb = 0, date = 0;
  int32_t Sh = 0;
  double SumBU = 0, SumBZ = 0;
  std::vector<TRepMoveSh> StGRep;  // by date, a date's rows in the order read
  QString PrintFN;
  QStringList MemoPrint;
  std::function<void(int stage, int percent)> progress;
  bool UseSQL = false;

  void Work();
  void Print();
  static bool StGRepCompXE(const TRepMoveSh& a, const TRepMoveSh& b) { return a.Dat < b.Dat; }

 private:
  void take(const AccountDoc& d);
  void move(TDateTime dat, int32_t nom, const QString& comment, double u1, double z1, double u2, double z2);
};

}  // namespace lmw::reports
