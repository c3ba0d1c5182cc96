#pragma once
// The order of goods for one supplier: the sales of the last days scaled to
// the order period, held against the stock of one account and rounded up to
// packs on request; the operator may overwrite each quantity. Its two print
// views, the request form and the order file by the supplier's codes. Reads
// the data folder only. QtCore.
#include <QString>
#include <QStringList>
#include <bitset>
#include <functional>
#include <memory>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/stock/StockNowRows.h"

namespace lmw::reports {

class TRepEasyZ {
 public:
  QString ComponentName = QStringLiteral("FormEasyZ");
  int32_t Sh = 0;
  int32_t Kl = 0;
  int32_t SortCode = 0;  // 0 by name, 1 by gross profit
  int32_t DayInt = 30, DayIntZ = 15;
  double Proc = 20;       // the order boundary, %
  bool RoundMip = false;  // "Округлять количество до упаковки"
  bool SortGr = false;    // "Сортировка по товарным группам"
  std::bitset<208> GrSet;  // empty: every group
  TDateTime DatToday = 0;  // the analysis period ends with this day

  std::vector<std::unique_ptr<TRecSimpZ>> StGRep;
  QString PrintFN, PrintFN2;
  QStringList MemoPrint, MemoPrint2;
  std::function<void(int stage, int percent)> progress;
  std::function<void(bool)> video;

  // The day fields: a whole number of at least 1 day, else the default.
  static int32_t ReadDays(const QString& text, int32_t def);
  // The boundary field: a number ("." or the program's separator), else 0.
  static double ReadProc(const QString& text);

  // Collects, computes, sorts and writes print view 1.
  void Work();
  // The order quantity of one row by the window's conditions.
  static double OrderKol(double saleKol, double ostKol, int32_t dayInt, int32_t dayIntZ, double proc, bool roundMip,
                         int32_t mip);
  void SortRows();
  // True when a sorts after b; never for equal keys.
  bool StGRepCompXE(const TRecSimpZ& a, const TRecSimpZ& b) const;

  // The table: 8 columns, row 0 the headers.
  static QStringList Headers();
  QString Cell(int acol, int index) const;
  // The in-cell editor's text for column 5 (packs) or 6 (pieces).
  void InGrid(int acol, int index, const QString& st);

  void Print();
  // The order list (cen: "Цены и остатки"), or the request form.
  void Print2(bool cen, bool form3);
  void Print3();
  // "Заказ по кодам.txt": rows with an order and a second maker code.
  QByteArray OrderFileBytes() const;
  void SaveOrderFile(const QString& path) const;

 private:
  QStringList heading() const;
  bool groupPasses(int s) const { return GrSet.none() || (s <= 207 && GrSet.test(size_t(s))); }
};

}  // namespace lmw::reports
