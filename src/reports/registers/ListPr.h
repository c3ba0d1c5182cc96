#pragma once
// The receipt invoice register's run: the complete, posted receipts of the
// report period that pass the window's conditions, one row each with its
// sums at purchase, accounting and accounting-books prices, the markup, the
// VAT split by rate, the containers and, in debt mode, what was paid to the
// supplier; then the print, the grid and the export of the purchase sums.
// The window fills TListPrCond from its controls and calls Work; tests fill
// it directly. QtCore only.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "clients/KlCondOnce.h"
#include "model/reports/RecReport.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct Prihod_1;
struct Prihod_2;
}  // namespace lmw

namespace lmw::reports {

struct TListPrCond {
  // Modes set by the menu item.
  bool FVideoDolg = false, FUseDateP = false;
  bool CBoxTypeOnly = false;
  int32_t TypeOnlyCode = -1;  // the chosen type's code; -1 none chosen
  bool CBoxOrgOnly = false;
  int32_t OrgOnlyObject = -1;  // the chosen organisation's code; -1 none chosen
  QString EdSek, EdPrim;
  bool CBoxVideoPrim = false, CBoxType = false, CBoxDatPay = false, CBoxTK = false, CBoxUseBuh = false,
       CBoxReal = false, CBoxOrg = false;
  bool CBoxZC = true, CBoxUC = true, CBoxNac = false, CBoxBC = false, CBoxRNDS = false, CBoxZNDS = false,
       CBoxBuhNDS = false;
  int RGValRub = 0;  // 0 "суммы в рублях", 1 "суммы в валюте", -1 none chosen
};

class TListPr {
 public:
  TListPrCond C;
  QString ComponentName = QStringLiteral("FormListPr");
  TDateTime StartTime = 0;

  TDateTime datb = 0, date = 0, db = 0, de = 0;
  int32_t KodProv = 0, KodOrg = -1, SelSek = -1;
  bool FVideoPrim = false;

  std::vector<TRecReport> StGRep;  // in the register's order
  QString PrintFN;
  QStringList MemoPrint, MemoTop;
  RepGrid StGrid;
  int LineQueries = 0;  // SQL mode: line queries of the last run

  // The progress window: stage (1..2, SQL 0), position 0..100; -1 hides it.
  std::function<void(int stage, int percent)> Progress;

  void Work();
  void ReadConditions();
  void WorkFile();
  void WorkSQL();
  // -1 / 1: a before / after b; never 0, so equal rows both stay.
  int StGRepComp(const TRecReport& a, const TRecReport& b) const;
  void SortRows();

  void Print();
  void VideoGrid();
  void ExportOfSum();
  // The path of exp_of_s.txt and the proposed name of its copy.
  static QString ExportPath();
  QString ExportCopyName() const;
  // The heading lines of the text (after the stamp), shared with MemoTop.
  QStringList FilterLines() const;

  // A row left out of the text and the grid in debt mode.
  bool PaidOff(const TRecReport& r) const;

 private:
  bool headerPasses(const Prihod_1& h, bool sql) const;
  KlCondOnce klPasses_;  // the run's client condition, asked once a client
  void fillRow(TRecReport& r, const Prihod_1& h) const;
  // Adds one counted line; f is the currency factor (1 in SQL mode).
  void addLine(TRecReport& r, const Prihod_2& t, double f, bool file) const;
};

// The currency factor of a file-mode line: false when the sums choice is
// none of the two items (nothing is added then). A rate of 0 divided into
// gives 0, not infinity.
bool CurrencyFactor(int rgValRub, bool useRub, double kurs, double& f);

}  // namespace lmw::reports
