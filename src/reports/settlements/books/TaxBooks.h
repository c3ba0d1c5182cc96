#pragma once
// "Книга покупок" and "Книга продаж": one row per receipt (or sales invoice)
// of the period with its total and its split into the amount without VAT
// and the VAT at the basic rate and at 10 %, a paged text print and a grid.
// The conditions are what the windows hand over. QtCore.
#include <QString>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/RepBookPok.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct Prihod_1;
struct Prihod_2;
struct Naklad_1;
}  // namespace lmw

namespace lmw::reports {

// What both ledgers share: the conditions, the period and the filters.
struct TaxBookConditions {
  QString EdBegin = QStringLiteral("1");
  QString EdCount = QStringLiteral("50");
  std::set<int> CheckedTypes;  // CLBoxTD: the checked document types
  bool CBoxComNDS = false, CBoxZero = false;
  int32_t OrgObject = 1000;  // ComBoxOrg: 1000 or the organisation's client code
  QString ComponentName;
  std::function<void(int stage, int percent)> progress;

  // The run's state.
  TDateTime datb = 0, date = 0;
  std::set<int> SetTD;
  int32_t SelOrg = 1000;
  int32_t Account = -1;
  QString PrintFN;
  RepGrid StGrid;

  // The header tests shared by the two files: number, flags, account,
  // type, period (datt) and organisation.
  bool Takes(int32_t n, bool f1, bool f2, int32_t h, int prov, TDateTime datt, int32_t org) const;
  void Begin();  // period, basic rate, types, organisation
};

class TBookPok : public TaxBookConditions {
 public:
  TBookPok() { ComponentName = QStringLiteral("FormRepBookPok"); }
  bool CBoxUseBuh = false, CBoxUsePrNDS = false;
  std::vector<TRepBookPok> Rows;  // in the order of date, then number

  void Work();
  // A taken receipt: its row with its lines added.
  void AddReceipt(const Prihod_1& h, const std::vector<Prihod_2>& lines);
  void AddLine(TRepBookPok& row, Prihod_2 t) const;
  bool IsDel(const TRepBookPok& r) const;
  void Print();
  void InGrid();
};

class TBookProd : public TaxBookConditions {
 public:
  TBookProd() { ComponentName = QStringLiteral("FormRepBookProd"); }
  bool CBoxEnum = false, CBoxDA = false, CBoxNotDA = false, CBoxRealNum = false, CBoxUseMove = false;
  QString EdFirst = QStringLiteral("1");
  int MoveType = -1;  // ComBoxMove: the chosen type, -1 for none
  std::vector<TRepBookProd> Rows;

  void Work();
  // The date a header is matched against the period by (file mode).
  TDateTime DateOf(const Naklad_1& h) const;
  void AddInvoice(const Naklad_1& h, const std::vector<Prihod_2>& lines);
  void AddLine(TRepBookProd& row, int prov, Prihod_2 t) const;
  bool IsDel(const TRepBookProd& r) const;
  // The number printed for a row (counter: the consecutive number).
  int32_t NumberOf(const TRepBookProd& r, int32_t& counter) const;
  void Print();
  void InGrid();
};

// The client's name, INN and KPP of a ledger row; -50 is "Перемещение".
struct BookClient {
  QString name, inn, kpp;
};
BookClient BookClientOf(int32_t kod);

}  // namespace lmw::reports
