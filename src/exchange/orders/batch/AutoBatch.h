#pragma once
// The batch runs over the data folder's sales documents: every order of a
// day turned into a saved and posted cash-mode invoice (the orders done
// listed in "flogaz.txt" of the shared folder, so a run can be continued),
// and every posted invoice of a period printed through one print form. Each
// stage of a document is guarded by itself and reports one progress line.
#include <QDate>
#include <QString>
#include <functional>
#include <set>
#include <vector>

#include "store/records/RecordsDocs.h"

namespace lmw::orders {

using ProgressLine = std::function<void(const QString&)>;

// "flogaz.txt" of the shared folder: one order number a line.
QString DoneListPath();
// A missing or unreadable list is empty.
std::set<int32_t> ReadDoneList();
void ClearDoneList();

struct AutoOrderOptions {
  QDate day;
  bool print = false;     // "печать документов"
  QString blankFile;      // the chosen print form's file
  ProgressLine log;
};

// The orders of the day not yet done, in file order: saved (f2), marked as
// orders (f4), dated on the day.
std::vector<Naklad_1> OrdersOfDay(const QDate& day, const std::set<int32_t>& done);

// One order into an invoice; true when none of the four stages failed (the
// order is then appended to the done list by the caller).
bool MakeInvoiceFromOrder(const Naklad_1& order, const AutoOrderOptions& o);

// The whole run ("Обработать все" with restart, "Продолжить обработку"
// without): the number of orders it started with, or -1 when another
// workstation is running the batch (the window lock "autoz").
int RunOrders(const AutoOrderOptions& o, bool restart);

// The posted invoices of [first, last), of one document type (0: any), in
// the order of their key "yymmdd" + seven-digit number.
std::vector<Naklad_1> DocumentsToPrint(const QDate& first, const QDate& last, int type);
QString PrintKey(const Naklad_1& h);

struct AutoPrintOptions {
  QDate first, last;
  int type = 0;
  QString blankFile;
  ProgressLine log;
};
// The number of documents printed through the form.
int PrintDocuments(const AutoPrintOptions& o);

}  // namespace lmw::orders
