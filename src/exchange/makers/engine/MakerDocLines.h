#pragma once
// The document lines of a period for the four movement files of the CSV
// sets: one row per document and goods item (sales and buyer returns of an
// invoice apart, received and returned goods of a receipt together), the
// lines of that item added up. The storage sides find the accepted
// headers and feed their lines; the rows are written in key order.
#include <QString>

#include "base/dates/DateTime.h"
#include "base/Dates.h"
#include "common/text/TextKeyMap.h"
#include "exchange/makers/engine/MakerRun.h"
#include "model/reports/sales/RecMarvik.h"

namespace lmw {
struct Prihod_2;
}

namespace lmw::maker {

class DelimitedFile;

struct DocLineOptions {
  bool wholeUnits = true;        // a line adds the whole part of its quantity
  bool employeeIsGroup = false;  // "Employee" is the client's group, not its manager
  QString store = QStringLiteral("0");
  // The key leads with the date (file mode) or ends with it (SQL mode,
  // where lines come grouped by number): either way invoices that share a
  // number on different days stay two rows.
  bool dateFirst = true;
  // A sale and a return of one goods item in one invoice share a row
  // (keyed number and code, receipts number, "пр" and code); the row keeps
  // the kind of the line that made it (0 sale, 1 return, 2 receipt).
  bool sharedParts = false;
  // The rows carry the VAT contained in the sale value (receipts: in the
  // purchase value), unrounded.
  bool vat = false;
};

class MakerDocLines {
 public:
  enum class Kind { Sale, Receipt };
  MakerDocLines(Kind kind, const MakerRun& run, DocLineOptions o);

  // A line of an accepted header dated T with number n and counterparty
  // (buyer or supplier); its group is tested here. A line that passes puts
  // the counterparty into LK, when given.
  void AddLine(TDateTime T, int32_t n, int32_t counterparty, const Prihod_2& line, TextKeyMap<bool>* LK);
  // The same with the sale price the caller settled; the row the line went
  // into, or null when its group does not pass.
  TRecMarvikSale* AddLine(TDateTime T, int32_t n, int32_t counterparty, const Prihod_2& line, double salePrice,
                          TextKeyMap<bool>* LK);
  // The rows in key order.
  const TextKeyMap<TRecMarvikSale>& Rows() const { return rows_; }

  // The rows whose goods are in LT, in key order: sales (or receipts) to
  // main, buyer (or supplier) returns to returns.
  void Write(const TextKeyMap<bool>& LT, DelimitedFile& main, DelimitedFile& returns) const;

  size_t size() const { return rows_.size(); }

 private:
  Kind kind_;
  const MakerRun& run_;
  DocLineOptions o_;
  TextKeyMap<TRecMarvikSale> rows_;
  QString key_, kl_;  // a line's row key and counterparty, their room kept from line to line
};

// A document header's date (day, month, two-digit year).
template <class Head>
TDateTime DocDate(const Head& z) {
  return EncodeDateSafe(z.d(), z.m(), z.g());
}

// Whether a header passes the run's period, account exclusion and the
// shared conditions' account (and, for sales, client) choice.
bool AcceptsHeader(const MakerRun& run, TDateTime T, int32_t h, int32_t n, bool posted, int32_t buyer);

}  // namespace lmw::maker
