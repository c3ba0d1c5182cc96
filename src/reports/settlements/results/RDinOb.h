#pragma once
// "Динамика расходных  и доходных оборотов": for each counterparty (or
// client group) the outgoing turnover (sales invoices, money paid to it)
// and the incoming one (money received from it) over a run of equal
// intervals from the first day, with the change against the previous
// interval. Both storage modes, through the settlement seam. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "base/dates/DateTime.h"
#include "clients/KlCondOnce.h"
#include "model/reports/BuyerRows.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

class TRDinOb {
 public:
  // Conditions as the window hands them.
  int CBoxType = 1;  // the interval type, 0..6
  int ComBoxVid = 0;  // 0 expenses, 1 income, 2 expenses less income
  bool CBoxDif = false, CBoxDifProc = false, CBoxGr = false;
  int32_t sh = -1;
  std::array<uint8_t, 13> h_set{};
  QString ComponentName = QStringLiteral("FormRDinOb");

  // The run.
  TDateTime B = 0, E = 0;
  int IntCount = 0;
  std::vector<TDinamObElem> StGRep;
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  std::function<void(int stage, int percent)> progress;

  static const QStringList& TypeTexts();
  static const QStringList& VidTexts();
  // The run's end and interval count of a type from the first day.
  static void Intervals(int type, TDateTime b, TDateTime& e, int& count);
  // The 1-based interval of t (B <= t < E).
  static int IndexInt(int IndCode, TDateTime t, TDateTime E, TDateTime B);

  void Work();
  void WorkFile();
  void WorkSQL();
  void SetRepGr();
  void Print();
  void VideoGrid();

 private:
  friend struct DinObPass;
  void start();
  bool passes(int32_t a, int32_t c) const;
  void addInvoice(int32_t a, int32_t c, TDateTime d, double v);
  void addMoney(int32_t kodI, int32_t kodP, TDateTime d, double v);
  void finish();
  TDinamObElem& row(int32_t c);
  std::unordered_map<int32_t, size_t> index_;
  KlCondOnce klPasses_;  // the run's client condition, asked once a client
};

}  // namespace lmw::reports
