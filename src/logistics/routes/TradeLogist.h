#pragma once
// The exchange files of the outside route planner TradeLogist: the data
// file of an export (shops, tasks, goods, vehicles), its entry in the
// folder's "files.aml", the route files it leaves, and the printed route.
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/exchange/ElemPath.h"

namespace lmw {

QString AmlCleanText(const QString& s);
// Mode 2: between the first "(" and ")"; otherwise between "<" and ">".
QString AmlValue(const QString& line, int mode);

struct TradeLogistExport {
  QString exDir;
  TDateTime from = 0, to = 0;  // whole days, to excluded
  int32_t sh = -1, prov = -1;  // -1 all
};
// The first free "yyyymmdd-yyyymmdd-k.aml" of the folder (k from 1).
QString TradeLogistFileName(const QString& exDir, TDateTime from, TDateTime to);
// Writes the data file of the store's invoices and its catalogue entry;
// the file's name.
QString WriteTradeLogistExport(const TradeLogistExport& e);
// Adds the data file's entry before the last "</DATA>" of "files.aml",
// kept in the encoding it was read in; a missing catalogue stays missing.
void AddTradeLogistCatalogueEntry(const QString& exDir, const QString& fileName);

struct TradeLogistRoutes {
  std::vector<TRecMarsh> routes;
  std::map<int32_t, QString> stopOf;  // shop -> its order number (first route's)
};
TradeLogistRoutes ReadTradeLogistRoutes(const QString& path);
// The route files of the folder changed on the day: (name, time), newest
// first.
std::vector<std::pair<QString, TDateTime>> TradeLogistRouteFiles(const QString& exDir, TDateTime day);
// The text of "tr_marsh.txt" for the route of the file dated fileTime.
QString TradeLogistRouteSheet(const TRecMarsh& route, const std::map<int32_t, QString>& stopOf, TDateTime fileTime);

}  // namespace lmw
