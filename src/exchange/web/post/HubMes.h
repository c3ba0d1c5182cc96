#pragma once
// Messages from the shops to the central office and the chain's promotions
// kept on the exchange server.
#include <QString>
#include <QStringList>
#include <vector>

#include "base/dates/DateTime.h"
#include "exchange/web/post/ServicePost.h"
#include "model/exchange/RecDocHub.h"

namespace lmw::web {

// Started, not stopped and today within its days.
bool SAActive(const TRecSA& sa, TDateTime today);
// The percent with no decimals when whole, else one.
QString SAProcText(double proc);
// The promotion grid's texts of one row, in the order of its columns after
// the first ("ID", ..., "Пользователь").
QStringList SAColumns(const TRecSA& sa, bool root);
// By first day, latest first, then by ID.
void SortSA(std::vector<TRecSA>& list);

class THubMes : public HubExchange {
 public:
  using HubExchange::HubExchange;

  // The memo's lines as one text; shops only. True when the server took it.
  bool SendMes(const QStringList& lines);
  // The message list of one shop (empty: all) into "load_mes.txt"; the text
  // to show, or a null text when nothing changed.
  QString RefreshMes(const QString& shop);
  static QString MesFile();

  bool RefreshSA(std::vector<TRecSA>& list);
  bool SaveSA(const TRecSA& sa);
};

}  // namespace lmw::web
