#pragma once
// Rows of the sales management dashboards: goods or client rows compared over
// five periods, price-change suggestions, the rows of the dashboard over the
// showcase database, the personal-discount log and the supplier settings of
// automatic ordering. Every ratio gives 0 when its divisor is zero.
#include <QString>
#include <array>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

// Periods: 2 against 1 (the chosen period against the compared one), 2
// against 3 (month on month, the MD functions), 4 against 5 (year on year,
// the YD functions).
class TRecDashB {
 public:
  int32_t Kod = 0, CodeT = 0;
  QString Name;  // 255
  double SumSale1 = 0, SumSale2 = 0, SumSale3 = 0, SumSale4 = 0, SumSale5 = 0;
  double SumNac1 = 0, SumNac2 = 0, SumNac3 = 0, SumNac4 = 0, SumNac5 = 0;
  double KolPrh = 0;
  double LastCen = 0;
  TDateTime LastDat = 0;
  int32_t CodeDis = 0;
  QString NameDis;  // 255
  double CenDis = 0;
  QString TelKl;  // 255
  double Kol1 = 0, Kol2 = 0;

  static TRecDashB Create01(int32_t NewKod, int32_t NewCodeT, const QString& NewName);

  double Proc1() const;
  double Proc2() const;
  double Proc3() const;
  double Proc4() const;
  double Proc5() const;
  double DeltaProcSale() const;
  double DeltaProcNac() const;
  double DeltaSale() const { return SumSale2 - SumSale1; }
  double DeltaNac() const { return SumNac2 - SumNac1; }
  double ProcMDS() const;
  double ProcMDN() const;
  double ProcMDP() const { return Proc2() - Proc3(); }
  double ProcYDS() const;
  double ProcYDN() const;
  double ProcYDP() const { return Proc4() - Proc5(); }
};

// The price suggestion of one goods item from the change of its sales.
class TRecScript {
 public:
  int32_t Kod = 0, CodeT = 0;
  QString Name;  // 255
  double Kol1 = 0, Kol2 = 0, Sum1 = 0, Sum2 = 0;
  double MinCen = 0, MaxCen = 0, Cen = 0;
  double OstKol = 0, OstCen = 0;
  static TRecScript Create01(int32_t NewKod, int32_t NewCodeT, const QString& NewName, double Cen);
  double DeltaProc() const;
  double DeltaKol() const { return Kol2 - Kol1; }
  double DeltaSum() const { return (Kol2 - Kol1) * OstCen; }
  // The average price of the later period; the stock price when nothing sold.
  double AvgCen() const;
  // A rise of sales by 10 % raises the price by 2 %, a fall lowers it alike.
  double ScriptCen() const { return (DeltaProc() / 500 + 1) * AvgCen(); }
};

class TRecVitrRep1 {
 public:
  QString NameCL, NameGR, NameTov;  // 255
  int32_t CodeCL = 0, CodeGR = 0, CodeTov = 0;
  double ZSum = 0, RSum = 0, NacSum = 0, RAvg = 0, NacAvg = 0, PrSumZ = 0, OstSumZ = 0;
  int32_t LostDay = 0, IndGr = 0, PosCount = 1;
  double SumBonus = 0;
  static TRecVitrRep1 Create01() { return {}; }
  double NacProc() const;
  // Days the stock lasts at the average daily sales.
  double OstOfDay() const;
};

class TRecVitrRep5 {
 public:
  QString NameCL, NameGR, NameTov;
  int32_t CodeCL = 0, CodeGR = 0, CodeTov = 0;
  double LastZCen = 0, LastKol = 0, PrevZCen = 0, DeltaSum = 0;
  static TRecVitrRep5 Create01() { return {}; }
};

class TRecVitrRep6 {
 public:
  QString NameKl;
  int32_t CodeKl = 0;
  double SumPlus = 0, SumMinus = 0, SumOst = 0;
  int32_t FlagItog = 0;
  static TRecVitrRep6 Create01() { return {}; }
};

class TRecLogDiscount {
 public:
  TDateTime DatBegin = 0, DatEnd = 0;
  int32_t CodeKl = 0;
  QString NameKl, TelKl;
  int32_t CodeT = 0;
  QString NameT;
  double Cen = 0;
  bool FlagSend = false;
  static TRecLogDiscount Create01() { return {}; }
};

class TRecVitrPst {
 public:
  int32_t Code = 0;
  QString NamePst;  // 255
  int32_t DayOst = 0, DayZ = 0;
  bool FlagZ = false;
  static TRecVitrPst Create01(int32_t NewCode, const QString& NewNamePst, int32_t NewDayOst, int32_t NewDayZ);
};

}  // namespace lmw
