#pragma once
// The supplier auto-order: for the suppliers kept in the showcase database,
// the stock of each goods item they supply, its average daily sales over two
// months and the quantity that covers the supplier's days when the stock
// covers fewer than the minimum; the order files (text and HTML) for print
// and mail. The window wraps it; everything here runs without a display.
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>

#include "model/reports/sales/RecDashB.h"
#include "model/reports/stock/StockNowRows.h"

namespace lmw {

class TStGCollect;

// Pascal's Round: to the nearest integer, halves to the even one.
double RoundHalfEven(double x);
// The order of a row: Mip x round(ZDays x SaleOfDay / Mip) when the stock
// lasts fewer than MinOst days, else 0 (Mip 0 counts as 1).
void CalcRowOrder(TRecSimpZ& r, int32_t MinOst, int32_t ZDays);

class TAutoZ2018 {
 public:
  // pst: the supplier rows (TRecVitrPst); rep: the order rows (TRecSimpZ).
  TAutoZ2018(TStGCollect& pst, TStGCollect& rep);

  int32_t SelPst = 0, MinOst = 0, ZDays = 0;
  QString PrintFile, HtmlFile;
  QStringList PrintText;  // the text file as the print page shows it

  // Progress of the goods scan: the record number of the record count.
  std::function<void(qint64 pos, qint64 count)> onProgress;
  // The daily sales of a goods code; unset: the showcase database, every
  // call of one computation inside one transaction.
  std::function<double(int32_t code)> saleOfDay;

  void LoadListPst();
  // Stores the supplier chosen in the directory with both day counts 0;
  // a negative code (nothing chosen) stores nothing.
  void AddPst(int32_t code);
  // After "Продолжить удаление ?" answered yes.
  void DelPst(int row);
  void CalcZakazPst(int row);
  void CalcZakazAll();
  // Writes the two order files of SelPst and the order rows; raises on a
  // write error.
  void MakeZakazFiles();

  static QStringList PstHeadings();
  static QStringList RepHeadings();
  QString PstCell(int row, int col) const;
  QColor PstColor(int row) const;  // invalid: the window colour
  static bool PstEditable(int col) { return col == 2 || col == 3; }
  void PstInGrid(int col, int row, const QString& text);
  QString RepCell(int row, int col) const;
  static bool RepEditable(int col) { return col == 6; }
  void RepInGrid(int col, int row, const QString& text);

  TRecVitrPst* Pst(int row) const;
  TRecSimpZ* Rep(int row) const;

 private:
  friend class FileReceiptStorage;
  friend class SqlReceiptStorage;
  // Reads the goods positions of one supplier (all: every supplier) into
  // the order grid, stock summed over every account.
  void scan(bool all);
  void scanFile(bool all);
  void scanSql(bool all);
  // The daily-sales step over the rows of the supplier (every row with
  // code -1 is not used: each row is matched by its own supplier).
  void computeOrders(bool all);
  TStGCollect &pst_, &rep_;
};

}  // namespace lmw
