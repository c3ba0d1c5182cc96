/*
 * Reads and edits the outlets, their client links and the trade districts through the sales-force
 * and options data modules, and turns addresses into coordinates or full names. The districts are
 * one list in memory, filled on first use and shared by reference; outlets and links are read from
 * the database on request and edited by direct calls. Outlet, link and address reads return an
 * empty list when the query throws, so a caller cannot tell a failure from no rows. A coordinate
 * lookup runs from GeocoderHost and GeocoderQuery into RequestGPS, which hands the answer to
 * ReadGeocoderAnswer.
 */
#include "exchange/handhelds/routes/OutletBook.h"

#include <QFile>
#include <QUrl>
#include <algorithm>
#include <pugixml.hpp>

#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "db/dm/Options.h"
#include "db/dm/SalesForce.h"
#include "db/NamedLists.h"
#include "db/QueryWalk.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "exchange/handhelds/routes/ClusterPlan.h"
#include "exchange/handhelds/routes/DevelopmentPoints.h"
#include "platform/fb/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/net/HttpClient.h"

namespace lmw::reps {

// Entry n sits at index n - 1, and its code must fit uint8_t, which 200 does. A Nom of 1 or more
// marks an active district, so here district 1 is active and 2 to 200 hold -1.
DistrictList DefaultDistricts() {
  DistrictList l{};
  for (int n = 1; n <= 200; ++n) {
    TGrupName& e = l[size_t(n - 1)];
    e.setKod(static_cast<uint8_t>(n));
    e.setNom(n == 1 ? 1 : -1);
    e.setName(QStringLiteral("торговый округ ") + QString::number(n));
  }
  return l;
}

namespace {
// Set by the first load of either kind, on request or on first use; from then on TradeDistricts
// returns the list without loading.
bool districtsLoaded = false;
}

DistrictList& TradeDistricts() {
  static DistrictList l{};
  if (!districtsLoaded) {
    // The flag goes up before the load because LoadDistrictList calls back into TradeDistricts for
    // the list; with the flag still down the two would call each other without end.
    districtsLoaded = true;
    LoadDistrictList(handheldStorage().KeepsFieldTables());
  }
  return l;
}

void LoadDistrictList(bool fromDatabase) {
  // Set here as well, so that an explicit first load does not make the next line start a second
  // one.
  districtsLoaded = true;
  DistrictList& l = TradeDistricts();
  if (!fromDatabase) {
    l = DefaultDistricts();
    return;
  }
  const TGrupNameA a = DataModOptions().ListLoad(kListTradeDistricts, false);
  // The database list counts from 1 and the array from 0: a[1] lands in l[0], a[200] in l[199].
  // SaveDistrictList makes the opposite shift.
  for (int n = 1; n <= 200; ++n) l[size_t(n - 1)] = a[n];
}

// The list in memory is replaced first and stays replaced even when ListSave returns false; the
// result tells only about the database.
bool SaveDistrictList(const DistrictList& l) {
  TradeDistricts() = l;
  TGrupNameA a{};
  for (int n = 1; n <= 200; ++n) a[n] = l[size_t(n - 1)];
  return DataModOptions().ListSave(kListTradeDistricts, a, false);
}

// With number 7, a Nom of -1 becomes 7 and the next call makes it -1 again. The number should be
// the entry's own position, from 1.
void ToggleDistrict(TGrupName& e, int number) { e.setNom(e.Nom() >= 1 ? -1 : number); }

// Type, district, manager and group are narrowed by the query, the name by the code below. The
// search ignores case, since both sides are upper-cased, and matches anywhere in the name.
std::vector<TRecTorgT> LoadOutlets(const OutletFilter& f) {
  std::vector<TRecTorgT> out;
  TDmSalesForce& dm = DataModSalesForce();
  dm.ConnectDB();
  const QString find = f.find.trimmed().toUpper();
  try {
    forEachRow(dm.SelectListTT(f.type, f.district, f.manager, f.group), nullptr, [&](const fb::Query& q) {
      TRecTorgT r = OutletOfRow(q);
      const QString n = r.Name.trimmed();
      if (!find.isEmpty() && !n.isEmpty() && !n.toUpper().contains(find)) return;
      out.push_back(r);
    });
  } catch (const std::exception&) {
    // Rows collected before the error are dropped, so a partial list never looks complete.
    out.clear();
  }
  // The stable sort leaves outlets of equal name in the order the query gave them.
  std::stable_sort(out.begin(), out.end(), [](const TRecTorgT& a, const TRecTorgT& b) { return a.Name < b.Name; });
  return out;
}

// Only the name is filled in; the other fields keep the record's defaults. SaveOutlet goes through
// the same update call with an existing record.
void AddOutlet() {
  TRecTorgT r;
  r.Name = QStringLiteral("Новая торговая точка");
  DataModSalesForce().UpdateListTT(r);
}

void SaveOutlet(const TRecTorgT& r) { DataModSalesForce().UpdateListTT(r); }
void DeleteOutlet(int32_t id) { DataModSalesForce().DeleteListTT(id); }

std::optional<double> TypedCoordinate(const QString& text) { return TypedNumber(text); }

std::vector<PanelClient> OutletLinks(int32_t id) {
  std::vector<PanelClient> out;
  TDmSalesForce& dm = DataModSalesForce();
  dm.ConnectDB();
  try {
    forEachRow(dm.SelectLinkTT(id), nullptr, [&](const fb::Query& q) {
      out.push_back({q.asInt(QStringLiteral("KLIENT_KOD")), q.asInt(QStringLiteral("KLIENT_GRKOD")),
                     q.asText(QStringLiteral("KLIENT_NAME"))});
    });
  } catch (const std::exception&) {
    out.clear();
  }
  std::stable_sort(out.begin(), out.end(), [](const PanelClient& a, const PanelClient& b) { return a.Name < b.Name; });
  return out;
}

// Codes of 1000 and below are passed over without an error. The result counts calls, not distinct
// clients: {1000, 1001, 1001} gives 2.
int LinkClients(int32_t id, const std::vector<int32_t>& codes) {
  int n = 0;
  for (int32_t c : codes)
    if (c > 1000) {
      DataModSalesForce().UpdateLinkTT(id, c);
      ++n;
    }
  return n;
}

void UnlinkClient(int32_t id, int32_t code) { DataModSalesForce().DeleteLinkTT(id, code); }

// A failure to read the setting gives the same empty text as a missing one, and RequestGPS answers
// both with its "not set" message.
QString GeocoderHost() {
  try {
    return ini::IniFile(MobIniPath()).readString(QStringLiteral("Geocoder"), QStringLiteral("Server"), QString()).trimmed();
  } catch (...) {
    return {};
  }
}

// House and building are trimmed and left out when blank, the address is taken as it is: "Мира",
// "5" and "2" give "Мира, д.5, корп.2".
QString GeocoderQuery(const QString& adres, const QString& bild, const QString& subBild) {
  QString q = adres;
  if (!bild.trimmed().isEmpty()) q += QStringLiteral(", д.") + bild.trimmed();
  if (!subBild.trimmed().isEmpty()) q += QStringLiteral(", корп.") + subBild.trimmed();
  return q;
}

// On broken XML, a missing element or a position without a blank, the answer comes back with ok
// false and no error text. Callers must therefore test ok, not error.
GeoAnswer ReadGeocoderAnswer(const QByteArray& xml) {
  GeoAnswer a;
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.constData(), size_t(xml.size()))) return a;
  // Each the first element of that name below the one before, whatever
  // the namespace prefix.
  const auto below = [](const pugi::xml_node& from, const char* local) {
    pugi::xml_node hit;
    const std::string want = local;
    from.find_node([&](const pugi::xml_node& n) {
      if (n.type() != pugi::node_element) return false;
      std::string name = n.name();
      const auto colon = name.rfind(':');
      if (colon != std::string::npos) name = name.substr(colon + 1);
      if (name != want) return false;
      // The node is kept in hit because the search itself runs on a yes or no from this predicate.
      hit = n;
      return true;
    });
    return hit;
  };
  // The search narrows step by step, each element being looked for at any depth inside the last
  // one found. Other elements in between do no harm, but the order of the names matters.
  pugi::xml_node n = doc;
  for (const char* step : {"GeoObjectCollection", "featureMember", "GeoObject", "Point", "pos"}) {
    n = below(n, step);
    if (!n) return a;
  }
  const QString pos = QString::fromUtf8(n.child_value()).trimmed();
  // The text holds longitude first: "37.6 55.7" gives lon "37.6" and lat "55.7". Both stay text;
  // TypedCoordinate can turn them into numbers.
  const int blank = pos.indexOf(QLatin1Char(' '));
  if (blank < 0) return a;
  a.lon = pos.left(blank);
  a.lat = pos.mid(blank + 1);
  a.ok = true;
  return a;
}

GeoAnswer RequestGPS(net::HttpClient& http, const QString& host, const QString& query) {
  GeoAnswer a;
  if (host.trimmed().isEmpty()) {
    a.error = QStringLiteral("Не задан адрес геокодера (mob.ini, [Geocoder] Server).");
    return a;
  }
  QString base = host.trimmed();
  // A host that brings its own scheme keeps it; a bare name gets https.
  if (!base.contains(QStringLiteral("://"))) base = QStringLiteral("https://") + base;
  const QString url = base + QStringLiteral("/1.x/?geocode=") + QString::fromLatin1(QUrl::toPercentEncoding(query));
  try {
    const net::Response r = http.get(url);
    // The body is stored before the status check, so the answer of a failed request can be looked
    // at on disk too.
    QFile f(globals().DirTemp + QStringLiteral("/RespGPS.xml"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(r.body);
    f.close();
    if (r.status != 200) {
      a.error = QStringLiteral("Ошибка сервера: ") + QString::number(r.status) + QLatin1Char(' ') + QString::fromUtf8(r.reason);
      return a;
    }
    // The answer is parsed from the stored file, with the body in memory as the fallback when the
    // file cannot be opened.
    QFile back(f.fileName());
    QByteArray body = r.body;
    if (back.open(QIODevice::ReadOnly)) body = back.readAll();
    return ReadGeocoderAnswer(body);
  } catch (const net::HttpError& e) {
    a.error = e.text();
    return a;
  }
}

QStringList FindAddresses(const QString& text, bool caseSensitive) {
  QStringList out;
  const QString t = text.trimmed();
  // Two characters or fewer give an empty result without touching the database.
  if (t.size() <= 2) return out;
  TDmSalesForce& dm = DataModSalesForce();
  dm.ConnectDB();
  std::vector<QString> guids;
  try {
    forEachRow(dm.SelectAdrObj(caseSensitive ? t : QString()), nullptr, [&](const fb::Query& q) {
      // This check ignores case in both modes; caseSensitive changes only what the query is asked
      // for.
      if (q.asText(QStringLiteral("FORMALNAME")).toUpper().contains(t.toUpper()))
        guids.push_back(q.asText(QStringLiteral("AOGUID")));
    });
  } catch (const std::exception&) {
    guids.clear();
  }
  // Full names are built after the walk has ended, because FullAdrName runs lookups of its own,
  // one for each level of an address.
  for (const QString& g : guids) out << FullAdrName(g);
  out.sort();
  return out;
}

// Climbs from the object to its parents and puts each parent's name in front, so a street in a
// town in a region reads "region, town, street". The climb ends at level 1 or at an object without
// a parent.
QString FullAdrName(const QString& aoguid) {
  // A chain of at most 20 levels: a register that loops ends.
  QString name;
  QString guid = aoguid;
  for (int depth = 0; depth < 20 && !guid.isEmpty(); ++depth) {
    const TRecAdrObj o = DataModSalesForce().SelectOneAdrObj(guid);
    name = name.isEmpty() ? o.StrName() : o.StrName() + QStringLiteral(", ") + name;
    if (o.AOLEVEL <= 1 || o.PARENTGUID.trimmed().isEmpty()) break;
    guid = o.PARENTGUID.trimmed();
  }
  return name;
}

}  // namespace lmw::reps
