#pragma once
// The portraits: what one client bought from the firm and delivered to it
// over a period (goods by goods, "port_kl-"), and who bought one goods
// item (buyer by buyer and price, small purchases gathered, "port_tv-").
// Both read the store's files. QtCore.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "reports/framework/FlatIndex.h"

namespace lmw::reports {

// One goods item of the client portrait.
struct TPortretKlRow {
  double nn = 0;
  QString name;
  double kmp = 0;
  double kol = 0, sum = 0;  // sold by invoices
  double cen = 0, czg = 0;  // received by receipts (quantity, sum)
};

class TRepPortretKl {
 public:
  // The conditions; the period and the client come from the report's
  // parameters.
  bool CBoxRN = true, CBoxPN = true, CBKolMP = false, CBoxCen = true, CBSum = true;
  int RGValRub = 0;  // 0 in roubles (times the rate), 1 as written
  std::set<int> SetSelGr;
  QString ComponentName = QStringLiteral("FormRepPortretKl");
  double StartTime = 0;
  std::function<void(int, int)> progress;

  std::vector<std::unique_ptr<TPortretKlRow>> StGRep;  // in name order
  QString PrintFN;

  void Work();
  void Print();
  // The rows the last Work's lines were added to that had been made before
  // them: a line looks at its own row only, not at the list.
  int64_t RowsLookedAt() const { return rowsLooked_; }

 private:
  TPortretKlRow& rowOf(double nn, const QString& name, double kmp);
  RealIndex<TPortretKlRow*> rowOfCode_;  // the rows of StGRep by code
  int64_t rowsLooked_ = 0;
};

// One buyer (and price, and invoice) of the goods portrait; Kod -1 the
// small purchases.
struct TRepPTov {
  QString Name;
  int32_t Kod = 0;
  double Kol = 0, RSum = 0, Cen = 0;
  int32_t DocNom = 0;
};

class TRepPortretTov {
 public:
  double Model = 0;
  QString ModelName = QStringLiteral(" ");
  double BzMip = 1;
  bool CBoxOst = false, CBoxVideoNkl = false;
  double Gran = 0;  // "Граница детализации"
  int RGValRub = 0;
  std::set<int> TypesYes, TypesNot;  // document types of the two lists
  QString ComponentName = QStringLiteral("FormRepPortretTov");
  double StartTime = 0;
  std::function<void(int, int)> progress;

  std::vector<std::unique_ptr<TRepPTov>> StGRep;
  double StartStock = 0;
  QString PrintFN;

  void Work();
  void Print();
  // The rows the last Work's lines were added to that had been made before
  // them, and the rows looked at by a walk (a line of buyer code -1 only).
  int64_t RowsLookedAt() const { return rowsLooked_; }

 private:
  int64_t rowsLooked_ = 0;
};

}  // namespace lmw::reports
