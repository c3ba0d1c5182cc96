#pragma once
// The central workplace's analysis of the shops' sales almost as they
// happen: the new sales lines fetched from the card server into the
// database, the sales of a period grouped with the prepayments when asked,
// their totals, the text view, and a discount card bound to a sale after
// the fact.
#include <QString>
#include <QStringList>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/exchange/RecDocHub.h"

namespace lmw::web {

class ServicePost;

// The fetch's outcome: the status (0 when the transport failed) and the
// rows stored.
struct TLogFetch {
  int status = 0;
  size_t rows = 0;
};
// "select_log" after the greatest stored ID; every row stored under its ID.
TLogFetch FetchSalesLog(ServicePost& post);

struct TRealTimeList {
  std::vector<TNklLogElem> rows;  // in the grid's order
  double sumSale = 0, sumShow = 0, count = 0;
};
// The sales of [from, to) with the name filter (ignoring case) and the
// ticked shops; with withAvans the prepayments with status 1, 2 or 4 too.
TRealTimeList LoadRealTime(TDateTime from, TDateTime to, const QString& name, const QStringList& shops,
                           bool withAvans);

// Cell texts (10 columns); stD the letter of the price columns ("n" on
// screen, "f" for the Calc export).
QString RealTimeCell(const TNklLogElem& e, int col, const QString& stD);
// A negative quantity pink, a prepayment yellow, else 0 (the window colour).
uint32_t RealTimeColor(const TNklLogElem& e);
// The totals' label texts.
QString RealTimeSumLabel(const TRealTimeList& l);
QString RealTimeCountLabel(const TRealTimeList& l);
// The text view: title, the rows, the totals under their columns.
QStringList RealTimeText(const TRealTimeList& l);

// The two posts that bind a card to a sale, in order; the local lines take
// the card only once the first was answered "1".
struct TBindResult {
  QString error;           // the first post's transport error
  int status1 = 0, status2 = 0;
  bool bound = false;      // the server stored the card and the log lines have it
};
TBindResult BindCard(ServicePost& post, const TNklLog& sale, int32_t card);

}  // namespace lmw::web
