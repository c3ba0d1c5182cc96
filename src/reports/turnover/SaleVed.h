#pragma once
// The goods disposal statement with closing stock: for one account (or
// all) every goods item sold in the period with its sales, average prices,
// discount and the stock left at the end, rebuilt from the opening stock
// and every stored movement before the end. QtCore.
#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/reports/stock/MoveRows.h"

namespace lmw::reports {

class TRepSaleVedRun {
 public:
  TRepSaleVedRun();
  virtual ~TRepSaleVedRun();

  int RGSort = 0;  // 0 by name, 1 by group, 2 by gross takings
  int32_t KodSh = -1;
  int32_t datb = 0, date = 0, datt = 0;
  QString ComponentName = QStringLiteral("FormRepSaleVed");
  QString PrintFN;
  std::vector<std::unique_ptr<TRepSaleVed>> StGRep;
  std::function<void(int stage, int percent)> progress;

  virtual void Work();
  TRepSaleVed* Find(double nn) const;
  virtual void SetOst();
  // The two halves of SetOst: the database's opening stock, or the store's.
  void SetOstSQL();
  void SetOstFile();
  void SetPr();
  void SetDk();
  void SetWork();
  void SetNk();
  void Clear();
  virtual void Print();
  // StGRepCompXE: true when a goes before b.
  bool Less(const TRepSaleVed& a, const TRepSaleVed& b) const;

 private:
  TRepSaleVed& row(const Prihod_2& t);
  void insert(std::unique_ptr<TRepSaleVed> r);
  template <class Head>
  bool counts(const Head& h);
  std::unordered_map<double, TRepSaleVed*> index_;
};

}  // namespace lmw::reports
