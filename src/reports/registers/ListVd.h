#pragma once
// The register of internal transfer invoices between two accounts, and its
// one-account variant: one row per posted transfer of the period, its sums
// at the receiving and the giving prices signed by the direction against an
// account, the revaluation, the purchase and accounting-books sums, the
// containers, the sums less the document percent and the VAT; the print and
// the grid. QtCore only.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "common/CodeSets.h"
#include "model/reports/RecReport.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct Vdok_1;
}

namespace lmw::reports {

struct TListVdCond {
  int RGValRub = 0;  // 0 "суммы в рублях", 1 "суммы в валюте", -1 none chosen
  bool CBoxTK = false, CBoxVideoPrim = false, CBoxType = false;
  bool CBoxTypeOnly = false;
  int32_t TypeOnlyCode = -1;
  QString EdPrim, EdSek;
  bool CBoxZC = true, CBoxUC = true, CBoxRC = true, CBoxBC = false, CBoxRNDS = false, CBoxZNDS = false;
};

class TListVd {
 public:
  virtual ~TListVd() = default;
  TListVdCond C;
  QString ComponentName = QStringLiteral("FormListVd");
  TDateTime StartTime = 0;

  bool FVideoPrim = false;
  int32_t sh1 = -1, sh2 = -1;  // receiving, giving account; -1 any
  Set100 h_set_1{}, h_set_2{};
  TDateTime db = 0, de = 0;
  int32_t KodProv = 0, SelSek = -1, datb = 0, date = 0;
  double b_sump = 0, b_sumi = 0, db_sum = 0, zb_sum = 0;
  double b_sum1p = 0, b_sum1i = 0, db_sum1 = 0, zb_sum1 = 0;
  double b_sum2p = 0, b_sum2i = 0, db_sum2 = 0, zb_sum2 = 0;
  double b_sump_p = 0, b_sumi_p = 0, b_sum1p_p = 0, b_sum1i_p = 0, b_sum2p_p = 0, b_sum2i_p = 0;
  double ItSumZNDS10 = 0, ItSumZNDS20 = 0, ItSumRNDS10 = 0, ItSumRNDS20 = 0, b_sumb = 0;

  std::vector<TRecReport> StGRep;
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  std::function<void(int stage, int percent)> Progress;

  virtual void Work();
  virtual void WorkFile();
  virtual void WorkSQL();
  void VideoGrid();

 protected:
  // Steps 1, 3 and 4 of a run: rows freed, period, type, section, totals 0.
  void startRun();
  void clearTotals();
  virtual bool headerPasses(const Vdok_1& h) const;
  // Reads the transfers of the file store; inOne: the one-account rules
  // (the direction by account a, no VAT, the purchase sum of a transfer
  // inside one account kept).
  void readFile(int32_t a, bool inOne);
  void readSQL(int32_t a, bool inOne);
  void addTotals(const TRecReport& r, bool vat);
  // The text: heading lines after the stamp, and whether the VAT columns
  // are printed.
  void writeText(const QString& prefix, const QStringList& heading, bool vat);
  QStringList filterLines() const;
  QStringList selectionLines(int32_t code, const Set100& set) const;
};

class TListVd1 : public TListVd {
 public:
  TListVd1() { ComponentName = QStringLiteral("FormListVd1"); }
  void Work() override;
  void WorkFile() override;
  void WorkSQL() override;

 protected:
  bool headerPasses(const Vdok_1& h) const override;
};

}  // namespace lmw::reports
