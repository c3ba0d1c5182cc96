/*
 * Feeds the portal with data sets taken from the web storage. The three uploads share send(),
 * which reads the set, posts it as a form and notes the outcome; SincShop posts its two requests
 * itself. The server is read from the settings once, at construction, and later steps use whatever
 * StServer then holds.
 */
#include "exchange/web/portal/SendSI.h"

#include <utility>

#include "base/messages/MessageCatalog.h"
#include "common/Utilities.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"

namespace lmw::web {

QString PortalServer() {
  return GlobalIni().readString(QStringLiteral("SI"), QStringLiteral("Server"), GetDiscountServer()).trimmed();
}

TSendSI::TSendSI(Protocol p) : StServer(PortalServer()), protocol_(std::move(p)) {}

bool TSendSI::send(const QString& title, PortalSet set, const QString& script, bool price) {
  note(title);
  QByteArray json;
  // Without a data set nothing is posted, so a failed read cannot replace the portal's data with
  // an empty set.
  if (!webStorage().PortalDataSet(set, json)) {
    note(QStringLiteral("Ошибка чтения данных из базы данных."));
    return false;
  }
  net::Form f;
  f.addText("data_set", QString::fromUtf8(json), "utf-8");
  if (price) f.add("pricecode", "0").add("shcode", "0");
  const PortalReply r = post_.post(StServer, script, f);
  note(PortalPost::Line(r));
  return r.ok;
}

bool TSendSI::SendGr() {
  return send(QStringLiteral("*** Список товарных групп ***"), PortalSet::Groups, QStringLiteral("/update-gr.php"),
              false);
}
bool TSendSI::SendKlients() {
  return send(QStringLiteral("*** Список покупателей ***"), PortalSet::Klients,
              QStringLiteral("/update-klients.php"), false);
}
bool TSendSI::SendPrice() {
  return send(QStringLiteral("*** Базовый прайс-лист ***"), PortalSet::Price, QStringLiteral("/update-price.php"),
              true);
}

// The mode is tested once up front, so the user gets one message instead of three read errors in
// the protocol.
void TSendSI::LoadList() {
  if (!webStorage().PortalKept()) {
    ShowMessCode(300);
    return;
  }
  SendGr();
  SendKlients();
  SendPrice();
}

void TSendSI::SincShop() {
  const std::pair<const char*, const char*> steps[] = {{"*** Товарные категории ***", "/oc-int/gr-to-category.php"},
                                                       {"*** Товары ***", "/oc-int/tov-to-product.php"}};
  for (const auto& [title, script] : steps) {
    note(QString::fromUtf8(title));
    net::Form f;
    f.add("shcode", "0");
    const PortalReply r = post_.post(StServer, QString::fromLatin1(script), f);
    note(PortalPost::Line(r));
    // "Ok" follows the reply's own line and depends on the 200 status alone, not on the reply's
    // text.
    if (r.ok) note(QStringLiteral("Ok"));
  }
}

}  // namespace lmw::web
