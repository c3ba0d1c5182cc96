#include "reports/sales/hits/HitSale.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "common/AccessChecks.h"
#include "common/CodeSets.h"
#include "common/office/ReportFrame.h"
#include "db/dm/Clients.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Reports.h"
#include "model/RowHelpers.h"
#include "model/clients/KlientLookup.h"
#include "model/goods/BzListRec.h"
#include "model/journals/OperList.h"
#include "platform/fb/Query.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepStorage.h"
#include "reports/framework/StableRows.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/SalesText.h"
#include "reports/sales/hits/HitSaleParts.h"
#include "reports/stock/moves/ExpenseRule.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordDates.h"
#include "store/records/RecordSpan.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace hitsale {

std::vector<std::pair<QString, QString>> archives(const char* folder, const char* z, const char* t,
                                                  QStringList* names) {
  std::vector<std::pair<QString, QString>> out;
  const QString arh = fs::resolveNoCase(fs::joinPath(globals().DirBase, QString::fromLatin1(folder)));
  if (!QFileInfo(arh).isDir()) return out;
  for (const QString& s : QDir(arh).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString zp = fs::resolveNoCase(arh + QLatin1Char('/') + s + QLatin1Char('/') + QLatin1String(z));
    const QString tp = fs::resolveNoCase(arh + QLatin1Char('/') + s + QLatin1Char('/') + QLatin1String(t));
    if (!QFileInfo::exists(zp) || !QFileInfo::exists(tp)) continue;
    out.emplace_back(zp, tp);
    if (names) *names << s;
  }
  return out;
}

}  // namespace hitsale

namespace {

using namespace salestext;

TDateTime cutOffDate() {
  const QDate today = sys::clock().today();
  const QString text = ini::IniFile(fs::joinPath(globals().DirCommon, QStringLiteral("Global.ini")))
                           .readString(QStringLiteral("CutOff"), QStringLiteral("CutOffDate"), QString());
  const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
  return fromQDate(d.isValid() ? d : QDate(today.year(), 1, 1));
}

// The figures a sale line changes in its row, side by side for the file
// pass: the rows lie apart in memory and the lines meet them in no order, and
// a line would touch most of its row's eight cache lines and the memory of
// its names' strings; here it touches three. The names stay as the line
// stores them: only the last line's count. They go into the rows when the
// pass ends.
struct alignas(64) SaleFigures {
  double rk, rzs, rrs, dzs, drs, usum, ucen, sum_opt2, sum_cen, sum_norm_cen, mip, mip2, pNDS, vol;
  int32_t sn, art3;
  uint8_t gr;
  // Set by each line, the first one included.
  expense::LineBytes<30> name5;
  expense::LineBytes<10> name7;
  expense::LineBytes<24> name8;

  explicit SaleFigures(const TRepObVed& r)
      : rk(r.rk), rzs(r.rzs), rrs(r.rrs), dzs(r.dzs), drs(r.drs), usum(r.usum), ucen(r.ucen), sum_opt2(r.sum_opt2),
        sum_cen(r.sum_cen), sum_norm_cen(r.sum_norm_cen), mip(r.mip), mip2(r.mip2), pNDS(r.pNDS), vol(r.vol),
        sn(r.sn), art3(r.art3), gr(r.gr) {}
  void into(TRepObVed& r) const {
    r.rk = rk, r.rzs = rzs, r.rrs = rrs, r.dzs = dzs, r.drs = drs, r.usum = usum, r.ucen = ucen;
    r.sum_opt2 = sum_opt2, r.sum_cen = sum_cen, r.sum_norm_cen = sum_norm_cen, r.mip = mip, r.mip2 = mip2;
    r.pNDS = pNDS, r.vol = vol, r.sn = sn, r.art3 = art3, r.gr = gr;
    expense::takeText(r.name5, name5.b, expense::kName5, 30);
    expense::takeText(r.name7, name7.b, expense::kName7, 10);
    expense::takeText(r.name8, name8.b, expense::kName8, 30);
  }
};
static_assert(sizeof(SaleFigures) == 192);

constexpr int kBatchLines = 64;  // the lines of a document asked for at once

}  // namespace

THitSale::THitSale() {
  ComponentName = QStringLiteral("FormHitSale");
  Chart.setTitle(QStringLiteral("Структура продаж"));
  Chart.addSeries(chart::SeriesKind::Pie, QStringLiteral("Валовая выручка"));
  Chart.series(kPie).marks = chart::Marks::Percent;
  Chart.addSeries(chart::SeriesKind::HorizontalBars, QStringLiteral("Валовая выручка"));
  Chart.setActive(kBars, false);
}

void THitSale::ResetRows() {
  TObVedom::ResetRows();
  index_.clear();
}

TRepObVed* THitSale::AddRow(std::unique_ptr<TRepObVed> row) {
  TRepObVed* r = row.get();
  *index_.emplace(rowKey(TruncInt32(r->nn), C.CBoxDivPst ? r->ps : 0), r).first = r;
  StGRep.push_back(std::move(row));
  return r;
}

TRepObVed* THitSale::Find(uint8_t, int32_t pst, double nn) {
  // One row per code (and supplier): an index finds what a scan would.
  TRepObVed* const* r = index_.find(rowKey(TruncInt32(nn), C.CBoxDivPst ? pst : 0));
  return r ? *r : nullptr;
}

bool THitSale::lineKey(const Prihod_2& t, uint64_t& key) const {
  const double c = std::trunc(t.nn());
  if (!(c >= std::numeric_limits<int32_t>::min() && c <= std::numeric_limits<int32_t>::max())) return false;
  key = rowKey(int32_t(c), C.CBoxDivPst ? t.pst() : 0);
  return true;
}

void THitSale::LoadShNames() {
  shName(-1) = QStringLiteral("Все");
  salesRepStorage().LoadShNames(*this);
}

void THitSale::LoadShNamesSQL() {
  try {
    const auto names = DataModClients().LoadShName(false);
    for (int i = 0; i <= 100; ++i) shName(i) = names[size_t(i)];
  } catch (const std::exception&) {
  }
}

void THitSale::LoadShNamesFile() {
  for (int i = 0; i <= 100; ++i) {
    const QString dop = DopNameKS(i).trimmed();
    const QString nm = NameKl(i, false).trimmed();
    shName(i) = !dop.isEmpty() ? dop : !nm.isEmpty() ? nm : QString::number(i);
  }
}

template <>
void SalesRepStorageSide<StoreSide::File>::LoadShNames(THitSale& r) {
  r.LoadShNamesFile();
}
template <>
void SalesRepStorageSide<StoreSide::Sql>::LoadShNames(THitSale& r) {
  r.LoadShNamesSQL();
}

void THitSale::prepare() {
  const TParamRec& p = ParamRec();
  sh = p.h;
  h_set = p.h_set;
  CodeSort = RealCodeSort = 0;
  GrSet.clear();
  NotGrSet.clear();
  KodProv = -1;
  SelName = C.CBoxName1 ? C.EdName.trimmed() : QString();
  SelNameNot = C.CBoxNameNot ? C.EdNameNot.trimmed() : QString();
  if (C.CBoxTOnly) KodProv = C.TOnlyCode;
  GrSet = checkedSet(C.CBoxGr, C.GrChecked);
  NotGrSet = checkedSet(C.CBoxNotGr, C.NotGrChecked);
  bool ok = false;
  const int s = C.EdSek.trimmed().toInt(&ok);
  SelSek = ok ? s : -1;
  SelNabCode = C.NabCode;
  SelMCode = C.MgCode;
  SelOrg = C.OrgObj == 1000 ? 1000 : C.OrgObj - 101;
  if (!C.CBoxDelKl) KodDelKl = -1;
  LoadShNames();
}

bool THitSale::headerPasses(int32_t h, int32_t kod, int32_t st1) const {
  if (globals().UserRep && !operList().IsAccessR(KlientDir().RightKl(h), h, false)) return false;
  if (!MatchKSFilter(h, sh, h_set) || !TestAccessKl(kod) || !klPasses_(kod)) return false;
  if (KodDelKl != -1 && excluded_(kod)) return false;
  if (SelNabCode != 1000 && SelNabCode != st1) return false;
  return SelMCode == 1000 || TestMCodeKl(kod, SelMCode);
}

bool THitSale::linePasses(const Prihod_2& t, bool sql) const {
  if (!sql) {
    if (!IsGrupRight(t.s()) || (!GrSet.empty() && !GrSet.count(t.s())) || NotGrSet.count(t.s())) return false;
    if (!SelNameNot.isEmpty() && t.name().contains(SelNameNot, Qt::CaseSensitive)) return false;
    if (C.CBoxPst && KodPst != -1 && t.pst() != KodPst) return false;
    if (SelSek != -1 && t.sek() != SelSek) return false;
    if (C.CBoxReturn && !(t.kol() < 0)) return false;
  }
  if (!SelName.isEmpty() && !MatchNameMask(SelName, t.name())) return false;
  if (C.CBoxNotReturn && !(t.kol() > 0)) return false;
  if (sql && C.CBoxOnlyDKDM && t.art3() == 0) return false;
  return true;
}

THitSale::FileLineTests THitSale::fileLineTests() const {
  // Every test linePasses makes of a file line besides its group's, each
  // when it is asked for; the groups' tests as one table.
  FileLineTests f;
  f.others = !SelNameNot.isEmpty() || (C.CBoxPst && KodPst != -1) || SelSek != -1 || C.CBoxReturn ||
             !SelName.isEmpty() || C.CBoxNotReturn;
  for (int g = 0; g < 256; ++g)
    f.group[size_t(g)] = IsGrupRight(g) && (GrSet.empty() || GrSet.count(g)) && !NotGrSet.count(g);
  return f;
}

void THitSale::addLine(const Prihod_2& t) {
  // Returns count as sales: only such a line is copied to turn its sign.
  if (C.CBoxReturn && t.kol() < 0) {
    Prihod_2 c = t;
    c.setKol(std::fabs(t.kol()));
    SetData(c, ObExp, ObLineSale);
    return;
  }
  SetData(t, ObExp, ObLineSale);
}

// The figures of the rows the pass has met, by row key, in the order met.
class THitSale::SalePass {
 public:
  SaleFigures* find(uint64_t key) {
    const uint32_t* at = index_.find(key);
    return at ? &figures_[*at] : nullptr;
  }
  SaleFigures* add(uint64_t key, TRepObVed* row) {
    index_.emplace(key, uint32_t(figures_.size()));
    rows_.push_back(row);
    return &figures_.emplace_back(*row);
  }
  void prefetchSlot(uint64_t key) const { index_.prefetch(key); }
  // The place of a key's figures, kNone for a key not met yet; a place stays
  // the key's as figures are added.
  static constexpr uint32_t kNone = UINT32_MAX;
  uint32_t placeOf(uint64_t key) {
    const uint32_t* at = index_.find(key);
    return at ? *at : kNone;
  }
  SaleFigures* at(uint32_t place) { return &figures_[place]; }
  // Starts loading the figures a coming line adds into.
  void prefetch(uint32_t place) {
    const SaleFigures* f = &figures_[place];
    for (size_t off = 0; off < sizeof(SaleFigures); off += 64) prefetchLine(reinterpret_cast<const char*>(f) + off);
  }
  void intoRows() {
    for (size_t i = 0; i < figures_.size(); ++i) figures_[i].into(*rows_[i]);
  }

 private:
  FlatIndex<uint64_t, uint32_t, SpreadHash> index_;
  // In blocks that stay where they are: a vector of them would copy the
  // figures of every row met so far each time it grew, into fresh memory.
  StableRows<SaleFigures, 512> figures_;
  std::vector<TRepObVed*> rows_;
};

// The per-line work inlined whole: it runs for each of hundreds of thousands
// of lines, and a decode or a rounding called out of line costs more than
// it does.
[[gnu::flatten]] void THitSale::addLine(SalePass& pass, const Prihod_2& t, const uint64_t* key, uint32_t place) {
  auto add = [&](const Prihod_2& line) {
    if (!key) {
      SetData(line, ObExp, ObLineSale);  // a code outside 32 bits raises there
      return;
    }
    // A key not met when the batch began may have been met since.
    SaleFigures* f = place != SalePass::kNone ? pass.at(place) : pass.find(*key);
    if (!f) f = pass.add(*key, rowFor(line, ObExp, ObLineSale));
    const expense::DecodedLine d(line);
    expense::addExpense(*f, d, expense::lineSums(d, ObLineSale, purchase_), ObLineSale, videoAddCen_);
  };
  // Returns count as sales: only such a line is copied to turn its sign.
  if (C.CBoxReturn && t.kol() < 0) {
    Prihod_2 c = t;
    c.setKol(std::fabs(t.kol()));
    add(c);
    return;
  }
  add(t);
}

void THitSale::SetNk() {
  klPasses_ = KlCondOnce(ParamRec().k, ParamRec().k_set);
  excluded_ = KlCondOnce::notInList(KodDelKl);
  SalePass figures;
  const FileLineTests tests = fileLineTests();
  auto pass = [&](const QString& z, const QString& t, int year, TDateTime cut) {
    HeaderGauge gauge(progress, z, Naklad_1::kSize, 1, 7);
    RecordDates dates;
    forEachDocumentInPlace<Naklad_1>(z, t, [&](const Naklad_1& h, auto lines) {
      gauge.next();
      if (!counts(h) || (KodProv != -1 && h.prov() != KodProv) || (SelOrg != 1000 && h.org_code() != SelOrg)) return;
      const TDateTime d = dates.of(h.d(), h.m(), h.g());
      if (!(datb <= d && d < date)) return;
      if (year != 0 && (toQDate(d).year() != year || !(d < cut))) return;
      if (!headerPasses(h.h(), h.kod(), h.st_1())) return;
      // The document's lines ask for their index slots all at once, then for
      // their figures, so that their memory is waited for together (a
      // document's first lines have no lines before them to ask ahead); a
      // long document goes by batches. The lines come through a read window
      // running on across documents.
      const LinesInPlace ls = lines();
      for (qint64 from = 0; from < ls.size(); from += kBatchLines) {
        const int batch = int(std::min<qint64>(ls.size() - from, kBatchLines));
        const Prihod_2* line = &ls[from];
        uint64_t keys[kBatchLines];
        bool keyed[kBatchLines];
        uint32_t places[kBatchLines];
        for (int j = 0; j < batch; ++j)
          if ((keyed[j] = lineKey(line[j], keys[j]))) figures.prefetchSlot(keys[j]);
        for (int j = 0; j < batch; ++j) {
          places[j] = keyed[j] ? figures.placeOf(keys[j]) : SalePass::kNone;
          if (places[j] != SalePass::kNone) {
            figures.prefetch(places[j]);
          } else {
            // The line may make its row, which reads its names and the rest
            // (bytes 632-760 and 1193-1218) that no other line's turn does,
            // and indexes it.
            prefetchFields(&line[j], 0, 632, 760);
            prefetchFields(&line[j], 0, 1193, 1218);
            if (keyed[j]) index_.prefetch(keys[j]);
          }
        }
        for (int j = 0; j < batch; ++j) {
          // The fields the rule reads of a line ahead, which may lie in the
          // next document.
          prefetchFields(&line[j], LinesInPlace::kAhead, 0, 31);
          prefetchFields(&line[j], LinesInPlace::kAhead, 242, 369);
          prefetchFields(&line[j], LinesInPlace::kAhead, 437, 572);
          if (tests.group[line[j].s()] && (!tests.others || linePasses(line[j], false)))
            addLine(figures, line[j], keyed[j] ? &keys[j] : nullptr, places[j]);
        }
      }
    }, LineReads::Mapped);
  };
  pass(fileTable().nz_a.path, fileTable().nt_a.path, 0, 0);
  QStringList names;
  const auto arh = hitsale::archives("\\nk_arhiv", "nz_a.dat", "nt_a.dat", &names);
  if (!arh.empty()) {
    const TDateTime cut = cutOffDate();
    for (size_t i = 0; i < arh.size(); ++i) {
      bool ok = false;
      const int y = names[int(i)].toInt(&ok);
      pass(arh[i].first, arh[i].second, ok ? y : -1, cut);
    }
  }
  figures.intoRows();
  if (C.CBoxMip2) takeWeights(false);
}

void THitSale::SetNkSQL() {
  klPasses_ = KlCondOnce(ParamRec().k, ParamRec().k_set);
  excluded_ = KlCondOnce::notInList(KodDelKl);
  TDmReports& dm = DataModReports();
  const TDataModCore::TGrSet gs = groupBits(GrSet), ngs = groupBits(NotGrSet);
  try {
    fb::Query* z = dm.SelectRepNklNoBuf(datb, date, KodProv, SelOrg, SelSek, C.CBoxPst ? KodPst : -1, QString(),
                                        SelNameNot, gs, ngs, true, C.CBoxReturn,
                                        C.ListSelModel.isEmpty() ? nullptr : &C.ListSelModel, false, false);
    if (opened(z)) {
      if (progress) progress(1, 37);
      while (!z->eof()) {
        const Naklad_1 h = TDmDocs::FieldsToZagNkl(*z);
        if (headerPasses(h.h(), h.kod(), h.st_1())) {
          const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*z);
          if (linePasses(t, true)) addLine(t);
        }
        z->next();
      }
      z->close();
    }
  } catch (const std::exception&) {
  }
  if (C.CBoxMip2) takeWeights(true);
}

void THitSale::takeWeights(bool sql) {
  std::map<QString, double> w;
  if (sql) {
    TDmGoods::TBzListRecs l;
    try {
      DataModGoods().SelectBazaUnic(l, false);
    } catch (const std::exception&) {
    }
    for (const auto& [k, v] : l) w[QString::number(TruncInt32(v.BzRec.model()))] = v.BzRec.mip2();
  } else {
    TypedFile<Baz> b(fileTable().baza.path);
    b.open();
    // Of several cards of a code the one nearest the end counts.
    for (qint64 i = b.count(); i-- > 0;) {
      const Baz c = b.read(i);
      w.emplace(QString::number(TruncInt32(c.model())), c.mip2());
    }
    b.close();
  }
  for (auto& r : StGRep) {
    auto it = w.find(QString::number(TruncInt32(r->nn)));
    if (it != w.end()) r->mip2 = it->second;
  }
}

void THitSale::SetMD() {
  sortRowsNow();
  std::vector<std::pair<int64_t, int32_t>> pairs;
  std::set<int64_t> seen;
  forEachStock(fileTable().baza.path, fileTable().b_kcc.path, [&](const Baz& b, int, const Kcc&) {
    const int64_t code = TruncInt32(b.model());
    if (b.tvUID() >= 1 && seen.insert(code).second) pairs.emplace_back(code, b.tvUID());
    return false;
  });
  // Each row's code is compared with the pairs in order, as it changes.
  std::map<int64_t, std::vector<size_t>> byCode;
  for (size_t k = 0; k < pairs.size(); ++k) byCode[pairs[k].first].push_back(k);
  for (auto& r : StGRep) {
    size_t from = 0;
    for (;;) {
      auto it = byCode.find(TruncInt32(r->nn));
      if (it == byCode.end()) break;
      auto k = std::lower_bound(it->second.begin(), it->second.end(), from);
      if (k == it->second.end()) break;
      r->nn = pairs[*k].second;
      from = *k + 1;
    }
  }
  std::map<int64_t, TRepObVed*> first;
  for (auto& r : StGRep) {
    auto [it, fresh] = first.emplace(TruncInt32(r->nn), r.get());
    if (fresh) continue;
    TRepObVed* i = it->second;
    i->rk += r->rk;
    i->rzs += r->rzs;
    i->rrs += r->rrs;
    r->rk = r->rzs = r->rrs = 0;
  }
}

void THitSale::SetAsName() {
  if (!C.CBoxName) return;
  // Pairs are taken in the rows' order: the first row by name keeps the sums.
  sortRowsNow();
  std::map<QString, TRepObVed*> first;
  for (auto& r : StGRep) {
    r->name = TrimStrMode(r->name, 5);
    auto [it, fresh] = first.emplace(r->name, r.get());
    if (fresh) continue;
    TRepObVed* i = it->second;
    i->rk += r->rk;
    i->rzs += r->rzs;
    i->rrs += r->rrs;
    i->sum_opt2 += r->sum_opt2;
    i->sum_cen += r->sum_cen;
    if (C.CBoxLastPr) i->Dat = std::max(i->Dat, r->Dat);
    if (C.CBoxLastMove) i->DatMove = std::max(i->DatMove, r->DatMove);
    r->rk = r->rzs = r->rrs = 0;
  }
}

void THitSale::collectRows() {
  collectBy(
      [this] {
        SetNkSQL();
        if (C.CBoxLastPr) SetLastPrSQL();
        if (C.CBoxLastMove) SetLastMoveSQL();
      },
      [this] {
        SetNk();
        if (C.CBoxLastPr) SetLastPr();
        if (C.CBoxLastMove) SetLastMove();
      });
}

void THitSale::collectBy(const std::function<void()>& sql, const std::function<void()>& file) {
  repStorage().RunTwin(
      [&] {
        // The guards give the lock and the copy back, also when a reader raises.
        RepCopySwitch copy;
        copy.UseCopy();
        FlatStoreLocker lock(FlatLockRead);
        file();
        if (C.CBoxUseMD) SetMD();
      },
      [&] { sql(); });
}

void THitSale::Work() {
  beginRun();
  prepare();
  struct Hide {
    THitSale* s;
    ~Hide() {
      if (s->progress) s->progress(-1, 0);
    }
  } hide{this};
  try {
    if (progress) progress(1, 0);
    collectRows();
    SetAsName();
    Clear();
    Sort();
    if (computesShares()) SetProc();
    GridFill grid(*this);
    Print();
  } catch (...) {
    StGRep.clear();
    ListRep.clear();
    index_.clear();
    throw;
  }
  ListRep.clear();
}

}  // namespace lmw::reports
