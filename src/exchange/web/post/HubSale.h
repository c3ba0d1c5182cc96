#pragma once
// The central office's side of the shops' sales: the sales log copied from
// the exchange server, the shops' new sales turned into posted cash-mode
// invoices on the shops' accounts, the protocol of cancelled and changed
// shop sales, the block date, and the search of the log on the server
// (which a shop can run as well).
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

#include "base/dates/DateTime.h"
#include "exchange/web/WebStorage.h"
#include "exchange/web/post/ServicePost.h"
#include "model/exchange/RecDocHub.h"

namespace lmw::web {

// Shop code → accounting account, of the accounts whose card carries a shop
// code; a code carried by two or more accounts is left out.
std::map<QString, int32_t> ShopAccountMap();
// The codes carried by exactly one account, in the map's order.
QStringList ShopCodesOfOneAccount();

// The client of a sale: the number after the first "#" of the client name,
// kept when it is from 1001 to the largest client code; else -1.
int32_t SaleClient(const QString& klName, int32_t maxClient);

// A row of the sales search.
struct TFindSaleRow {
  TDateTime dat = 0;
  QString codeTT;
  int32_t docNom = 0;
  QString nameT;
  double count = 0, uCen = 0, rCen = 0;
  int32_t cardNom = 0, cardProc = 0;
};

class THubSale : public HubExchange {
 public:
  using HubExchange::HubExchange;

  // New log lines above the largest stored one, stored as they come.
  bool LoadSaleOfServer();
  // The new sales of the ticked shops dated in [first, last) into invoices;
  // false when refused by the block date (told in a box).
  bool RunSale(TDateTime first, TDateTime last, TDateTime blockDat, const QStringList& ticked);
  // One sale's lines into one posted invoice; the lines invoiced are marked
  // processed with its number once it is saved, posted or not (an unposted
  // one is told). The invoice's number, 0 when none was made.
  int32_t MakeSaleNkl(const std::vector<TLogLine>& lines, int32_t account, TDateTime dat, int32_t client);
  // How many times a failing automatic save is tried.
  static constexpr int kSaveTries = 3;

  // The cancelled and changed sales of [first, last) of one shop ("(все)" or
  // empty: all), with their status.
  std::vector<TNklLogElem> RefreshProt(TDateTime first, TDateTime last, const QString& shop);
  // The lines of one protocol sale, by time of operation.
  std::vector<TNklLog> ShowProtItems(const TNklLogElem& sale, TDateTime first, TDateTime last);

  // At most 101 rows; the message in the protocol when there were more.
  bool FindSale(TDateTime first, TDateTime last, const QString& find, std::vector<TFindSaleRow>& rows);
  static constexpr int kFindLimit = 100;

  void SaveBlockDat(TDateTime d);

  // The sale lines the runs' cancellations looked at: each once a run, however
  // many cancellations there are.
  int64_t CancelRowsLookedAt() const { return cancelRowsLooked_; }
  // The goods list's batch codes the sales' invoices have made: each batch's
  // once an invoice, however many lines the sale has.
  int64_t BatchCodesMade() const { return batchCodesMade_; }

 private:
  int64_t cancelRowsLooked_ = 0;
  int64_t batchCodesMade_ = 0;
};

}  // namespace lmw::web
