#pragma once
// The stock and sales structure: per supplier or per goods group, the stock
// on a date and the sales of a period at purchase and accounting prices,
// with markup and markup percentage, a totals row "Итого", the grid's order
// by any money column, the pie of the first twenty rows and the printed
// text. QtCore.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/dates/DateTime.h"
#include "clients/KlCondOnce.h"
#include "common/CodeSets.h"
#include "reports/framework/FlatIndex.h"

namespace lmw::chart {
class ChartModel;
}

namespace lmw::reports {

struct TRepOstSt {
  int32_t Kod = 0;  // supplier code or goods group; -1 the totals row
  QString Name;
  double ZSum = 0, USum = 0, NSum = 0, Kol = 0, Proc = 0;
  double SaleZSum = 0, SaleUSum = 0, SaleNSum = 0, SaleKol = 0, SaleProc = 0;
  double SumMip = 0, SumGrav = 0;
  bool FItog = false;
  static std::unique_ptr<TRepOstSt> CreateNul(int32_t kod, const QString& name);
};

class TRepSt {
 public:
  virtual ~TRepSt();

  // The conditions.
  TDateTime Dat = 0, DatB = 0, DatE = 0;  // stock date; sales [DatB, DatE)
  int32_t h = -1;                         // account, -1 all
  Set100 h_set{};                         // chosen accounts; empty: h
  bool CBoxNot = false;                   // "кроме выбр. клиента"
  int32_t KodNotKl = -1;
  int SortCode = 1;  // 1 descending, -1 ascending
  int Col = 2;       // the grid's current column
  QString ComponentName = QStringLiteral("FormRepSt");
  std::function<void(int, int)> progress;  // (stage, percent); -1 hides

  std::vector<std::unique_ptr<TRepOstSt>> StGRep;  // in grid order

  // Clears and fills the rows with the totals row (raises on store or
  // database errors, with the lock and the progress window released).
  virtual void SetData() = 0;
  virtual QString NameRep() const = 0;

  // The grid's order by the current column; the totals row stays last.
  void ReInsert();
  // Cell texts: "n" with thousands separators, "f" without.
  QString AsString(int col, int row, const QString& StD) const;
  static QStringList Headings();
  // The pie of the current column: twenty rows and "Прочие".
  void VideoGraf(chart::ChartModel& m, int pie) const;
  // The printed text "hit_tg-" + component name + ".txt" of the temporary
  // folder; returns its path.
  QString Print() const;

 protected:
  TRepOstSt& rowOf(int32_t key);
  virtual QString rowName(int32_t key) const = 0;
  bool hasSet() const;
  // Stock of the cards of a goods file and its stock file, by key of card.
  void addStock(bool temporary, const std::function<int32_t(int32_t ps, int32_t s)>& keyOf);
  // The temporary stock of the stock date (under the read lock), then read.
  void addStockTemp(const std::function<int32_t(int32_t ps, int32_t s)>& keyOf);
  // Sales of the period from the invoice files, keyed by the line.
  void addSalesFile(const std::function<int32_t(int32_t pst, int32_t s)>& keyOf);
  bool docTaken(int n, bool f1, bool f2, int32_t hh, int32_t kod, TDateTime d) const;
  // Markups, percents above the threshold, the totals row.
  void Totals(double threshold);
  // The rows cleared, and the client left out asked anew from here on.
  void clearRows();
  bool stockIsToday() const;

 private:
  FlatIndex<uint64_t, TRepOstSt*, SpreadHash> index_;
  // KodNotKl asked once a buyer a run: the database's sales come a line at
  // a time.
  std::optional<KlCondOnce> notKl_;
};

// By the supplier: the stock by the card's supplier, the sales by the
// supplier each line carries. Reads the store's files only.
class TRepOstStPst : public TRepSt {
 public:
  TRepOstStPst() { ComponentName = QStringLiteral("FormRepOstStPst"); }
  void SetData() override;
  QString NameRep() const override { return QStringLiteral("Структура остатков и продаж по поставщикам"); }

 protected:
  QString rowName(int32_t key) const override;
};

// By the goods group, in both storage modes.
class TRepOstStGr : public TRepSt {
 public:
  TRepOstStGr() { ComponentName = QStringLiteral("FormRepOstStGr"); }
  void SetData() override;
  QString NameRep() const override;
  void SetSaleSQL();

 protected:
  QString rowName(int32_t key) const override;
};

}  // namespace lmw::reports
