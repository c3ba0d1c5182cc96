/*
 * Looks around a client's outlet for nearby outlets that the client's team has not yet sold to,
 * and puts their clients on a route or lists them as text. DevelopmentSearch does the looking for
 * both uses. The outlets it returns are then turned into client codes, and codes up to 1000 are
 * passed over because they are groups.
 */
#include "exchange/handhelds/routes/DevelopmentPoints.h"

#include "clients/KlientDir.h"
#include "db/dm/Clients.h"
#include "db/dm/SalesForce.h"
#include "db/QueryWalk.h"
#include "exchange/handhelds/routes/RouteBook.h"
#include "platform/fb/Query.h"

namespace lmw::reps {

// Nulls are replaced before any value is read, by an empty text or zero, so callers need no null
// checks.
TRecTorgT OutletOfRow(const fb::Query& q) {
  TRecTorgT r;
  const auto text = [&](const char* f) { return q.isNull(QLatin1String(f)) ? QString() : q.asText(QLatin1String(f)); };
  const auto num = [&](const char* f) { return q.isNull(QLatin1String(f)) ? 0.0 : q.asDouble(QLatin1String(f)); };
  const auto whole = [&](const char* f) { return q.isNull(QLatin1String(f)) ? 0 : q.asInt(QLatin1String(f)); };
  r.ID = whole("ID");
  r.Name = text("NAME");
  r.Adres = text("ADRES");
  r.Bild = text("BILD");
  r.SubBild = text("SUBBILD");
  r.Apart = text("APART");
  r.Prim = text("PRIM");
  r.Lat = num("LAT");
  r.Lon = num("LON");
  r.CodeType = whole("CODE_TYPE");
  r.CodeDistrict = whole("CODE_DISTRICT");
  int32_t* days[] = {&r.D0, &r.D1, &r.D2, &r.D3, &r.D4, &r.D5, &r.D6};
  // Reads columns D0 to D6 in turn. The temporary Latin-1 bytes live until the end of the full
  // expression, long enough for the call.
  for (int i = 0; i < 7; ++i) *days[i] = whole(QStringLiteral("D%1").arg(i).toLatin1().constData());
  return r;
}

// " 300 " gives 300, while an empty text or "abc" gives 500. Zero and negative numbers are passed
// on as typed.
int RadiusOf(const QString& text) {
  bool ok = false;
  const int r = text.trimmed().toInt(&ok);
  return ok ? r : 500;
}

std::vector<TRecTorgT> DevelopmentSearch(int32_t codeKl, int radiusMetres) {
  std::vector<TRecTorgT> out;
  TDmSalesForce& dm = DataModSalesForce();
  dm.ConnectDB();
  // Trimmed and in upper case, like the tags of the sales it is compared with below.
  const QString tag = DataModClients().SelectKlTag(2, KlientDir().GrupKl(codeKl)).trimmed().toUpper();
  const TRecTorgT own = dm.SelectLinkRecTT(codeKl);
  if (own.ID <= 0) return out;
  // The nearby outlets are collected first, so the query for each one starts only after this walk
  // has ended.
  std::vector<TRecTorgT> near;
  try {
    forEachRow(dm.SelectListTTGPS(own.Lat, own.Lon, 1, radiusMetres), nullptr,
               [&](const fb::Query& q) { near.push_back(OutletOfRow(q)); });
    for (const TRecTorgT& c : near) {
      bool covered = false;
      forEachRow(dm.SelectAnalticTT(c.ID), nullptr, [&](const fb::Query& q) {
        const double sum = q.isNull(QStringLiteral("SUM_SALE")) ? 0.0 : q.asDouble(QStringLiteral("SUM_SALE"));
        const QString t = q.isNull(QStringLiteral("GR_TAG")) ? QString() : q.asText(QStringLiteral("GR_TAG"));
        // One positive sum under the same tag is enough to cover the outlet; sales under other
        // tags do not count.
        if (sum > 0 && t.trimmed().toUpper() == tag) covered = true;
      });
      if (!covered) out.push_back(c);
    }
  } catch (const std::exception&) {
    // A failure for one outlet discards the whole result, so callers do not get a partial list.
    out.clear();
  }
  return out;
}

int AddDevelopmentPoints(RouteBook& route, int radiusMetres) {
  std::vector<TRecTorgT> found;
  for (const TElemWorkTP& e : route.Rows) {
    // Development points already on the route do not start searches of their own; otherwise each
    // run would spread further from the real clients.
    if (e.GrKl == kDevelopmentGroup) continue;
    for (const TRecTorgT& t : DevelopmentSearch(e.Rec.CodeKl, radiusMetres)) found.push_back(t);
  }
  int n = 0;
  if (!route.Dir.isEmpty())
    for (const TRecTorgT& t : found) {
      const int32_t c = DataModSalesForce().SelectCodeForAKB(t.ID);
      if (c > 1000) {
        DataModSalesForce().UpdateWorkTP(TRecWorkTP{c, route.Day, 8, route.Dir});
        ++n;
      }
    }
  // The searches and writes come first because Load refreshes the Rows walked above. It runs even
  // when nothing was written.
  route.Load();
  return n;
}

// Only reads and leaves the route as it is. Without a Dir the heading alone comes back, with no
// search made.
QString DevelopmentText(RouteBook& route, int row, int radiusMetres) {
  if (row < 0 || row >= int(route.Rows.size())) return {};
  const TElemWorkTP& e = route.Rows[size_t(row)];
  if (e.GrKl == kDevelopmentGroup) return {};
  QString s = QStringLiteral("Список точек развития рядом с ") + e.NameKl + QStringLiteral("\r\n");
  if (route.Dir.isEmpty()) return s;
  for (const TRecTorgT& t : DevelopmentSearch(e.Rec.CodeKl, radiusMetres)) {
    const int32_t c = DataModSalesForce().SelectCodeForAKB(t.ID);
    if (c <= 1000) continue;
    s += QStringLiteral("\r\n") + QString::number(c) + QLatin1Char(' ') + KlientDir().NameKS(c).trimmed() +
         QStringLiteral("\r\n") + KlientDir().AdresKS(c).trimmed() + QStringLiteral("\r\n\r\n");
  }
  return s;
}

}  // namespace lmw::reps
