#pragma once
// "Оборотно-сальдовая ведомость (суммы)": for every code of the counterparty
// directory (accounts at purchase value, clients, suppliers and other codes
// by their debts) the opening balance, the incoming and outgoing turnover of
// the period and the closing balance. Every document moves a value from a
// giving code to a taking code. QtCore.
#include <QString>
#include <QStringList>
#include <functional>
#include <unordered_map>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/stock/RecObSum.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

class TObSum {
 public:
  // The views of "Вид отчета".
  enum Vid { VidAll = 0, VidAccounts = 1, VidGroup = 2, VidGroupTotals = 3 };

  // Conditions.
  int ComBoxVid = VidAll;
  int32_t SelCode = 101;  // the chosen client group
  int32_t SelOrg = 1000;  // 1000: every organisation
  QString OrgText = QStringLiteral("(все)");
  QString SetGrK;         // ticked client groups, each code followed by ";"
  QString ComponentName = QStringLiteral("FormRepObSum");

  // The run.
  TDateTime datb = 0, date = 0, Start = 0;
  std::vector<TRecObSum> StGRep;  // in the collection's order
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  std::function<void(int stage, int percent)> progress;

  void Work();
  void RunWorkFile();
  void RunWorkSQL();
  void Clear();
  void Print();
  void PrintGr();
  void VideoGrid();
  int GetHelpIndex() const { return 29; }
  // GrCode, then the name byte-wise.
  static bool StGRepCompXE(const TRecObSum& a, const TRecObSum& b);

 private:
  TRecObSum& row(int32_t code);
  // Posts value v from the giving to the taking code by the document's date.
  void post(TDateTime d, int32_t giving, int32_t taking, double v);
  void post(TDateTime d, int32_t giving, int32_t taking, double vGive, double vTake);
  void addOne(int32_t code, double TRecObSum::*f, double v);
  void openingStock();
  void openingDebts();
  bool shown(const TRecObSum& r) const;
  void fillGrid(const std::vector<const TRecObSum*>& rows);
  QStringList heading() const;
  std::unordered_map<int32_t, size_t> index_;
  bool purchase_ = true;
  // The last run read the database (its grid shows the tax numbers).
  bool sql_ = false;
  // The group rows of the totals view, for the grid.
  struct GroupLine {
    int32_t gr;
    double ostB, in, out;
  };
  std::vector<GroupLine> groups_;
};

}  // namespace lmw::reports
