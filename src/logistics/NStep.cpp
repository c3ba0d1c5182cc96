#include "logistics/NStep.h"
#include "logistics/LogisticsStorageImpl.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "base/Dates.h"
#include "base/FormatSettings.h"
#include "base/Globals.h"
#include "base/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "db/dm/SalesForce.h"
#include "db/QueryWalk.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/RecordsClient.h"
#include "store/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

TDateTime docDate(const Naklad_1& z) { return EncodeDateSafe(z.d(), z.m(), 2000 + z.g()); }

TRecNCar rowOf(const Naklad_1& z, int32_t pos, double sum, double weight, double vol, double cost, const QString& groups,
               const QString& pickers) {
  Pk kl;
  AttrKS(z.kod(), kl);
  if (z.kod() == 1001) kl.setName(z.pl());
  return TRecNCar::CreateNew(z, pos, sum, weight, vol, cost, kl, groups, pickers);
}

// The step fields a journal stores: their place in the 370-byte header and
// how the database keeps them.
enum class Kind { Long, Date, Text };
struct StepField {
  const char* name;
  int off, size;
  Kind kind;
};
constexpr StepField kFields[] = {
    {"car_code", 75, 1, Kind::Long},   {"ICar1", 338, 4, Kind::Long},     {"st_1", 157, 1, Kind::Long},
    {"st_2", 158, 1, Kind::Long},      {"st_3", 159, 1, Kind::Long},      {"tst_1", 160, 8, Kind::Date},
    {"tst_2", 168, 8, Kind::Date},     {"tst_3", 176, 8, Kind::Date},     {"n_day", 358, 4, Kind::Long},
    {"StatusR", 322, 4, Kind::Long},   {"DatR", 326, 8, Kind::Date},      {"StatusD", 334, 4, Kind::Long},
    {"box_count", 201, 4, Kind::Long}, {"CellCode", 346, 4, Kind::Long},  {"car_nom", 205, 4, Kind::Long},
    {"prim3", 217, 81, Kind::Text},    {"ppc_time2", 298, 8, Kind::Date},
};

const StepField* fieldNamed(const QString& name) {
  if (name.isEmpty()) return nullptr;
  for (const StepField& f : kFields)
    if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}

// Copies the named fields (unknown names copy nothing) from one header
// into another; every other byte of `to` stays.
void copyFields(Naklad_1& to, const Naklad_1& from, const QString& f1, const QString& f2) {
  for (const QString& n : {f1, f2})
    if (const StepField* f = fieldNamed(n)) std::memcpy(to.data() + f->off, from.data() + f->off, size_t(f->size));
}

int32_t longValue(const Naklad_1& z, const StepField& f) {
  if (f.size == 1) return z.data()[f.off];
  int32_t v;
  std::memcpy(&v, z.data() + f.off, 4);
  return v;
}
double dateValue(const Naklad_1& z, const StepField& f) {
  double v;
  std::memcpy(&v, z.data() + f.off, 8);
  return v;
}

// One committed update per field; false when any of them failed.
bool storeSql(const Naklad_1& z, const QString& f1, const QString& f2) {
  auto& dm = DataModDocs();
  const int before = dm.errorCount();
  for (const QString& n : {f1, f2}) {
    const StepField* f = fieldNamed(n);
    if (!f) continue;
    const QString name = QLatin1String(f->name);
    switch (f->kind) {
      case Kind::Long: dm.UpdateNklLong(name, z.n(), longValue(z, *f)); break;
      case Kind::Date: dm.UpdateNklDate(name, z.n(), dateValue(z, *f)); break;
      case Kind::Text: dm.UpdateNklString(name, z.n(), z.prim3()); break;
    }
  }
  return dm.errorCount() == before;
}

// The row as the database holds it after a failed write.
void rereadSql(TRecNCar& r) {
  Naklad_1 z;
  DataModDocs().SelectNkl(r.Rec.n(), z);
  if (z.n() == r.Rec.n()) {
    r.Rec = z;
    r.CarCode = z.car_code();
  }
}

QString groupsText(const std::bitset<256>& set) {
  QString s;
  for (int c = 1; c <= 200; ++c)
    if (set.test(size_t(c))) s += namedLists().GrupNames[size_t(c - 1)].Name().trimmed() + QStringLiteral(" / ");
  return s;
}

// A header of the store with its lines' totals: running totals as the
// store's 6-byte reals, each product taken whole, the sum in the invoice's
// rate unless the prices are in roubles.
TRecNCar fileRow(const Naklad_1& z, int32_t pos, TypedFile<Prihod_2>& tl) {
  double sum = 0, weight = 0, vol = 0, cost = 0;
  const long double kurs = globals().UseRub ? 1.0L : static_cast<long double>(z.kurs());
  std::bitset<256> groups;
  for (const Prihod_2& t : ReadDocumentLines(tl, z)) {
    const long double kol = t.kol();
    sum = StoreReal48(static_cast<double>(sum + kol * t.czg() * kurs));
    weight = StoreReal48(static_cast<double>(weight + kol * t.kmp2()));
    vol = StoreReal48(static_cast<double>(vol + kol * t.vol()));
    cost = StoreReal48(static_cast<double>(cost + kol * t.cz()));
    groups.set(t.s());
  }
  return rowOf(z, pos, sum, weight, vol, cost, groupsText(groups), QString());
}

}  // namespace

// Runs f with the store's two invoice files open under the read lock.
void withInvoiceFiles(const std::function<void(TypedFile<Naklad_1>&, TypedFile<Prihod_2>&)>& f) {
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  TypedFile<Prihod_2> tl(fileTable().nt_a);
  if (!hz.tryOpen()) return;
  if (!tl.tryOpen()) {
    hz.close();
    return;
  }
  f(hz, tl);
  hz.close();
  tl.close();
}


void TNStep::SetColNum() {
  ColDeliv = 13;
  ColPrint = 14;
  ColBox = 15;
  ColRoute = 16;
  ColCell = 17;
  ColChecks = 18;
  ColPPC = 19;
}

void TNStep::SetDefaultRange(TDateTime today) {
  datb = std::trunc(today);
  date = datb + 1;
}

int TNStep::TestAlarm(const Naklad_1& z, TDateTime now) {
  const TDateTime a = z.st_2() != 0 ? z.tst_2() : now;
  const TDateTime b = z.st_3() != 0 ? z.tst_3() : now;
  // Whole hours between two times, whichever comes first.
  const auto hours = [](TDateTime x, TDateTime y) { return std::floor(std::fabs(x - y) * 24.0 + 1e-9); };
  int level = 0;
  if (hours(a, z.s_time()) > 25) level = 1;
  if (hours(b, z.s_time()) > 72) level = 2;
  if (a < z.s_time() || b < z.s_time()) level = 3;
  return level;
}

void TNStep::Load() { Load(fromQDateTime(sys::clock().now())); }

void TNStep::Load(TDateTime now) {
  Rows.clear();
  SqlMode = globals().FlagSQL;
  StepFilter f;
  f.from = std::trunc(datb);
  f.to = std::trunc(date);
  f.byDatR = UseDatR;
  f.sh = SelSh;
  f.sek = SelSek;
  f.progress = Progress;
  std::vector<TRecNCar> all;
  logisticsStorage().loadSteps(f, all);
  const TDateTime cut = now - 900.0 / 86400.0;
  for (TRecNCar& r : all) {
    const Naklad_1& z = r.Rec;
    if (Delay && !(z.s_time() < cut)) continue;
    if (SelSh != -1 && z.h() != SelSh) continue;
    if (SelCarCode != 1000 && z.car_code() != SelCarCode) continue;
    if (SelGr != -1 && !TestInGrupBKl(z.kod(), SelGr)) continue;
    if (OnlyAlarm && TestAlarm(z, now) < 1) continue;
    Rows.push_back(std::move(r));
  }
  const bool byDatR = UseDatR;
  std::stable_sort(Rows.begin(), Rows.end(), [byDatR](const TRecNCar& a, const TRecNCar& b) {
    const TDateTime da = byDatR ? a.Rec.DatR() : docDate(a.Rec), db = byDatR ? b.Rec.DatR() : docDate(b.Rec);
    if (da != db) return da < db;
    return a.Rec.n() < b.Rec.n();
  });
}

void TNStep::LoadMag(TDateTime now) {
  const QDate today = toQDate(now);
  datb = fromQDate(today.addMonths(-2));
  date = fromQDate(today.addDays(2));
  SelSh = -1;
  SelCarCode = 1000;
  SelGr = -1;
  AutoRefresh = false;
  OnlyAlarm = false;
  Load(now);
}

void SqlLogisticsStorage::loadSteps(const StepFilter& f, std::vector<TRecNCar>& rows) {
  if (f.progress) f.progress(10, 100);
  auto& rep = DataModReports();
  fb::Query* q = f.byDatR ? rep.SelectRepNklSumDDNoBuf(f.from, f.to, -1, 1000, -1, f.sh)
                          : rep.SelectRepNklSumNoBuf(f.from, f.to, -1, 1000, -1, f.sh);
  std::vector<std::pair<Naklad_1, std::pair<int32_t, double>>> heads;
  forEachRow(q, nullptr, [&](fb::Query& r) {
    heads.push_back({TDmDocs::FieldsToZagNkl(r), {r.asInt(QStringLiteral("NZ_ID")), TDmDocs::FieldsToCzg(r)}});
  });
  for (const auto& [z, idSum] : heads) {
    if (!TestAccessKl(z.h())) continue;
    if (f.sek >= 1) {
      bool found = false;
      forEachRow(rep.SelectNklSek(idSum.first, rep.TransR2), nullptr,
                 [&](fb::Query& s) { found = found || s.asIntAt(0) == f.sek; });
      if (!found) continue;
    }
    const QString pickers = DataModSalesForce().SelectStNab(z.n()).left(100);
    rows.push_back(rowOf(z, idSum.first, idSum.second, 0, 0, 0, QString(), pickers));
  }
}

void FileLogisticsStorage::loadSteps(const StepFilter& f, std::vector<TRecNCar>& rows) {
  withInvoiceFiles([&](TypedFile<Naklad_1>& hz, TypedFile<Prihod_2>& tl) {
    const std::vector<Naklad_1> heads = hz.readMany(0, hz.count());
    for (size_t i = 0; i < heads.size(); ++i) {
      const Naklad_1& z = heads[i];
      if (f.progress) f.progress(qint64(i) + 1, qint64(heads.size()));
      if (z.n() < 1 || !z.f1() || !z.f2()) continue;
      const TDateTime d = f.byDatR ? z.DatR() : docDate(z);
      if (d < f.from || !(d < f.to)) continue;
      if (f.sh != -1 && z.h() != f.sh) continue;
      rows.push_back(fileRow(z, static_cast<int32_t>(i), tl));
    }
  });
}

static bool takenOrder(const OrderFilter& f, const Naklad_1& z, TDateTime d) {
  if (z.n() < 1 || d < f.from || !(d < f.to)) return false;
  if (f.prov != -1 && z.prov() != f.prov) return false;
  return (z.f1() && f.posted) || (z.f2() && f.unposted) || (z.f4() && f.orders);
}

void FileLogisticsStorage::loadOrders(const OrderFilter& f, std::vector<TRecNCar>& rows) {
  withInvoiceFiles([&](TypedFile<Naklad_1>& hz, TypedFile<Prihod_2>& tl) {
    const std::vector<Naklad_1> heads = hz.readMany(0, hz.count());
    for (size_t i = 0; i < heads.size(); ++i) {
      if (f.progress) f.progress(qint64(i) + 1, qint64(heads.size()));
      if (takenOrder(f, heads[i], docDate(heads[i]))) rows.push_back(fileRow(heads[i], static_cast<int32_t>(i), tl));
    }
  });
}

void SqlLogisticsStorage::loadOrders(const OrderFilter& f, std::vector<TRecNCar>& rows) {
  auto& rep = DataModReports();
  for (const bool notPosted : {false, true}) {
    forEachRow(rep.SelectRepNklSumForListNoBuf(f.from, f.to, 0, -1, -1, -1, notPosted, false, false), nullptr,
               [&](fb::Query& q) {
                 const Naklad_1 z = TDmDocs::FieldsToZagNkl(q);
                 if (takenOrder(f, z, docDate(z)))
                   rows.push_back(rowOf(z, q.asInt(QStringLiteral("NZ_ID")), TDmDocs::FieldsToCzg(q), 0, 0, 0, QString(),
                                        QString()));
               });
  }
}

void FileLogisticsStorage::forEachLine(const std::vector<const TRecNCar*>& rows,
                                       const std::function<void(const TRecNCar&, const Prihod_2&)>& f) {
  withInvoiceFiles([&](TypedFile<Naklad_1>& hz, TypedFile<Prihod_2>& tl) {
    for (const TRecNCar* r : rows) {
      if (r->Pos < 0 || r->Pos >= hz.count()) continue;
      const Naklad_1 z = hz.read(r->Pos);
      if (z.n() != r->Rec.n()) continue;
      for (const Prihod_2& t : ReadDocumentLines(tl, z)) f(*r, t);
    }
  });
}

void SqlLogisticsStorage::forEachLine(const std::vector<const TRecNCar*>& rows,
                                      const std::function<void(const TRecNCar&, const Prihod_2&)>& f) {
  for (const TRecNCar* r : rows)
    forEachRow(DataModReports().SelectRepNklTl(r->Pos, -1, TDataModCore::TGrSet{}), nullptr,
               [&](fb::Query& q) { f(*r, TDmDocs::FieldsToRecTl(q)); });
}

QString TNStep::NameOf(int code) {
  if (code < 1 || code > 200) return {};
  return namedLists().CarNames[static_cast<size_t>(code - 1)].Name().trimmed();
}

bool TNStep::SaveRec(size_t row, const QString& field1, const QString& field2) {
  if (row >= Rows.size()) return false;
  return logisticsStorage().saveStep(Rows[row], field1, field2);
}

int TNStep::SetRouteAll(bool on) {
  std::vector<TRecNCar*> rows;
  for (TRecNCar& r : Rows) {
    r.Rec.setN_day(on ? 1 : 0);
    r.Rec.setStatusR(on ? 1 : 0);
    rows.push_back(&r);
  }
  if (rows.empty()) return 0;
  return logisticsStorage().saveSteps(rows, QStringLiteral("n_day"), QStringLiteral("StatusR"));
}

bool SqlLogisticsStorage::saveStep(TRecNCar& r, const QString& field1, const QString& field2) {
  if (storeSql(r.Rec, field1, field2)) return true;
  // Say so, and show what the database holds rather than the value typed.
  MesError(QStringLiteral("Изменение накладной %1 не записано: %2").arg(r.Rec.n()).arg(DataModDocs().lastError()));
  rereadSql(r);
  return false;
}

int SqlLogisticsStorage::saveSteps(std::vector<TRecNCar*>& rows, const QString& field1, const QString& field2) {
  int failed = 0;
  for (TRecNCar* r : rows) failed += saveStep(*r, field1, field2) ? 0 : 1;
  return failed;
}

bool FileLogisticsStorage::saveStep(TRecNCar& r, const QString& field1, const QString& field2) {
  const Naklad_1 src = r.Rec;
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  hz.open();
  // The record may have moved on another workstation: check its number,
  // else the first header of that number.
  qint64 at = r.Pos;
  if (at < 0 || at >= hz.count() || hz.read(at).n() != src.n()) {
    at = -1;
    for (qint64 i = 0; i < hz.count(); ++i)
      if (hz.read(i).n() == src.n()) {
        at = i;
        break;
      }
  }
  if (at >= 0) {
    Naklad_1 z = hz.read(at);
    copyFields(z, src, field1, field2);
    hz.write(at, z);
    r.Rec = z;
    r.Pos = static_cast<int32_t>(at);
  }
  hz.close();
  return at >= 0;
}

int FileLogisticsStorage::saveSteps(std::vector<TRecNCar*>& rows, const QString& field1, const QString& field2) {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  hz.open();
  // One scan finds every header: the first record of each number asked for
  // (read straight into the records, past the file's read window).
  std::vector<Naklad_1> heads(static_cast<size_t>(hz.count()));
  if (!heads.empty()) hz.file().readDirect(0, static_cast<qint64>(heads.size()), heads.data());
  std::unordered_map<int32_t, size_t> first;
  first.reserve(rows.size() * 2);
  for (const TRecNCar* r : rows) first.emplace(r->Rec.n(), SIZE_MAX);
  for (size_t i = 0; i < heads.size(); ++i) {
    const auto it = first.find(heads[i].n());
    if (it != first.end() && it->second == SIZE_MAX) it->second = i;
  }
  int missing = 0;
  std::vector<size_t> changed;
  for (TRecNCar* r : rows) {
    const size_t at = first[r->Rec.n()];
    if (at == SIZE_MAX) {
      ++missing;
      continue;
    }
    Naklad_1& z = heads[at];
    copyFields(z, r->Rec, field1, field2);
    r->Rec = z;
    r->Pos = static_cast<int32_t>(at);
    changed.push_back(at);
  }
  // Near records go out in one write: the records between them are written
  // back as they were read under this lock, so their bytes do not change.
  std::sort(changed.begin(), changed.end());
  constexpr size_t kGap = 64;
  for (size_t i = 0; i < changed.size();) {
    size_t j = i;
    while (j + 1 < changed.size() && changed[j + 1] - changed[j] <= kGap) ++j;
    const size_t from = changed[i], to = changed[j];
    hz.file().writeMany(static_cast<qint64>(from), static_cast<qint64>(to - from + 1), heads[from].data());
    i = j + 1;
  }
  hz.close();
  return missing;
}

QString TNStep::TimeText(TDateTime t) {
  return toQDateTime(t).toString(QStringLiteral("HH:mm")) + QStringLiteral("  ") + DateToShortStr(t);
}

bool TNStep::ParseDate(const QString& text, TDateTime& out) {
  const QStringList p = text.trimmed().split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts);
  if (p.size() < 3) return false;
  int y = p[2].toInt();
  if (y < 100) y += 2000;
  const QDate d(y, p[1].toInt(), p[0].toInt());
  if (!d.isValid()) return false;
  out = fromQDate(d);
  return true;
}

}  // namespace lmw
