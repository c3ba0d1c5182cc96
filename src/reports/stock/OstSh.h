#pragma once
// The distribution of stock and of a period's sales over the accounting
// accounts for the goods whose names hold a text: one row per account name
// (accounts of equal names together) with a total; and the same per brand
// word as a cross table of brands by account. Both storage modes. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/stock/StockNowRows.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

using ShNames = std::array<QString, 101>;
// The accounts' names 0..100: SQL mode from the database, file mode the
// directory's additional name, else its name, both trimmed.
ShNames LoadShNames(bool sql);
// A goods name as the searches compare it: trailing blanks and underscores
// removed, upper-cased.
QString OstShTestName(const QString& name);

// The two passes shared by both windows.
struct OstShPasses {
  TDateTime DatB = 0, DatE = 0;
  std::function<void(int stage, int percent)> progress;
  std::function<void(bool)> video;
  // Every goods card with a positive stock on account a (0..the highest
  // account, never above 100): fn(test name, card, a, q).
  void stock(bool sql, const std::function<void(const QString&, const Baz&, int, double)>& fn) const;
  // Every line of a posted complete invoice of the period: fn(test name,
  // invoice account h, line).
  void sales(bool sql, const std::function<void(const QString&, int32_t, const Prihod_2&)>& fn) const;
};

class TRepOstSh {
 public:
  QString EdFind;
  OstShPasses Passes;
  ShNames ShName;
  std::vector<TRecOstSh> StGInfo;  // sorted, the total last
  RepGrid Grid;

  void Work(bool sql);
  static bool StGInfoCompXE(const TRecOstSh& a, const TRecOstSh& b);
  void FillGrid();

 private:
  void add(int32_t a, double ok, double zs, double rs, double sk, double szs, double srs);
  TRecOstSh itog_;
};

class TRepOstShBrand {
 public:
  QString EdFind;
  bool CBoxOst = true, CBoxSale = true;
  OstShPasses Passes;
  ShNames ShName;
  // Rows keyed by brand word "=" account name.
  std::map<QString, TRecOstSh> L;
  RepGrid Grid;

  void Work(bool sql);
  // The brand words: split at ";" and ",", quoted parts kept whole, trimmed,
  // empty parts dropped, sorted.
  static QStringList BrandList(const QString& text);
  void Layout(const QStringList& brands);

 private:
  TRecOstSh& row(const QString& brand, const QString& shop);
};

// The brand dialog's words: the brands list's names ticked when they stand
// in ";" + sel + ";" exactly, and the ticked names joined back.
struct SelectBrand {
  QStringList items;  // sorted
  std::vector<bool> ticked;
  static QString& SelBrands();
  void Load(const QString& sel);
  QString Selected() const;
};

}  // namespace lmw::reports
