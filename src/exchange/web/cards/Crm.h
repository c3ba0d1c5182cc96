#pragma once
// The CRM records of the chain's shops kept on the web server
// ("/save-crm.php": select, insert, delete), the list's filters and texts,
// and the sales search across the shops ("/find-sale.php").
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/exchange/RecDocHub.h"
#include "model/exchange/RecWorker.h"

namespace lmw::web {

class ServicePost;

// The kinds of contact, in the order of the lists.
QStringList CrmKinds();
inline const QString kCrmAllShops = QStringLiteral("(все)");

struct TCrmQuery {
  TDateTime from = 0, to = 0;
  QString shop;         // the shop list's text (the central workplace)
  QStringList kinds;    // the ticked kinds; none: any
  QString find;         // searched in goods, note, name and phone joined
};
struct TCrmList {
  bool ok = false;            // the server answered 200
  std::vector<TRecCRM> rows;  // those that pass, by date and number descending
  QStringList shops;          // every shop of the reply
  size_t replyRows = 0;
};
// The protocol takes the post's failure lines and the success line.
TCrmList CrmSelect(ServicePost& post, const TCrmQuery& q, const std::function<void(const QString&)>& protocol);
// Adds (ID "null") or replaces the record; the reply's success.
bool CrmInsert(ServicePost& post, const TRecCRM& r);
// The reply's text, or empty on a failed request.
QString CrmDelete(ServicePost& post, int32_t id);
// Cell texts (10 columns), row the item's index.
QString CrmCell(const TRecCRM& r, int col, int row);
// A report variable of a record ("ID" … "DepoDat"); row is its index.
QString CrmReportValue(const TRecCRM& r, const QString& var, int row);

// ---- The sales search ----
// Why a search text is refused, or empty when it may be sent.
QString FindSaleRefusal(const QString& text);
struct TFindSaleResult {
  int status = 0;
  bool blank = true;                // the reply held nothing
  std::vector<TNklLogElem> rows;    // those with a positive quantity, in reply order
};
TFindSaleResult FindSales(ServicePost& post, TDateTime from, TDateTime to, const QString& text);
QString FindSaleCell(const TNklLogElem& e, int col, int row);

}  // namespace lmw::web
