#pragma once
// Picking on the handhelds through the price server: the stock as a price
// file sent to the server, the orders the handhelds left there fetched into
// a local folder, listed, turned into a cash invoice's selection and moved
// into the day's archive.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "model/exchange/RecTorgT.h"

namespace lmw {
class TNaklNal;
}
namespace lmw::net {
class HttpClient;
}

namespace lmw::reps {

// [Hub] of Global.ini: the server's host, and its access code, kept sealed
// (a plain code written by hand still reads).
QString PriceServerHost();
void SetPriceServerHost(const QString& host);
QString PriceServerPas();
void SetPriceServerPas(const QString& pas);

// The names of a list reply: ";" taken as ",", commas and blanks separate,
// double quotes keep a name with blanks together; sorted.
QStringList SplitServerList(const QByteArray& reply);
// A name a server may give: a plain file name inside the folder meant for it,
// without separators, "..", ":" or control characters.
bool PlainServerName(const QString& name);
// The name for a log line: control characters as "\xNN".
QString ShownServerName(const QString& name);

struct OrderRead {
  QString Prim;  // "Prim1"
  QString ShopName;
  int32_t ZakazNum = 0;
  std::vector<TRecZRow> Rows;
  bool complete = false;  // false when the file could not be read whole
};
OrderRead ReadOrderFile(const QString& file);

class TMobilKolvet {
 public:
  explicit TMobilKolvet(net::HttpClient& http);

  QString Server;   // the host as the operator typed it
  QString TempFile;  // the outgoing price file
  QString DirIn, DirArh;
  std::function<void(const QString&)> Log;

  // The price file from the stock of every account (TempFile).
  void MakePriceFile();
  bool SendPriceToServer();
  // The count of orders fetched and written.
  int LoadOrdersFromServer();
  std::vector<TRecZF> RefreshOrderList() const;
  static std::optional<TRecZF> ReadOrderSummary(const QString& FileName);
  // Fills a new invoice's selection from the order; the lines whose goods
  // the list does not hold, as the messages to show.
  static QStringList FillInvoiceFromOrder(const QString& FileName, TNaklNal& nk);
  // The goods list's batches the fills from orders have looked at so far (in
  // all runs): each fill walks the list once, however many lines it has.
  static int64_t OrderGoodsLookedAt();
  // Raises fs::IoError when the archive already holds a file of its name.
  void MoveOrderToArchive(const QString& FileName);

 private:
  void log(const QString& s) const {
    if (Log) Log(s);
  }
  QString url() const;
  net::HttpClient& http_;
};

// "N заказа" and so on: the order list's sort (operator, then the highest
// order number first).
bool OrderBefore(const TRecZF& a, const TRecZF& b);

}  // namespace lmw::reps
