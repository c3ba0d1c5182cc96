#pragma once
// The sales dynamics by buyers: each buyer's (in the database optionally
// each client group's, manager's or sales channel's) sales spread over up
// to 53 consecutive calendar intervals, as a grid, a text with per-interval
// lines and change percentages, and a bar chart of one row with its trend
// line. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "base/dates/DateTime.h"
#include "clients/KlCondOnce.h"
#include "model/reports/sales/Dinam.h"
#include "platform/chart/ChartModel.h"
#include "reports/framework/FlatIndex.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

class TTempSaleKl {
 public:
  TTempSaleKl();
  static constexpr int kMaxIntervals = 53;
  // Interval kinds by the index of "Интервал"; any other index is a month.
  enum IntKind { Week = 0, Month = 1, Quarter = 2, Day = 3 };
  enum Measure { BySum = 0, ByKol = 1, ByVes = 2 };

  // Conditions as the window hands them.
  struct Cond {
    int CBoxInt = Week, ComBoxSK = BySum, ComBoxSort = 0, ComBoxGrup = 0;
    int RGValRub = 0;  // 0 "суммы в рублях", 1 "суммы в валюте"
    bool CBoxNul = false, CBoxDelta = false, CBoxKol = false, CBoxVes = false, CBoxUseName = false;
    bool CBoxTypeOnly = false, CBoxSelGT = false, CBoxNotGT = false, CBoxSelKl2 = false;
    int32_t TOnlyCode = -1;
    QString TOnlyName;
    std::set<int> GrChecked, NotGrChecked;
    QString EdName, EdNameNot;
    int32_t MgCode = 1000, ChanCode = 1000;
    QString MgText = QStringLiteral("(все)"), ChanText = QStringLiteral("(все)");
    QString StSelModel;
    QStringList ListSelModel;
  } C;

  QString ComponentName = QStringLiteral("FormTempSaleKl");
  // The run's members, kept for the grid, the chart and the text.
  std::vector<std::unique_ptr<TRepTempSaleKl>> StGRep;
  TDateTime datb = 0, date = 0, Start = 0;
  int CodeSort = 0, KolInt = 0, Kind = Week;
  int32_t sh = -1, KlCode = -1, SelPst = -1, SelMCode = 1000, SelChanCode = 1000, KodProv = -1, KodDelKl = -1;
  std::array<uint8_t, 13> h_set{};
  QString k_set, SelName, SelNameNot;
  std::set<int> GrSet, NotGrSet;
  std::function<void(int stage, int percent)> progress;

  QString PrintFN;
  QStringList Text;
  RepGrid StGrid;
  chart::ChartModel Chart;
  enum { kBars, kLine };

  void Work();
  void RunWorkFile();
  void RunWorkSQL();
  void DelNul();
  void Sort();
  void Print();
  void PrintGrid();
  // The chart of grid row `row` (0-based in collection order).
  void InChart(int row);
  // The trend of a row's interval values: y = a·x + b over x = 0..KolInt-1.
  void WorkLine(const TRepTempSaleKl& r, double& a, double& b) const;

  // The end of the interval that starts at `start`.
  static TDateTime IntervalEnd(int kind, TDateTime start);
  // The number (1..53) of the interval holding d; 0 beyond the 53rd.
  static int IntNum(int kind, TDateTime d, TDateTime end, TDateTime start);
  // The label of interval `number`; empty beyond the period or the 53rd.
  static QString IntStr(int kind, int number, TDateTime end, TDateTime start);

  // The chosen measure of a row: the total, or the value of interval k.
  double Total(const TRepTempSaleKl& r) const;
  double Value(const TRepTempSaleKl& r, int k) const;

 private:
  void prepare();
  bool headerPasses(int32_t h, int32_t kod) const;
  KlCondOnce klPasses_;  // the run's client condition, asked once a client
  KlCondOnce excluded_;  // the excluded clients, asked once a client
  KlCondOnce pstPasses_;  // the lines' supplier condition, asked once a supplier
  // The database twin keys its rows by the chosen grouping of counterparties.
  TRepTempSaleKl& rowOf(int32_t kod, bool sql);
  void add(TRepTempSaleKl& r, double s, double k, double v, TDateTime d);
  std::vector<TDateTime> starts_;  // interval starts, and the last end
  // The first row of each key in collection order: by code, or by name.
  FlatIndex<int64_t, int, SpreadHash> codes_;
  FlatIndex<QString, int, std::hash<QString>> names_;
  int intervalOf(TDateTime d) const;
};

}  // namespace lmw::reports
