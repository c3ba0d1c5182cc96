#pragma once
// "Просроченные долги покупателей" and "Долги покупателей по накладным":
// the unpaid sales invoices of buyers one by one, less the money operations
// and the returns that name them, by manager and buyer; the first keeps the
// overdue ones and spreads them over weeks of age. The store's files only.
// QtCore.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/RepDolgNk.h"

namespace lmw::reports {

// v in fixed notation with two decimals right-aligned in width (wider when
// it does not fit), appended to out: the bytes "%*.2f" writes.
void AppendFixed2(QString& out, int width, double v);

class TDolgNk {
 public:
  virtual ~TDolgNk();
  // Conditions as the window hands them.
  QString EdDay = QStringLiteral("0");
  int32_t MgObj = 1000;
  QString MgText = QStringLiteral("(все)");
  QString ComponentName = QStringLiteral("FormRepDolgNk");

  // The run.
  TDateTime datb = 0, date = 0, datt = 0;
  int32_t SelMCode = 1000, DefDOfK = 0;
  std::vector<TRepDolgNk> StGRep;
  QString PrintFN;
  QStringList MemoPrint;
  std::function<void(int stage, int percent)> progress;
  // The fewest rows of a piece of the overdue print's lines, the pieces made
  // at once; each begins at a change of buyer.
  size_t PieceRows = 8192;

  // False when the storage refused (the database keeps no such files).
  bool Work();
  // The three passes over the files, under the store's read lock.
  void WorkFile();
  virtual void Print();
  static bool StGRepCompXE(const TRepDolgNk& a, const TRepDolgNk& b);

 protected:
  void writeHead(const QString& title);
};

class TDolgNk2 : public TDolgNk {
 public:
  TDolgNk2() { ComponentName = QStringLiteral("FormRepDolgNk2"); }
  void Print() override;
};

}  // namespace lmw::reports
