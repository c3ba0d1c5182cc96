#pragma once
// The upload of the direct-orders portal's reference data: the goods
// groups, the buyers with their debts and the base price list, each a JSON
// data set in the field "data_set" (UTF-8); and the request that copies the
// groups and goods into the web shop. Each step writes the reply, or the
// error, to the protocol and never stops the next one.
#include <QString>
#include <functional>

#include "exchange/web/WebStorage.h"
#include "exchange/web/portal/PortalPost.h"

namespace lmw::web {

// "Global.ini" [SI] "Server"; by default the program's own web server.
QString PortalServer();

class TSendSI {
 public:
  using Protocol = std::function<void(const QString&)>;
  explicit TSendSI(Protocol p);
  QString StServer;

  bool SendGr();
  bool SendKlients();
  bool SendPrice();
  // The three, each whatever the one before gave.
  void LoadList();
  void SincShop();

 private:
  bool send(const QString& title, PortalSet set, const QString& script, bool price);
  void note(const QString& s) const {
    if (protocol_) protocol_(s);
  }
  PortalPost post_{kPortalAccept};
  Protocol protocol_;
};

}  // namespace lmw::web
