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
#include <memory>
#include <unordered_map>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "db/dm/SalesForce.h"
#include "db/QueryWalk.h"
#include "db/docs/DocLinesAhead.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "reports/framework/FlatIndex.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordDates.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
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

// The lines of the headers of one walk, read in place through the line
// file's read window; the file's length taken once, as the walk holds the
// store's lock. A block outside the file raises as reading it alone does.
class HeaderLines {
 public:
  explicit HeaderLines(TypedFile<Prihod_2>& tl) : tl_(tl), count_(tl.count()) {}
  // The lines bp+1..ep of z, valid until the next call.
  std::pair<const Prihod_2*, qint64> of(const Naklad_1& z) {
    const int32_t bp = z.bp(), ep = z.ep();
    if (ep <= bp) return {nullptr, 0};
    if (bp < 0 || ep >= count_) {
      checkLineBlock(tl_, z.n(), bp, ep);
      count_ = tl_.count();
    }
    const qint64 cnt = qint64(ep) - bp;
    return {reinterpret_cast<const Prihod_2*>(tl_.file().view(qint64(bp) + 1, cnt)), cnt};
  }

 private:
  TypedFile<Prihod_2>& tl_;
  qint64 count_;
};

// The goods-group texts of a walk by their set of groups: many invoices
// carry the same groups.
class GroupTexts {
 public:
  const QString& of(const std::bitset<256>& set) {
    auto it = known_.find(set);
    if (it == known_.end()) it = known_.emplace(set, groupsText(set)).first;
    return it->second;
  }

 private:
  std::unordered_map<std::bitset<256>, QString> known_;
};

// A header of the store with its lines' totals: running totals as the
// store's 6-byte reals, each product taken whole, the sum in the invoice's
// rate unless the prices are in roubles.
TRecNCar fileRow(const Naklad_1& z, int32_t pos, HeaderLines& lines, GroupTexts& texts) {
  double sum = 0, weight = 0, vol = 0, cost = 0;
  const long double kurs = globals().UseRub ? 1.0L : static_cast<long double>(z.kurs());
  std::bitset<256> groups;
  const auto [first, cnt] = lines.of(z);
  for (qint64 k = 0; k < cnt; ++k) {
    const Prihod_2& t = first[k];
    const long double kol = t.kol();
    sum = StoreReal48(static_cast<double>(sum + kol * t.czg() * kurs));
    weight = StoreReal48(static_cast<double>(weight + kol * t.kmp2()));
    vol = StoreReal48(static_cast<double>(vol + kol * t.vol()));
    cost = StoreReal48(static_cast<double>(cost + kol * t.cz()));
    groups.set(t.s());
  }
  return rowOf(z, pos, sum, weight, vol, cost, texts.of(groups), QString());
}

// fn(header, record) over the headers of hz, read in blocks.
template <class Fn>
void forEachHeader(TypedFile<Naklad_1>& hz, Fn fn) {
  // A megabyte of headers a block, as the file's scan window reads them:
  // each block starts where the last window ended, none is read twice.
  constexpr qint64 kBlock = std::max<qint64>(1, (qint64(1) << 20) / Naklad_1::kSize);
  const qint64 n = hz.count();
  std::vector<Naklad_1> block;
  for (qint64 i = 0; i < n; ++i) {
    if (i % kBlock == 0) block = hz.readMany(i, std::min<qint64>(kBlock, n - i));
    fn(block[size_t(i % kBlock)], i, n);
  }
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
  logisticsStorage().RunTwin([this] { SqlMode = false; }, [this] { SqlMode = true; });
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
  // By date and number, stably: the keys are sorted (by the same
  // comparisons, so into the same order) and the rows moved along the
  // cycles of that order, in place.
  const bool byDatR = UseDatR;
  struct Key {
    TDateTime d;
    int32_t n;
    uint32_t row;
  };
  std::vector<Key> keys(Rows.size());
  RecordDates days;
  for (uint32_t i = 0; i < keys.size(); ++i) {
    const Naklad_1& z = Rows[i].Rec;
    keys[i] = {byDatR ? z.DatR() : days.of(z.d(), z.m(), 2000 + z.g()), z.n(), i};
  }
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.d != b.d) return a.d < b.d;
    return a.n < b.n;
  });
  std::vector<bool> placed(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    if (placed[i]) continue;
    // Place j takes the row from keys[j].row, until the cycle closes.
    TRecNCar held = std::move(Rows[i]);
    size_t j = i;
    while (keys[j].row != i) {
      Rows[j] = std::move(Rows[keys[j].row]);
      placed[j] = true;
      j = keys[j].row;
    }
    Rows[j] = std::move(held);
    placed[j] = true;
  }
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
  struct Head {
    Naklad_1 z;
    int32_t id = 0;
    double sum = 0, cost = 0;
  };
  std::vector<Head> heads;
  forEachRow(q, nullptr, [&](fb::Query& r) {
    heads.push_back({TDmDocs::FieldsToZagNkl(r), r.asInt(QStringLiteral("NZ_ID")), TDmDocs::FieldsToCzg(r),
                     TDmDocs::FieldsToCz(r)});
  });
  for (Head& h : heads) {
    const Naklad_1& z = h.z;
    if (!TestAccessKl(z.h())) continue;
    if (f.sek >= 1) {
      bool found = false;
      forEachRow(rep.SelectNklSek(h.id, rep.TransR2), nullptr,
                 [&](fb::Query& s) { found = found || s.asIntAt(0) == f.sek; });
      if (!found) continue;
    }
    const QString pickers = DataModSalesForce().SelectStNab(z.n()).left(100);
    // The forming's value is its lines' (as the file side sums them), its
    // purchase value the header's; the journal's database rows carry neither.
    double weight = 0, vol = 0;
    if (f.lineTotals) DataModDocs().SelectNklSumGV(h.id, weight, vol, h.sum);
    rows.push_back(rowOf(z, h.id, h.sum, weight, vol, f.lineTotals ? h.cost : 0, QString(), pickers));
  }
}

// The rows of the headers keep(header, dates) takes, in file order, with
// their lines' totals; progress after each header.
template <class Progress, class Keep>
void loadFileRows(const Progress& progress, Keep keep, std::vector<TRecNCar>& rows) {
  withInvoiceFiles([&](TypedFile<Naklad_1>& hz, TypedFile<Prihod_2>& tl) {
    KlientCardsKept cards;
    HeaderLines lines(tl);
    GroupTexts texts;
    RecordDates days;
    forEachHeader(hz, [&](const Naklad_1& z, qint64 i, qint64 n) {
      if (progress) progress(i + 1, n);
      if (keep(z, days)) rows.push_back(fileRow(z, static_cast<int32_t>(i), lines, texts));
    });
  });
}

void FileLogisticsStorage::loadSteps(const StepFilter& f, std::vector<TRecNCar>& rows) {
  loadFileRows(
      f.progress,
      [&](const Naklad_1& z, RecordDates& days) {
        if (z.n() < 1 || !z.f1() || !z.f2()) return false;
        const TDateTime d = f.byDatR ? z.DatR() : days.of(z.d(), z.m(), 2000 + z.g());
        if (d < f.from || !(d < f.to)) return false;
        return f.sh == -1 || z.h() == f.sh;
      },
      rows);
}

static bool takenOrder(const OrderFilter& f, const Naklad_1& z, TDateTime d) {
  if (z.n() < 1 || d < f.from || !(d < f.to)) return false;
  if (f.prov != -1 && z.prov() != f.prov) return false;
  return (z.f1() && f.posted) || (z.f2() && f.unposted) || (z.f4() && f.orders);
}

void FileLogisticsStorage::loadOrders(const OrderFilter& f, std::vector<TRecNCar>& rows) {
  loadFileRows(
      f.progress,
      [&](const Naklad_1& z, RecordDates& days) { return takenOrder(f, z, days.of(z.d(), z.m(), 2000 + z.g())); },
      rows);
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
  // The invoices' lines a window of neighbouring IDs in a statement, not one
  // an invoice.
  std::vector<int32_t> ids;
  for (const TRecNCar* r : rows) ids.push_back(r->Pos);
  DocLinesAhead ahead = invoiceLinesAhead(ids);
  std::vector<Prihod_2> lines;
  for (const TRecNCar* r : rows) {
    ahead.Lines(r->Pos, lines);
    for (const Prihod_2& t : lines) f(*r, t);
  }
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
  // Every number asked for, its rows chained in their order: the first
  // header of that number takes their fields one after the other.
  struct Wanted {
    size_t row;      // the first row of the number
    qint64 at = -1;  // its header, once found
  };
  std::vector<Wanted> wanted;
  std::vector<size_t> nextRow(rows.size(), SIZE_MAX), lastRow;
  reports::FlatIndex<uint64_t, size_t, reports::SpreadHash> byNumber(rows.size());
  // Most headers are not asked for: a bit per low part of the number turns
  // them away before the index is looked at.
  std::bitset<1 << 16> maybe;
  for (size_t k = 0; k < rows.size(); ++k) {
    maybe.set(uint32_t(rows[k]->Rec.n()) & 0xffff);
    const auto [slot, isNew] = byNumber.emplace(uint32_t(rows[k]->Rec.n()), wanted.size());
    if (isNew) {
      wanted.push_back({k});
      lastRow.push_back(k);
    } else {
      nextRow[lastRow[*slot]] = k;
      lastRow[*slot] = k;
    }
  }
  const StepField* const fields[] = {fieldNamed(field1), fieldNamed(field2)};
  // What each row sees once its own fields are in, and the headers as they
  // were before, to give back should the pass fail half way.
  std::vector<Naklad_1> seen(rows.size());
  std::vector<std::pair<qint64, Naklad_1>> before;
  before.reserve(wanted.size());
  size_t written = 0;  // of `before`, those already out in the file
  // One scan of the headers in blocks that stay in the processor's cache;
  // each block's changed records go out as they are found, near ones in one
  // write with the records between written back as they were read under
  // this lock.
  constexpr qint64 kBlock = 2048;
  constexpr qint64 kGap = 64;
  const qint64 count = hz.count();
  const std::unique_ptr<unsigned char[]> bytes(
      new unsigned char[size_t(std::min(count, kBlock) + 1) * Naklad_1::kSize]);
  Naklad_1* const block = reinterpret_cast<Naklad_1*>(bytes.get());
  std::vector<qint64> changed;
  try {
    for (qint64 from = 0; from < count; from += kBlock) {
      const qint64 n = std::min(kBlock, count - from);
      hz.file().readDirect(from, n, block);
      changed.clear();
      const size_t blockFirst = before.size();
      for (qint64 i = 0; i < n; ++i) {
        const uint32_t number = uint32_t(block[i].n());
        if (!maybe.test(number & 0xffff)) continue;
        size_t* w = byNumber.find(number);
        if (!w || wanted[*w].at >= 0) continue;
        wanted[*w].at = from + i;
        Naklad_1& z = block[i];
        const Naklad_1 was = z;
        for (size_t k = wanted[*w].row; k != SIZE_MAX; k = nextRow[k]) {
          for (const StepField* f : fields)
            if (f) std::memcpy(z.data() + f->off, rows[k]->Rec.data() + f->off, size_t(f->size));
          seen[k] = z;
        }
        // A header that already holds the marks is not written again.
        if (std::memcmp(z.data(), was.data(), Naklad_1::kSize) == 0) continue;
        before.emplace_back(from + i, was);
        changed.push_back(i);
      }
      for (size_t i = 0; i < changed.size();) {
        size_t j = i;
        while (j + 1 < changed.size() && changed[j + 1] - changed[j] <= kGap) ++j;
        hz.file().writeMany(from + changed[i], changed[j] - changed[i] + 1, block[changed[i]].data());
        written = blockFirst + j + 1;
        i = j + 1;
      }
    }
  } catch (...) {
    // Nothing of the route stays half stored: the headers already written
    // get their old bytes back, and the failure goes on to the caller.
    for (size_t k = 0; k < written; ++k) {
      try {
        hz.file().writeMany(before[k].first, 1, before[k].second.data());
      } catch (...) {
      }
    }
    throw;
  }
  hz.close();
  int missing = 0;
  for (const Wanted& w : wanted)
    for (size_t k = w.row; k != SIZE_MAX; k = nextRow[k]) {
      if (w.at < 0) {
        ++missing;
        continue;
      }
      rows[k]->Rec = seen[k];
      rows[k]->Pos = static_cast<int32_t>(w.at);
    }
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
