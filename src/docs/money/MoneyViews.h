#pragma once
// The three views of the money journal: the balance line, the turnover sheet
// with its detail list, and the printed journal with its text export.
#include <QString>
#include <QStringList>
#include <vector>

#include "docs/money/MoneyJournal.h"
#include "model/docs/TrustElem.h"

namespace lmw::money {

struct BalanceLine {
  QString caption;
  std::vector<int32_t> negative;  // accounts shown below -0.01
};
// The balances of the money accounts and the caption of the label.
BalanceLine Video100(const TMoneyJournal& j);

// Whether a stored row counts in the views of SQL mode: the visibility the
// file-mode list has (today only without full visibility, RAccess > RLimit).
bool SqlRowVisible(const TMoneyJournal& j, const TAccountRec& r);

// Turnover sheet of the money side (VedSh and the selection list) over
// [datB, datE): rows in grid order (opening first, then by name, closing
// last). Sets the journal's VedDatB and VedDatE.
std::vector<TRecVedSh> WorkVed(TMoneyJournal& j, TDateTime datB, TDateTime datE, const QString& selList);
// The detail rows of one row code, ordered by date.
std::vector<TRecVedShItem> VideoItems(const TMoneyJournal& j, int32_t code, const QString& selList);

struct PrnParams {
  TDateTime datB = 0, datE = 0;  // the end exclusive
  int32_t sh = -1;               // account, -1 all
  QString selList;               // selection of accounts "1;2;"
  int comboSh = 0, comboKl = 0;  // 0 all, 1 income, 2 expense
  int32_t kl = -1;               // client or group, -1 all
  bool notSh = false, prim = false, acType = false, notCheck = false;
  int acTypeCode = -1;
  int32_t org = 1000;  // organisation code (101..), 1000 all
  QString title = QStringLiteral("Журнал операций с деньгами");
  int docType = 0;
  int rgSum = 0;  // 0 Sum, 1 SumB
};

struct PrnResult {
  QString accMag, expInT;             // the two files written
  std::vector<QStringList> table;     // head row first
  std::vector<TAccElem> tableElems;   // one per data row
  bool layoutA = false;
};
// Builds "acc_mag.txt" and "exp_in_t.txt" in the temporary folder and the table.
PrnResult WorkPrn(const TMoneyJournal& j, const PrnParams& p);

}  // namespace lmw::money
