#pragma once
// Sales control panel (2): the showcase database's loading from the store's
// documents (goods, daily stock and movements), the clients' monthly
// turnover of the bonus programme, and the report pages over the showcase
// (lost sales, stock in days of sales, sales and markup bands, purchase
// price changes, client bonuses) and over the store's invoices (the bands
// by document type with the bonus reduction). QtCore.
#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/sales/RecDashB.h"
#include "model/reports/sales/RecMarvik.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

class TDashBoardVitr {
 public:
  bool FlagAuto = false, FlagAuto2 = false;
  TDateTime datb = 0, date = 0;
  int DayCount = 0;

  // The window's conditions.
  QDate DatBegin, DatEnd;  // "Дата с", "по"
  int Detal = 0;           // "Детализация": (нет), Кластер, Товарная группа, Товар
  int DocT = -1;           // "Тип документа": -1 all
  bool CBoxBonus = false;  // "уменьшить продажи на сумму бонусов"
  QString EdBonus = QStringLiteral("8");
  QDate Bonus;  // the month of the bonus turnover
  std::function<void(int, int)> progress;  // stage -1 hides

  // The pages' grids (row 0 the headings) and the bonus rows, total last.
  RepGrid Grid1, Grid2, Grid3, Grid31, Grid4, Grid41, Grid5, Grid71;
  std::vector<TRecVitrRep6> StGRep6;
  RepGrid Grid6() const;  // the bonus rows as the grid shows them

  // Why the last job or page failed (empty when it did not); Refused when
  // the storage mode does not offer it (the window shows message 300).
  QString Error;
  bool Refused = false;

  TDashBoardVitr();
  // Mode 1: the pickers' days minus 24 hours; otherwise the last DeltaDay
  // days of "sql_vitr.ini" [Options] (default 10) up to today.
  bool LoadVitr(int Mode);
  void Set01();
  void Set02();
  // One day row of a goods item as Set02 writes it to VITR_MAIN.
  struct DayRow {
    int32_t Code = 0, Dat = 0;
    double Kol = 0, Sum = 0, KolPlus = 0, SumPlus = 0, SumPlusR = 0, KolMinus = 0, SumMinus = 0, SumMinusR = 0;
  };
  // Set02's day rows before they are written, in key order.
  std::vector<DayRow> GatherDays();
  bool RunBonusOborot();

  bool RunRep1();
  bool RunRep2();
  bool RunRep3();
  bool RunRep4();
  bool RunRep5();
  bool RunRep6();
  bool RunRep31();
  bool RunRep41();
  bool RunRep71();

  static QString GetNameGr2(int Ind);
  static QString GetNameGr3(int Ind);
  static QString GetNameGr4(int Ind);
  static int BandOfDays(double days);
  static int BandOfSale(double sale);
  static int BandOfNac(double proc);
  static int DeltaDay();

 private:
  void takePickers();
  bool showcaseInUse();
  bool bandsOfShowcase(int kind);
  bool bandsOfStore(int kind);
};

}  // namespace lmw::reports
