#pragma once
// Publishing the stock: the web shop's price list run through one or two
// print-form templates and uploaded by FTP; the mini edition's "ost-vk.zz"
// and the information server's "price.zz", plain semicolon text posted to
// the chain's own scripts.
#include <QString>
#include <functional>
#include <vector>

#include "store/records/RecordsPrices.h"

namespace lmw {
struct Baz;
}  // namespace lmw

namespace lmw::web {

class ServicePost;
using Protocol = std::function<void(const QString&)>;

// "Global.ini" [FTP]: the five settings of the web shop's window.
struct PriceToInternetSettings {
  QString PriceToFTP = QStringLiteral("price.txt"), PriceToFTP2;
  int MinCount = 1;
  int CodeInd = 0;  // 0 "Win-1251", 1 "UTF-8"
  int ShInd = 0;    // 0 "основной", 1 "дополнительный", 2 "все"
};
PriceToInternetSettings ReadPriceToInternet();
void WritePriceToInternet(const PriceToInternetSettings& s);
// The account of a choice: the default, the second default or -1 (all).
int32_t PriceAccount(int shInd);
// The list-price record the templates read, for a card with its stock.
TListPrice ListPriceOf(const Baz& b, double kol);

struct PriceRunResult {
  bool prepared = false;  // the outputs were made
  bool uploaded = false;  // every file went to the server
};

// The web shop's run. Name2 empty: no second file. The protocol gets the
// window's lines; the FTP session's status lines come as "--> " lines.
class TPriceToInternet {
 public:
  explicit TPriceToInternet(Protocol protocol) : protocol_(std::move(protocol)) {}
  QString TempFile, ResultFile, TempFile2, ResultFile2;
  PriceRunResult RunWork(const QString& name1, const QString& name2, int minCount, int shInd, bool utf8);
  // The records that went to the templates, in key order (tests read them).
  std::vector<TListPrice> Items;

 private:
  bool Upload();
  void note(const QString& s) const {
    if (protocol_) protocol_(s);
  }
  Protocol protocol_;
};

// One line of "ost-vk.zz" of a card with its stock.
QByteArray OstVkLine(const Baz& b, double kol);

// The mini edition's run: "ost-vk.zz" in the temporary folder posted to
// "http://" + Server + "/save-ost.php". False when nothing was sent or the
// answer was not 200.
bool RunPriceToMini(ServicePost& post, const QString& server, const Protocol& protocol);
// The information server's run: "\EXPORT\price.zz" posted to the exchange
// server's "/index.php".
bool RunPriceToDiscount(ServicePost& post, const Protocol& protocol);

}  // namespace lmw::web
