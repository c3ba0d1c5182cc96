#pragma once
// The pay of the sales agents of one manager ("repmtp-"): each invoice line
// earns a rate of its sum by how far its price lies from a chosen base
// price, and the invoice's pay is shared over the payments of the period in
// proportion to the amounts paid. Reads the store's files only. QtCore.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/reports/RepDolgNk.h"
#include "reports/framework/FlatIndex.h"

namespace lmw::reports {

// The pay of one line: quantity q sold at p against base price b.
long double GetLineMTP(double q, double b, double p);

class TRepMTPRun {
 public:
  QString ComponentName = QStringLiteral("FormRepMTP");
  std::function<void(int, int)> progress;
  QString PrintFN;

  // The conditions: the manager (0 none), its name for the heading, the
  // base price 1..14.
  int32_t SelMCode = 0;
  QString MgName;
  int32_t CodeCen = 1;
  TDateTime datb = 0, date = 0;

  // One row per invoice and payment, in their printed order after Work.
  std::vector<TRepMTP> StGRep;
  // The sums the last print formatted; a sum met again in its column is
  // copied from the first one's text.
  int64_t FiguresFormatted = 0;
  // The steps the last run took walking the invoices' chains of rows: a few
  // per invoice, however many times it is paid.
  int64_t ChainSteps = 0;

  // The parts the invoices' headers and lines, and the payments, are read
  // in: 0 by each file's size and the cores; the last run's count (of the
  // invoices').
  int ReadParts = 0;
  int LastReadParts = 0;
  static int ReadPartsFor(qint64 lines, int cores);
  // The parts the print's rows are put in order and written in, alike.
  int PrintParts = 0;
  int LastPrintParts = 0;
  static int PrintPartsFor(size_t rows, int cores);

  void Work();
  void Print();
  // The first row of an invoice number and buyer in row order.
  TRepMTP* Find(int32_t DocNom, int32_t CodeKl);

 private:
  static constexpr int kReadParts = 4, kReadThreadsFrom = 1;
  static constexpr qint64 kReadPartsFromLines = 65536;
  static constexpr int kPrintParts = 4;
  static constexpr size_t kPrintPartsFromRows = 16384;
  // Row at joins the index and the chain of its invoice and buyer.
  void link(uint32_t at);
  // Row at, made last, joins the chain beginning at row head.
  void append(uint32_t head, uint32_t at);
  void indexInvoiceRows();
  // The first row in row order of the invoice and buyer whose chain begins
  // at row head, found by walking the chain.
  uint32_t firstOf(uint32_t head);
  // A payment of the invoice whose chain begins at row head.
  void pay(uint32_t head, double sum, TDateTime d);
  FlatIndex<uint64_t, uint32_t, SpreadHash> index_;
  std::vector<uint32_t> next_;
  // Of each chain, kept at its head row: its first row in row order and its
  // last one, so that a payment walks none of it.
  struct Ends {
    uint32_t first, tail;
  };
  std::vector<Ends> ends_;
};

}  // namespace lmw::reports
