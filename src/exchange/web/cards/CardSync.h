#pragma once
// The shop's side of the chain's discount-card server: the card-sale journal
// ("dat\dissale.dat") and the sales-line log ("dat\nkl_log.dat") sent to it,
// the central workplace's fetch of every shop's card sales, the check of
// what the server holds, card data, block and search, the goods information
// request, and the tests of the main and reserve servers. Replies of
// "/index.php" are plain text in Windows-1251; only the exact reply "1"
// marks a record sent.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw {
struct TDisSale;
struct TDisCard;
namespace net {
class HttpClient;
class Form;
}  // namespace net
}  // namespace lmw

namespace lmw::web {

// The discount of a journal record: its whole sum at 100 %, else
// sum × proc / (100 − proc) rounded to whole units.
double DisSaleDiscount(double sum, int32_t proc);
// The key of a record in the server's list of a shop:
// "=" docum "=" dat "=" number "=" code1 "=" whole count "=".
QString DisSaleKey(const TDisSale& r);
// The form of one journal record.
net::Form DisSaleForm(const TDisSale& r);
// One line of the fetch's reply as a record (ID 0 when it is not a number).
TDisSale DisSaleOfLine(const QString& line, TDateTime now);

// A card's local statistics over the journal (records of the card with a
// sum above 1), read under the store's read lock.
struct TCardStats {
  int count = 0;
  double sum = 0, discount = 0;
};
TCardStats CardStats(int32_t number);
// "# ### ###.##": thousands apart by blanks, at most two decimals.
QString FmtGroup2(double v);

// The server's answer to one request.
struct CardReply {
  int status = 0;  // 0: no answer
  QString text, error;
  bool ok() const { return status == 200; }
};

// The result of the server tests: the test memo's lines and whether the
// reserve server's backup copying runs.
struct TServerTest {
  QStringList lines;
  bool FlagWorkBC = true;
};

class TCardSync {
 public:
  using Lines = std::function<void(const QString&)>;
  explicit TCardSync(net::HttpClient& http) : http_(http) {}

  // Posts to a script of the server in use (GetDiscountServer).
  CardReply post(const QString& script, const net::Form& form);
  // A GET of a whole address.
  CardReply get(const QString& url);

  // The shop's journal sent, record by record (operation "insert_sale").
  // The records are read and marked under the file's own lock, never held
  // across a request.
  void SendJournal(const Lines& out);
  // The central workplace's fetch: the server's new records after maxID
  // appended with their server ID under the store's write lock.
  void FetchJournal(int32_t maxID, const Lines& out);
  // The check of what the server holds of this shop: a record it lost is
  // made unsent again. False when the server did not answer.
  bool CheckSync();
  // The sales-line log sent (operation "insert_log", to "/save-nkl.php").
  void SendLog(const Lines& out);

  // The goods information request: the memo's lines and the grid's rows
  // (running number and five columns).
  struct InfoResult {
    QStringList memo;
    std::vector<QStringList> rows;
  };
  InfoResult InfoRequest(const QString& pattern);

  // Card data ("select" and "info_sale_2020") into the card record and the
  // memo lines; with local statistics for the statistics page. card.number
  // stays 0 until a "select" succeeds.
  QStringList CardData(const QString& number, bool withStats, TDisCard& card);
  // "block": the line to show.
  QString Block(const QString& number);
  // "find": the reply's items, or the connection message; nothing for a
  // text of fewer than 3 characters.
  QStringList Find(const QString& text);

  // The tests of both servers, whatever the reserve switch says.
  TServerTest TestServers();
  // The stop of the reserve server's backup copying.
  bool StopBackup();

  // The reserve switch: in memory and in Global.ini [Discount] UseServerR.
  static void SetUseServerR(bool on);
  // "*** Резервный сервер." or "*** Основной сервер.".
  static QString ServerLine();

 private:
  net::HttpClient& http_;
};

}  // namespace lmw::web
