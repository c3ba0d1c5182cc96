/*
 * Builds a buyer-by-goods-group sales table split into time intervals. Work reads the settings in
 * C, has SetNk add up document lines into ListRep under text keys, picks the groups and buyers to
 * show, then lets SetItog add column totals and RepInGrid lay the sums out in StGrid. SetNk stores
 * sums for buyers whom the manager and client group filters later leave out, because those filters
 * act only on ListKl. ExportGrid draws the same sums again in another number format without
 * reading documents.
 */
#include "reports/sales/cubes/RepSD.h"

#include <QDate>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlientDir.h"
#include "model/RowHelpers.h"
#include "model/clients/KlElem.h"
#include "model/journals/OperList.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/SalesText.h"
#include "shell/operators/OperRights.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

namespace {
// Interval 2, group 15 and buyer 1040 give "2-15--1040"; the column total of the same interval and
// group is "2-15--Itog", which no numeric code can equal.
QString repKey(int i, int g, const QString& tail) {
  return QString::number(i) + QLatin1Char('-') + QString::number(g) + QStringLiteral("--") + tail;
}
}  // namespace

std::vector<std::pair<QString, int32_t>> TRepSD::KlGroupItems() {
  std::vector<std::pair<QString, int32_t>> out;
  const TStGCollect& groups = KlientDir().StGBufGr;
  for (int i = 0; i < groups.Count(); ++i) {
    const auto* g = groups.As<TKlElemOpt>(i);
    if (g->Kod == -1 || g->Name.trimmed().isEmpty()) continue;
    out.emplace_back(QString::number(g->Kod) + QLatin1Char(' ') + g->Name, g->Kod);
  }
  return out;
}

// Counts from datb, not from calendar weeks or quarters. With datb on 15 November, 3 February is
// month 12 + 2 - 11 = 3, although fewer than three full months have passed, and quarter 3 / 3 = 1.
int TRepSD::GetNumInt(TDateTime x) const {
  const QDate b = toQDate(datb), d = toQDate(x);
  const int months = (d.year() - b.year()) * 12 + d.month() - b.month();
  switch (C.Div) {
    case 0: return int(b.daysTo(d) / 7);
    case 1: return months;
    case 2: return months / 3;
    default: return 0;
  }
}

bool TRepSD::Work() {
  if (!salesRepStorage().ReadsDataFolder()) return false;
  const TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  SelMCode = C.MgCode;
  // SetNk and SetItog both add to what ListRep holds, so a second run without this would count
  // sales twice.
  ListRep.clear();
  ProgressHide hide{progress};
  {
    // The read lock covers the document walk alone and is released at the closing brace.
    FlatStoreLocker lock(FlatLockRead);
    SetNk();
  }
  // The end date is exclusive, so the last day inside the period gives the highest interval: 1
  // January to 1 April by months gives 2, hence three columns.
  MaxInt = GetNumInt(date - 1);
  ListGrup.clear();
  // Group numbers start at 1 and the array at 0; ListGrup keeps the number, which the keys of
  // ListRep use.
  for (int g = 1; g <= 200; ++g) {
    const TGrupName& e = namedLists().GrupNames[size_t(g - 1)];
    if (e.inUse()) ListGrup.emplace_back(e.Name(), g);
  }
  GrupCount = int(ListGrup.size());
  ListKl.clear();
  SetGrK.clear();
  // Groups 3 and 17 make "3;17;". An empty string means no group filter, just as manager code 1000
  // means no manager filter.
  for (int32_t g : C.KlGroups) SetGrK += QString::number(g) + QLatin1Char(';');
  for (const auto& [name, kod] : LoadKlNameStrings()) {
    if (SelMCode != 1000 && !TestMCodeKl(kod, SelMCode)) continue;
    if (!SetGrK.isEmpty() && !TestTopGrupInList(kod, SetGrK)) continue;
    ListKl.add(name.trimmed(), kod);  // "name (code)" already
  }
  SetItog();
  RepInGrid();
  return true;
}

void TRepSD::SetNk() {
  HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize);
  const bool userRep = globals().UserRep;
  forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
    gauge.next();
    // Leaves only this document; the walk goes on with the next.
    if (userRep && !operList().IsAccessR(KlientDir().RightKl(h.h()), h.h(), false)) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    if (!counts(h) || !(datb <= d && d < date)) return;
    const int i = GetNumInt(d);
    for (const Prihod_2& t : lines()) {
      TElemSD& e = ListRep[repKey(i, t.s(), QString::number(h.kod()))];
      const long double q = t.kol();
      e.SumZ = R48(e.SumZ + q * t.cz());
      e.SumR = R48(e.SumR + q * t.czg());
    }
  });
}

// Goes through the shown buyers only, so the totals match the visible rows. It must run once for
// each filling of ListRep.
void TRepSD::SetItog() {
  for (const auto& [text, kod] : ListKl)
    for (const auto& [name, g] : ListGrup)
      for (int i = 0; i <= MaxInt; ++i)
        if (const TElemSD* e = ListRep.value(repKey(i, g, QString::number(kod)))) {
          TElemSD& t = ListRep[repKey(i, g, QStringLiteral("Itog"))];
          t.SumZ = R48(static_cast<long double>(t.SumZ) + e->SumZ);
          t.SumR = R48(static_cast<long double>(t.SumR) + e->SumR);
        }
}

void TRepSD::RepInGrid() {
  // Purchase sums for an operator with right 031 only.
  const bool purchase = C.Purchase && shell::CurrentOperDopRight(31);
  auto value = [&](const TElemSD& e) { return purchase ? e.SumZ : e.SumR; };
  auto text = [&](double v) { return FmtKolType(1, 2, StD, v); };
  // Three intervals and four groups give 3 * 4 + 2 = 14 columns: the name, twelve sums and the row
  // total. Interval 1 of the second group lands in column 1 * 3 + 1 + 1 = 5.
  const int per = MaxInt + 1, cols = per * GrupCount + 2, rows = 2 + int(ListKl.size()) + 1;
  StGrid = RepGrid{};
  StGrid.resize(rows, cols);
  StGrid.widthsPx.assign(size_t(cols), 65);
  StGrid.setWidth(0, 250);
  StGrid.fixedRows = 2;
  for (int f = 0; f < GrupCount; ++f)
    for (int i = 0; i < per; ++i) {
      StGrid.cell(f * per + i + 1, 0) = ListGrup[size_t(f)].first;
      StGrid.cell(f * per + i + 1, 1) = QString::number(i + 1);
    }
  StGrid.cell(cols - 1, 0) = QStringLiteral("Итого");
  int row = 2;
  long double all = 0;
  for (const auto& [name, kod] : ListKl) {
    StGrid.cell(0, row) = name;
    long double sum = 0;
    for (int f = 0; f < GrupCount; ++f)
      for (int i = 0; i < per; ++i)
        if (const TElemSD* e = ListRep.value(repKey(i, ListGrup[size_t(f)].second, QString::number(kod)))) {
          StGrid.cell(f * per + i + 1, row) = text(value(*e));
          sum += value(*e);
        }
    // A zero row total stays blank, while the grand total is summed from the unformatted values.
    if (!zero(sum)) StGrid.cell(cols - 1, row) = text(double(sum));
    all += sum;
    ++row;
  }
  StGrid.cell(0, row) = QStringLiteral("Итого ");
  for (int f = 0; f < GrupCount; ++f)
    for (int i = 0; i < per; ++i)
      if (const TElemSD* e = ListRep.value(repKey(i, ListGrup[size_t(f)].second, QStringLiteral("Itog"))))
        StGrid.cell(f * per + i + 1, row) = text(value(*e));
  StGrid.cell(cols - 1, row) = text(double(all));
}

RepGrid TRepSD::ExportGrid() {
  // RepInGrid reads StD while formatting, so the grid is drawn twice to leave StGrid in the
  // display format again.
  StD = QStringLiteral("f");
  RepInGrid();
  RepGrid out = StGrid;
  StD = QStringLiteral("n");
  RepInGrid();
  return out;
}

}  // namespace lmw::reports
