#pragma once
// The exchange with the CRM platform and the expense service: the deals'
// payments and the expenses become money operations of the data folder
// once each (a payment by its id kept in DocNom, an expense by its id kept
// in Coment2), and a deal's state is reported back.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "exchange/web/portal/PortalPost.h"
#include "model/exchange/RecWorker.h"

namespace lmw::web {

// "Global.ini" [Bitrix] with its defaults.
struct TBitrixSettings {
  QString CodeKl = QStringLiteral("1001");
  int32_t CodeCosts = 103, CodePst = 102;
  QString CodeGroup = QStringLiteral("0;1;3;5;");
  QString Server, ServerCosts;
  bool FlagDatBegin = false;
  static TBitrixSettings Read();
};

// The mapping file COMMON\bitrix.txt: "name=value" lines.
QString BitrixMapPath();
// The value of the first line whose name equals Name, case ignored; empty.
QString MapValue(const QStringList& lines, const QString& name);

// The deal rows of a reply (two payments each), as the import keeps them:
// made, above 0, of a listed direction, sorted by id text, one per id.
std::vector<TRecDeal> ParseDeals(const QString& replyXml, bool datBegin, const QString& directions, TDateTime today);

class TBitrix {
 public:
  using Protocol = std::function<void(const QString&)>;
  explicit TBitrix(Protocol p);

  TBitrixSettings S;
  QStringList ValEdCode;   // the mapping's lines
  TDateTime DTPBegin = 0;  // today ten days back

  void SaveSettings();
  bool GetDeals();
  int DealsToMoney(const std::vector<TRecDeal>& deals);
  bool GetCosts();
  int CostsToMoney(const std::vector<TRecCosts>& costs);
  // Posts the deal's id; true when the service answered 200.
  bool SetDealStatus(int32_t dealId);
  int32_t FindCostsKl(const QString& name, int32_t code) const;
  int32_t FindPstKl(const QString& name, int32_t code) const;

 private:
  int32_t findInGroup(const QString& name, int32_t code, int32_t group) const;
  int32_t mapped(const QString& name, int32_t def) const;
  void note(const QString& s) const {
    if (protocol_) protocol_(s);
  }
  PortalPost post_{kCrmAccept};
  Protocol protocol_;
};

}  // namespace lmw::web
