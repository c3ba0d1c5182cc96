#pragma once
// What the registers of documents do differently where the documents are the
// store's files or the database's rows: which conditions and columns a
// register offers, what its window remembers, and how the handheld exports
// of the invoice register read the invoices. The file side walks the store's
// files, the SQL side asks the data module; both sit in RegisterStorage.cpp,
// and registerStorage() gives the side of the mode the configuration chose.
#include <QStringList>
#include <array>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw::reports {

class TListNk;

class RegisterStorage {
 public:
  virtual ~RegisterStorage() = default;

  // The transfer register splits the VAT of the sale and of the purchase and
  // keeps one section's lines where it can read each line; the database
  // gives it each transfer's totals.
  virtual bool transfersByLine() const = 0;
  // The invoice register remembers its chosen print layout in the window's
  // options of the store's files; with the database each window starts with
  // the standard one.
  virtual bool remembersPrintLayout() const = 0;
  // The invoice register may keep the invoices with marked goods only; the
  // database's run does not tell them.
  virtual bool selectsMarkedInvoices() const = 0;
  // The list of invoices with debts takes the goods groups and the lines' VAT
  // where the invoices are the store's files; the database's list is made of
  // each invoice's totals and the payments against it.
  virtual bool debtListByLines() const = 0;
  // The invoice register's line options (returnable boxes by count, the
  // transport costs in the cost, the book prices for the purchase ones) are
  // applied where it reads each line of the store's files; the database's
  // run gives the lines priced.
  virtual bool offersLineOptions() const = 0;

  // The handhelds' debt list: the taken invoices from `from` on whose buyer
  // passes one of the conditions, with their sums and payments, into
  // nk.StGRep in the register's order.
  virtual void readDebtInvoices(TListNk& nk, const std::array<int32_t, 25>& grk, TDateTime from, bool r31) = 0;
  // The buyers' opening debts (kept by the database only) added to the list.
  virtual void addOpeningDebts(QStringList& lines, const std::array<int32_t, 25>& grk) = 0;
  // The route files of one car: its day's invoices from `from` on, into
  // nk.StGRep (unsorted).
  virtual void readRouteInvoices(TListNk& nk, int32_t car, TDateTime from, bool r31) = 0;
};

// The side of the mode in force (asked on each call: the configuration, or a
// test, sets the mode).
RegisterStorage& registerStorage();

}  // namespace lmw::reports
