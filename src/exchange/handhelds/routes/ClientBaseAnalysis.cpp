/*
 * Builds two tables of outlets against sales columns and answers for the text and colour of their
 * cells. Each build takes a new identifier, reads the outlets that pass the filter, then walks the
 * period's sales and adds them up under "ID=name" keys, collecting the column names on the way.
 * The cell methods only look up what the last build left in the maps, so a build has to come
 * before them. Columns 0 to 2 describe the outlet, and column 3 + i belongs to the i-th collected
 * name.
 */
#include "exchange/handhelds/routes/ClientBaseAnalysis.h"

#include <QUuid>
#include <algorithm>

#include "clients/KlientDir.h"
#include "db/dm/Clients.h"
#include "db/dm/Options.h"
#include "db/dm/SalesForce.h"
#include "db/QueryWalk.h"
#include "exchange/handhelds/routes/DevelopmentPoints.h"
#include "platform/fb/Query.h"
#include "store/NamedLists.h"

namespace lmw::reps {

namespace {

QString newCode() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Also fills ids, which the builders use to drop sales of outlets outside the filter. A failed
// query gives an empty table instead of an exception. The sort is stable, so outlets with equal
// names keep the query's order.
std::vector<TRecTorgT> outlets(const AkbFilter& f, std::set<int32_t>& ids) {
  std::vector<TRecTorgT> out;
  TDmSalesForce& dm = DataModSalesForce();
  dm.ConnectDB();
  try {
    forEachRow(dm.SelectListTTPlus(f.type, f.district, f.day), nullptr, [&](const fb::Query& q) {
      out.push_back(OutletOfRow(q));
      ids.insert(out.back().ID);
    });
  } catch (const std::exception&) {
    out.clear();
  }
  std::stable_sort(out.begin(), out.end(), [](const TRecTorgT& a, const TRecTorgT& b) { return a.Name < b.Name; });
  return out;
}

// The defaults stand for nulls in the query: id -1 is a sale tied to no outlet, gr 0 a buyer
// without a group. The builders skip ids of 0 or less.
struct SaleRow {
  int32_t kod = 0, id = -1, gr = 0;
  double sum = 0;
};

std::vector<SaleRow> sales(const AkbFilter& f) {
  std::vector<SaleRow> out;
  try {
    forEachRow(DataModSalesForce().SelectSaleTT(datePart(f.from), datePart(f.to)), nullptr, [&](const fb::Query& q) {
      SaleRow r;
      r.kod = q.asInt(QStringLiteral("NZ_KOD"));
      r.id = q.isNull(QStringLiteral("TT_ID")) ? -1 : q.asInt(QStringLiteral("TT_ID"));
      r.gr = q.isNull(QStringLiteral("KLIENT_GRKOD")) ? 0 : q.asInt(QStringLiteral("KLIENT_GRKOD"));
      r.sum = q.isNull(QStringLiteral("SUM_SALE")) ? 0.0 : q.asDouble(QStringLiteral("SUM_SALE"));
      out.push_back(r);
    });
  } catch (const std::exception&) {
    out.clear();
  }
  return out;
}

// The list is kept free of duplicates and sorted as text, so "10" comes before "9". A late
// insertion shifts the later names, so column numbers hold only once the build is over.
void addTag(QStringList& l, const QString& t) {
  if (!l.contains(t)) {
    l << t;
    l.sort();
  }
}

// Zero gives an empty cell, but a small sum that merely rounds to zero, such as 0.3, still shows
// "0".
QString sumText(double v) { return v == 0 ? QString() : QString::number(v, 'f', 0); }

}  // namespace

void ClientBaseAnalysis::BuildTeams(const AkbFilter& f) {
  // Taken before any outlet is marked, so the marks written below do not mix with those of an
  // earlier build.
  TempCode1 = newCode();
  LSum.clear();
  LSumAll.clear();
  LTag.clear();
  LProfilTT.clear();
  LPaktTT.clear();
  std::set<int32_t> ids;
  Rows1 = outlets(f, ids);
  TDmSalesForce& dm = DataModSalesForce();
  // The groups' teams (their second tags) read together, not a statement a group.
  const std::map<int32_t, QString> teamOf = DataModClients().SelectKlTagsOf(2);
  for (const SaleRow& s : sales(f)) {
    const auto named = teamOf.find(s.gr);
    const QString team = named == teamOf.end() ? QString() : named->second.trimmed();
    // Sales of a group without a team are dropped before LSumAll is touched, so an outlet with
    // only such sales counts as one without sales in the filter below and in Colour1.
    if (s.id <= 0 || team.isEmpty() || !ids.count(s.id)) continue;
    LSum[PairKey(s.id, team)] += s.sum;
    LSumAll[s.id] += s.sum;
    addTag(LTag, team);
    dm.UpdateTempTT(s.id, TempCode1, team, QStringLiteral("0"), team.toInt());
  }
  // The two statuses are read in separate try blocks: if one query fails, the other set is still
  // filled and the table is shown with fewer colours.
  for (int status : {1, 2}) {
    try {
      forEachRow(dm.SelectProfilTT(status), nullptr, [&](const fb::Query& q) {
        const QString k = PairKey(q.asInt(QStringLiteral("TT_ID")), q.asText(QStringLiteral("TAG")).trimmed());
        (status == 1 ? LProfilTT : LPaktTT).insert(k);
      });
    } catch (const std::exception&) {
    }
  }
  // Runs after the summing because it needs the totals. LTag is left alone, so a team column stays
  // even if the filter removes its outlets. A total of zero counts as no sales: 500 sold and 500
  // returned put the outlet among the empty ones.
  if (f.empty == 1 || f.empty == 2) {
    std::vector<TRecTorgT> kept;
    for (const TRecTorgT& t : Rows1) {
      const bool none = LSumAll.count(t.ID) == 0 || LSumAll[t.ID] == 0;
      if ((f.empty == 1 && !none) || (f.empty == 2 && none)) kept.push_back(t);
    }
    Rows1 = kept;
  }
  LoadNotes();
}

void ClientBaseAnalysis::BuildManagers(const AkbFilter& f) {
  TempCode2 = newCode();
  LSumMg.clear();
  LTagMg.clear();
  std::set<int32_t> ids;
  Rows2 = outlets(f, ids);
  const TGrupNameList& mg = namedLists().ManagerNames;
  for (const SaleRow& s : sales(f)) {
    if (s.id <= 0 || !ids.count(s.id)) continue;
    // A buyer may have up to four managers and the whole sum goes to each: a sale of 100 with two
    // managers adds 100 to both columns, so the columns may add up to more than the sales.
    int32_t c[4] = {};
    KlientDir().MCodeKl(s.kod, c[0], c[1], c[2], c[3]);
    for (int32_t code : c) {
      // Codes are 1-based and the list 0-based, so code 1 reads mg[0]. An unused slot left at 0 is
      // skipped here.
      if (code < 1 || code > 200) continue;
      const QString name = mg[size_t(code - 1)].Name().trimmed();
      LSumMg[PairKey(s.id, name)] += s.sum;
      addTag(LTagMg, name);
      DataModSalesForce().UpdateTempTT(s.id, TempCode2, name, QStringLiteral("0"), 0);
    }
  }
}

void ClientBaseAnalysis::LoadNotes() {
  LPrim.clear();
  try {
    forEachRow(DataModSalesForce().SelectPrimTT(), nullptr, [&](const fb::Query& q) {
      LPrim[q.asText(QStringLiteral("INFO_KEY"))] = q.asText(QStringLiteral("INFO_ST"));
    });
  } catch (const std::exception&) {
  }
}

// With LTag holding "1" and "2", column 4 is team "2", and for outlet 15 the note's key becomes
// "15=2". A cell with a nonzero sum is refused, since Cell1 would show the sum instead. The notes
// are read again so that the cell shows the stored text at once.
bool ClientBaseAnalysis::StoreNote(int row, int col, const QString& text) {
  if (row < 0 || row >= int(Rows1.size()) || col < 3 || col - 3 >= LTag.size()) return false;
  const QString key = PairKey(Rows1[size_t(row)].ID, LTag[col - 3]);
  if (LSum.count(key) && LSum.at(key) != 0) return false;
  DataModOptions().UpdateInfoVal(710, key, text);
  LoadNotes();
  return true;
}

QString ClientBaseAnalysis::Cell1(int row, int col) const {
  if (row < 0 || row >= int(Rows1.size())) return {};
  const TRecTorgT& t = Rows1[size_t(row)];
  switch (col) {
    case 0: return QString::number(row + 1);
    case 1: return t.Name + QStringLiteral(" (") + QString::number(t.ID) + QLatin1Char(')');
    case 2: return t.FullAdres();
    default: break;
  }
  if (col - 3 >= LTag.size()) return {};
  const QString key = PairKey(t.ID, LTag[col - 3]);
  const auto s = LSum.find(key);
  // A sum hides the note but does not delete it; the note shows again in a build where the sum is
  // zero.
  if (s != LSum.end() && s->second != 0) return sumText(s->second);
  const auto n = LPrim.find(key);
  return n == LPrim.end() ? QString() : n->second;
}

QString ClientBaseAnalysis::Cell2(int row, int col) const {
  if (row < 0 || row >= int(Rows2.size())) return {};
  const TRecTorgT& t = Rows2[size_t(row)];
  switch (col) {
    case 0: return QString::number(row + 1);
    case 1: return t.Name + QStringLiteral(" (") + QString::number(t.ID) + QLatin1Char(')');
    case 2: return t.FullAdres();
    default: break;
  }
  if (col - 3 >= LTagMg.size()) return {};
  const auto s = LSumMg.find(PairKey(t.ID, LTagMg[col - 3]));
  return s == LSumMg.end() ? QString() : sumText(s->second);
}

Rgb ClientBaseAnalysis::Colour1(int row, int col) const {
  if (row < 0 || row >= int(Rows1.size())) return {};
  const TRecTorgT& t = Rows1[size_t(row)];
  if (col == 1 || col == 2) {
    const auto a = LSumAll.find(t.ID);
    // 507FFF in BGR: orange.
    if (a == LSumAll.end() || a->second == 0) return {0xFF, 0x7F, 0x50};
    return {};
  }
  if (col >= 3 && col - 3 < LTag.size()) {
    const QString key = PairKey(t.ID, LTag[col - 3]);
    // An outlet and team present in both sets take the first colour, so the order of these two
    // checks matters.
    if (LProfilTT.count(key)) return {0x00, 0xFF, 0xFF};  // aqua, FFFF00 in BGR
    if (LPaktTT.count(key)) return {0xFF, 0xFF, 0x00};    // yellow, 00FFFF in BGR
  }
  return {};
}

}  // namespace lmw::reps
