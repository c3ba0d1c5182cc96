#include "reports/sales/hits/HitSale.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "base/money/Vat.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "common/AccessChecks.h"
#include "common/CodeSets.h"
#include "common/GoodsNames.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "db/dm/Clients.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Journals.h"
#include "db/dm/Reports.h"
#include "model/RowHelpers.h"
#include "model/clients/KlientLookup.h"
#include "model/goods/BzListRec.h"
#include "model/journals/OperList.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/sales/hits/Rating.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/SalesText.h"
#include "reports/stock/moves/ExpenseRule.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordDates.h"
#include "store/records/RecordSpan.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

using namespace salestext;

// The sub-folders of an archive folder holding both files of a document kind.
std::vector<std::pair<QString, QString>> archives(const char* folder, const char* z, const char* t,
                                                  QStringList* names = nullptr) {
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

TDateTime cutOffDate() {
  const QDate today = sys::clock().today();
  const QString text = ini::IniFile(fs::joinPath(globals().DirCommon, QStringLiteral("Global.ini")))
                           .readString(QStringLiteral("CutOff"), QStringLiteral("CutOffDate"), QString());
  const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
  return fromQDate(d.isValid() ? d : QDate(today.year(), 1, 1));
}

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
  const TParamRec& p = ParamRec();
  if (globals().UserRep && !operList().IsAccessR(KlientDir().RightKl(h), h, false)) return false;
  if (!MatchKSFilter(h, sh, h_set) || !TestAccessKl(kod) || !TestKlCondList(kod, p.k, p.k_set)) return false;
  if (KodDelKl != -1 && TestKlListNot(kod, KodDelKl)) return false;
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

namespace {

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

constexpr int kGridSplitRows = 4096;  // rows from which two threads fill the grid

}  // namespace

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
  std::vector<SaleFigures> figures_;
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
          if (places[j] != SalePass::kNone) figures.prefetch(places[j]);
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
    }, LineReads::Onward);
  };
  pass(fileTable().nz_a.path, fileTable().nt_a.path, 0, 0);
  QStringList names;
  const auto arh = archives("\\nk_arhiv", "nz_a.dat", "nt_a.dat", &names);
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

namespace {
// The first row of each code in the rows' order takes the dates.
class FirstRows {
 public:
  explicit FirstRows(const std::vector<std::unique_ptr<TRepObVed>>& rows) {
    for (const auto& r : rows) m_.emplace(TruncInt32(r->nn), r.get());
  }
  void received(double nn, TDateTime d) { raise(&TRepObVed::Dat, nn, d); }
  void moved(double nn, TDateTime d) { raise(&TRepObVed::DatMove, nn, d); }

 private:
  void raise(TDateTime TRepObVed::*f, double nn, TDateTime d) {
    auto it = m_.find(TruncInt32(nn));
    if (it != m_.end() && it->second->*f < d) it->second->*f = d;
  }
  std::map<int32_t, TRepObVed*> m_;
};
bool knownAccounts(const Vdok_1& h) { return h.hp() >= -1 && h.hp() <= 100 && h.hi() >= -1 && h.hi() <= 100; }
// The lines of one document, then the line query closed (the header's transaction goes on).
template <class Fn>
void eachLine(fb::Query* t, Fn fn) {
  if (!opened(t)) return;
  while (!t->eof()) {
    fn(TDmDocs::FieldsToRecTl(*t).nn());
    t->next();
  }
  t->close(false);
}
}  // namespace

// A transfer into the chosen account's name from another name counts as a receipt.
bool THitSale::intoChosen(const Vdok_1& h) const {
  return knownAccounts(h) && h.hp() >= 0 && sh >= 0 && sh <= 100 && shName(h.hp()) == shName(sh) &&
         shName(h.hi()) != shName(h.hp());
}

// A transfer between two names, one of them the chosen account's (or any without one).
bool THitSale::movesChosen(const Vdok_1& h) const {
  if (!knownAccounts(h) || shName(h.hi()) == shName(h.hp())) return false;
  return sh == -1 || shName(h.hp()) == shName(sh) || shName(h.hi()) == shName(sh);
}

void THitSale::SetLastPr() {
  sortRowsNow();
  FirstRows rows(StGRep);
  auto receipts = [&](const QString& z, const QString& t) {
    forEachDocument<Prihod_1>(z, t, [&](const Prihod_1& h, auto lines) {
      if (!counts(h)) return;
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      for (const Prihod_2& l : lines()) rows.received(l.nn(), d);
    });
  };
  receipts(fileTable().pz_a.path, fileTable().pt_a.path);
  for (const auto& [z, t] : archives("\\pr_arhiv", "pz_a.dat", "pt_a.dat")) receipts(z, t);
  if (sh < 0 || sh > 100) return;
  forEachDocument<Vdok_1>(fileTable().vz_a.path, fileTable().vt_a.path, [&](const Vdok_1& h, auto lines) {
    if (!counts(h) || !intoChosen(h)) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    for (const Prihod_2& l : lines()) rows.received(l.nn(), d);
  });
}

void THitSale::SetLastMove() {
  sortRowsNow();
  FirstRows rows(StGRep);
  forEachDocument<Vdok_1>(fileTable().vz_a.path, fileTable().vt_a.path, [&](const Vdok_1& h, auto lines) {
    if (!counts(h) || !movesChosen(h)) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    for (const Prihod_2& l : lines()) rows.moved(l.nn(), d);
  });
}

void THitSale::SetLastPrSQL() {
  sortRowsNow();
  FirstRows rows(StGRep);
  TDmJournals& dm = DataModJournals();
  const bool brosk = globals().ConfigCode == QStringLiteral("Brosk");
  try {
    if (progress) progress(1, 40);
    if (fb::Query* z = opened(dm.SelectRepPrhAllNoBuf())) {
      while (!z->eof()) {
        const Prihod_1 h = TDmDocs::FieldsToZagPrh(*z);
        const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
        if (counts(h) && !(brosk && h.prov() == 15) && z->transaction())
          eachLine(DataModReports().SelectRepPrhTlTrans(z->asInt("PZ_ID"), -1, *z->transaction()),
                   [&](double nn) { rows.received(nn, d); });
        z->next();
      }
      z->close();
    }
    if (progress) progress(1, 50);
    if (fb::Query* a = opened(dm.SelectRepArhPrh())) {
      while (!a->eof()) {
        rows.received(a->asInt("NN"), a->asDateTime("PZ_DAT"));
        a->next();
      }
      a->close();
    }
    if (sh < 0 || sh > 100) return;
    if (progress) progress(1, 55);
    transfersSQL([&](const Vdok_1& h) { return intoChosen(h); }, [&](double nn, TDateTime d) { rows.received(nn, d); });
  } catch (const std::exception&) {
  }
}

void THitSale::SetLastMoveSQL() {
  sortRowsNow();
  FirstRows rows(StGRep);
  const bool brosk = globals().ConfigCode == QStringLiteral("Brosk");
  if (progress) progress(1, 70);
  try {
    transfersSQL([&](const Vdok_1& h) { return !(brosk && h.prov() == 15) && movesChosen(h); },
                 [&](double nn, TDateTime d) { rows.moved(nn, d); });
  } catch (const std::exception&) {
  }
}

void THitSale::transfersSQL(const std::function<bool(const Vdok_1&)>& take,
                            const std::function<void(double, TDateTime)>& line) {
  TDmReports& dm = DataModReports();
  fb::Query* z = opened(dm.SelectRepVnkAllNoBuf());
  if (!z) return;
  while (!z->eof()) {
    const Vdok_1 h = TDmDocs::FieldsToZagVnk(*z);
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    if (counts(h) && z->transaction() && take(h))
      eachLine(dm.SelectRepVnkTlTrans(z->asInt("VZ_ID"), *z->transaction()), [&](double nn) { line(nn, d); });
    z->next();
  }
  z->close();
}

namespace {
double measure(int code, const TRepObVed& r) {
  switch (code) {
    case 1: return r.rrs;
    case 2: return r.rrs - r.rzs;
    case 3: return r.rk;
    case 4: return r.mip != 0 ? r.rk / r.mip : 0;
    case 5: return r.rk * r.mip2;
    default: return 0;
  }
}
// The part of a name its order goes by.
QStringView nameKeyPart(const QString& n, bool fromHyphen) {
  if (!fromHyphen) return n;
  const int at = int(n.indexOf(QLatin1Char('-')));
  return at < 0 ? QStringView(n) : QStringView(n).mid(at, 30);
}
QByteArray nameKey(const QString& n, bool fromHyphen) {
  // Names order by their stored (Windows-1251) bytes.
  const QStringView v = nameKeyPart(n, fromHyphen);
  QByteArray out(v.size(), Qt::Uninitialized);
  cp::toCp1251(v, out.data());
  return out;
}
}  // namespace

int THitSale::StGRepCompXE(const TRepObVed& a, const TRepObVed& b) const {
  if (C.CBoxDivGr && a.gr != b.gr) return a.gr < b.gr ? -1 : 1;
  if (RealCodeSort == 0) {
    const bool fromHyphen = !C.CBoxDivGr && C.CBoxSpecSort;
    return nameKey(a.name, fromHyphen) > nameKey(b.name, fromHyphen) ? 1 : -1;
  }
  return measure(RealCodeSort, a) >= measure(RealCodeSort, b) ? -1 : 1;
}

void THitSale::sortRowsNow() { sortRowsBy(RealCodeSort, -1); }

void THitSale::sortRowsBy(int code, int tieCode) {
  // The order of StGRepCompXE by code, rows equal by it in tieCode's order
  // (when one is given), further ties in the rows' present order. Each row's
  // measures, group and name key are taken once, side by side with its
  // place, so that the comparisons read no row.
  const size_t n = StGRep.size();
  if (tieCode == code) tieCode = -1;
  struct Key {
    double v, t;
    uint32_t i, at, len;
    uint8_t gr;
  };
  std::vector<Key> keys(n);
  // The rows' name keys side by side in one buffer, as QByteArray orders
  // them (bytes unsigned, then length), when an order goes by names.
  const bool fromHyphen = !C.CBoxDivGr && C.CBoxSpecSort;
  const bool byName = code == 0 || tieCode == 0;
  std::string bytes;
  for (size_t i = 0; i < n; ++i) {
    const TRepObVed& r = *StGRep[i];
    Key& k = keys[i];
    k.v = code > 0 ? measure(code, r) : 0;
    k.t = tieCode > 0 ? measure(tieCode, r) : 0;
    k.i = uint32_t(i);
    k.gr = r.gr;
    k.at = uint32_t(bytes.size());
    k.len = 0;
    if (byName) {
      const QStringView v = nameKeyPart(r.name, fromHyphen);
      k.len = uint32_t(v.size());
      bytes.resize(bytes.size() + size_t(v.size()));
      cp::toCp1251(v, bytes.data() + k.at);
    }
  }
  auto name = [&](const Key& k) { return std::string_view(bytes.data() + k.at, k.len); };
  // -1: a goes first, 1: b does, 0: equal by this key.
  auto compare = [&](int c, double va, double vb, const Key& a, const Key& b) {
    if (c == 0) {
      const int k = name(a).compare(name(b));
      return k < 0 ? -1 : k > 0 ? 1 : 0;
    }
    if (c < 0) return 0;  // no such key: every row equal, as they stand
    return va > vb ? -1 : vb > va ? 1 : 0;
  };
  const bool divGr = C.CBoxDivGr;
  std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    if (divGr && a.gr != b.gr) return a.gr < b.gr;
    const int first = compare(code, a.v, b.v, a, b);
    if (first != 0 || tieCode < 0) return first < 0;
    return compare(tieCode, a.t, b.t, a, b) < 0;
  });
  std::vector<std::unique_ptr<TRepObVed>> sorted;
  sorted.reserve(n);
  for (const Key& k : keys) sorted.push_back(std::move(StGRep[k.i]));
  StGRep = std::move(sorted);
}

void THitSale::Clear() {
  // The rows would be put in the order of the present key here and then in
  // the chosen one by Sort, which keeps equal rows in the order found: Sort
  // does both at once, the present key breaking the chosen one's ties.
  tieCode_ = RealCodeSort;
  std::vector<std::unique_ptr<TRepObVed>> kept;
  for (auto& r : StGRep)
    if (std::fabs(r->rk) > 0.0001 || std::fabs(r->rzs) > 0.0001) kept.push_back(std::move(r));
  StGRep = std::move(kept);
  index_.clear();
  ListRep.clear();
}

void THitSale::Sort() {
  CodeSort = C.RGCode + 1;
  RealCodeSort = C.CBoxSortName ? 0 : CodeSort;
  sortRowsBy(RealCodeSort, tieCode_);
  tieCode_ = -1;
}

void THitSale::SetProc() {
  long double total = 0;
  for (const auto& r : StGRep) total += measure(CodeSort, *r);
  if (zero(total)) return;
  for (auto& r : StGRep) r->proc = double(measure(CodeSort, *r) * 100 / total);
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
  if (RepRunsSQL()) {
    sql();
    return;
  }
  // The guards give the lock and the copy back, also when a reader raises.
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  file();
  if (C.CBoxUseMD) SetMD();
}

// The grid of a run, and the bytes of its rating, made on a second thread
// while Print makes the text and the chart: both sides only read the rows
// and the conditions, and each writes only its own output. The files are
// written in their order by Print.
class THitSale::GridFill {
 public:
  explicit GridFill(THitSale& s) : s_(s) {
    try {
      t_ = std::thread([this] {
        try {
          s_.VideoGrid();
          if (s_.keepsRating()) rating = s_.ratingTempBytes();
        } catch (...) {
          failed_ = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      return;  // no thread to be had: Print makes the grid itself
    }
    s_.gridFill_ = this;
  }
  GridFill(const GridFill&) = delete;
  GridFill& operator=(const GridFill&) = delete;
  ~GridFill() {
    if (t_.joinable()) t_.join();
    if (s_.gridFill_ == this) s_.gridFill_ = nullptr;
  }
  // Waits for the grid; raises what its thread raised.
  void join() {
    t_.join();
    s_.gridFill_ = nullptr;
    if (failed_) std::rethrow_exception(failed_);
  }
  QByteArray rating;

 private:
  THitSale& s_;
  std::thread t_;
  std::exception_ptr failed_;
};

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

void THitSale::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("hit-") + ComponentName + QStringLiteral(".txt");
  const bool pst = C.CBoxDivPst, sumZ = !C.CBoxNotSumZ, sumR = !C.CBoxNotSum;
  QStringList out;
  out << LogStampOperator(Start) << QString();
  out << RepName() + QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) +
             QStringLiteral(" по ") + DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  KSSetToMemo(sh, h_set, out);
  KlSelToMemo(p.k, p.k_set, out);
  if (C.CBoxTOnly)
    out << codeLine(u" только документы типа ", C.TOnlyName, KodProv);
  if (C.CBoxReturn) out << QStringLiteral(" только возвраты ");
  if (C.CBoxNotReturn) out << QStringLiteral(" только продажи ");
  if (C.CBoxGr) groupLines(out, u" только товары из групп ", GrSet);
  if (C.CBoxNotGr) groupLines(out, u" кроме товаров из групп ", NotGrSet);
  if (C.CBoxPst)
    out << codeLine(u" только товары поставщика ", NameKl(KodPst, false), KodPst);
  if (C.CBoxName1) out << QStringLiteral(" только выбранное наименование товара ") + SelName;
  if (C.CBoxNameNot) out << QStringLiteral(" кроме выбранного наименования товара ") + SelNameNot;
  if (!C.StSelModel.isEmpty()) out << QStringLiteral(" выборка по отдельным товарам ");
  if (C.CBoxDelKl) {
    QStringList ex;
    QString s;
    KlSelToStr(KodDelKl, QString(), s);
    if (KodDelKl != -1) out << QStringLiteral(" кроме клиента ") + NameKl(KodDelKl, true);
  }
  if (SelSek >= 1) out << QStringLiteral(" только секция ") + QString::number(SelSek);
  out << QStringLiteral(" кладовщик ") + C.NabText << QStringLiteral(" менеджер ") + C.MgText
      << QStringLiteral(" организация ") + C.OrgText << QString();

  const bool yield = C.UsePV;
  QString h = QString(5, QLatin1Char(' ')) + right(45, QStringLiteral("Наименование      "));
  if (pst) h += QString(15, QLatin1Char(' '));
  h += right(12, QStringLiteral(" Количество"));
  if (C.CBoxDopKol) h += right(8, QStringLiteral("МП")) + right(10, QStringLiteral("Кол-во МП"));
  if (C.CBoxMip2)
    h += yield ? right(8, QStringLiteral("% вых.")) + right(10, QStringLiteral("Сырье"))
               : right(8, QStringLiteral("Вес ед.")) + right(10, QStringLiteral("Вес"));
  if (sumZ) h += right(12, QStringLiteral("Зак.сумма"));
  if (sumR) h += right(12, QStringLiteral("Розн.сумма"));
  if (sumZ) h += right(12, QStringLiteral("Наценка")) + right(12, QStringLiteral("% наценки"));
  if (C.CBoxNormCen)
    h += right(12, QStringLiteral("ПЦ сумма")) + right(12, QStringLiteral("ПЦ-ЗЦ сумма")) +
         right(12, QStringLiteral("% нац.ПЦ"));
  if (C.CBoxCen) h += right(12, QStringLiteral("Ср.ц.прод."));
  if (C.CBoxUCen) h += right(12, QStringLiteral("Учет.цена")) + right(12, QStringLiteral("Учет.сумма"));
  if (C.CBoxCode) h += right(12, QStringLiteral("Код товара"));
  if (C.CBoxProc) h += right(12, QStringLiteral("% от объема"));
  if (C.CBoxCodePr) h += right(25, QStringLiteral("Код у произв."));
  if (C.CBoxLastPr) h += right(12, QStringLiteral("Дата ППх"));
  if (C.CBoxLastMove) h += right(12, QStringLiteral("Дата ППм"));
  if (C.CBoxDKDM) h += right(10, QStringLiteral("ДК/ДМ"));
  out << h << QString();

  struct Sums {
    long double rk = 0, pk = 0, w = 0, zs = 0, rs = 0, norm = 0, us = 0;
    void add(const TRepObVed& r) {
      rk += r.rk;
      pk += r.mip != 0 ? r.rk / r.mip : 0;
      w += static_cast<long double>(r.rk) * r.mip2;
      zs += r.rzs;
      rs += r.rrs;
      norm += r.sum_norm_cen;
      us += r.usum;
    }
  };
  auto sumsLine = [&](const Sums& s, bool total) {
    QString l;
    if (pst) l += QString(15, QLatin1Char(' '));
    l += q(12, double(s.rk));
    if (C.CBoxDopKol) l += q(18, double(s.pk));
    if (C.CBoxMip2) l += total ? num(18, 3, s.w) : q(18, double(s.w));
    if (sumZ) l += num(12, 2, s.zs);
    if (sumR) l += num(12, 2, s.rs);
    if (sumZ) {
      l += num(12, 2, s.rs - s.zs);
      const bool noBase = total ? s.zs == 0 : zero(s.zs);
      l += noBase ? dash(12) : num(12, 2, (s.rs - s.zs) * 100 / s.zs);
    }
    if (C.CBoxNormCen) {
      l += num(12, 2, s.norm) + num(12, 2, s.norm - s.zs);
      l += zero(s.norm) ? dash(12) : num(12, 2, (s.rs - s.norm) * 100 / s.norm);
    }
    if (total && C.CBoxUCen) l += num(24, 2, s.us);
    return l;
  };
  Sums all, grp;
  // Each row is built in one kept line (tens of thousands of rows), its
  // numbers appended in place.
  QString l;
  l.reserve(512);
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const TRepObVed& r = *StGRep[i];
    const QString disc = TovNameDiscount(r.name, true, r.sum_opt2, r.sum_cen);
    const QStringView name = disc.isEmpty() ? QStringView(r.name) : QStringView(disc);
    l.resize(0);
    appendInt(l, qint64(i + 1), 4);
    l.append(QLatin1Char(' '));
    l.append(name.first(std::min<qsizetype>(name.size(), 45)));
    if (name.size() < 45) l.resize(l.size() + (45 - name.size()), QLatin1Char('_'));
    if (pst) l += (QLatin1Char('/') + NameKl(r.ps, false)).leftJustified(15, QLatin1Char('_'), true);
    appendFixed(l, r.rk, 12, KolDigits2(r.rk));
    if (C.CBoxDopKol) l += q(8, r.mip) + right(10, KolToStrBoxSl(r.rk, r.mip));
    if (C.CBoxMip2) {
      if (!yield) l += num(8, 3, r.mip2) + num(10, 3, static_cast<long double>(r.rk) * r.mip2);
      else if (r.mip2 > 0) l += num(8, 3, r.mip2) + num(10, 3, static_cast<long double>(r.rk) * 100 / r.mip2);
      else l += right(8, QStringLiteral("- ")) + right(10, QStringLiteral("- "));
    }
    if (sumZ) appendFixed(l, r.rzs, 12, 2);
    if (sumR) appendFixed(l, r.rrs, 12, 2);
    if (sumZ) {
      appendFixed(l, double(static_cast<long double>(r.rrs) - r.rzs), 12, 2);
      if (zero(r.rzs))
        l.append(QLatin1StringView("------------"));
      else
        appendFixed(l, double((static_cast<long double>(r.rrs) - r.rzs) * 100 / r.rzs), 12, 2);
    }
    if (C.CBoxNormCen)
      l += num(12, 2, r.sum_norm_cen) + num(12, 2, static_cast<long double>(r.sum_norm_cen) - r.rzs) +
           num(12, 1, r.procNormCen());
    if (C.CBoxCen) l += zero(r.rk) || !(r.rrs > 0) ? dash(12) : num(12, 2, r.rrs / r.rk);
    if (C.CBoxUCen) l += (zero(r.rk) ? dash(12) : num(12, 2, r.usum / r.rk)) + num(12, 2, r.usum);
    if (C.CBoxCode) l += right(12, QString::number(TruncInt32(r.nn)));
    if (C.CBoxProc) appendFixed(l, r.proc, 12, 1);
    if (C.CBoxCodePr) l += QLatin1Char(' ') + r.name5.left(24).leftJustified(24);
    auto date = [&](TDateTime d) {
      return QStringLiteral("  ") + (d == 0 ? QString(10, QLatin1Char(' ')) : toQDate(d).toString(QStringLiteral("dd.MM.yyyy")).left(10));
    };
    if (C.CBoxLastPr) l += date(r.Dat);
    if (C.CBoxLastMove) l += date(r.DatMove);
    if (C.CBoxDKDM) l += right(10, SNFlagsMark(r.art3));
    out << QString(l.constData(), l.size());
    all.add(r);
    grp.add(r);
    if (C.CBoxDivGr && (i + 1 == StGRep.size() || StGRep[i + 1]->gr != r.gr)) {
      const QString gname = r.gr >= 1 && r.gr <= 200 ? namedLists().GrupNames[size_t(r.gr - 1)].Name() : QString();
      out << QString() << right(50, QStringLiteral(" Итог по тов.группе ") + gname.left(15)) + sumsLine(grp, false)
          << QString();
      grp = Sums{};
    }
  }
  out << QString() << QString(50, QLatin1Char(' ')) + sumsLine(all, true) << QString() << QString();
  afterPrint(out);
}

void THitSale::afterPrint(const QStringList& out) {
  Text = out;
  writeAndLoad(out);
  InChart();
  // The rows go only after the grid has them all.
  if (GridFill* g = gridFill_) {
    g->join();
    if (keepsRating()) WriteRatingTempBytes(RatingTempPath(), g->rating);
  } else {
    VideoGrid();
    if (keepsRating()) SaveRatingTemp();
  }
  StGRep.clear();
}

void THitSale::InChart() {
  std::vector<chart::StructureRow> rows;
  rows.reserve(StGRep.size());
  for (const auto& r : StGRep) rows.push_back({measure(CodeSort, *r), r->name});
  chart::OthersRule rule;
  rule.shown = chart::rowsOnChart(C.EdKolPos, int(rows.size()), 20);
  chart::fillStructure(Chart, kPie, kBars, rows, rule);
  if (C.CBoxSortName) Chart.showPie(kPie, kBars, false);
}

void THitSale::VideoGrid() {
  struct Col {
    const char* head;
    int width;
    std::function<QString(const TRepObVed&)> text;
  };
  const bool yield = C.UsePV, sumZ = !C.CBoxNotSumZ;
  // The codes, quantities and sums of tens of thousands of rows take their
  // texts from shared blocks, one set of blocks for each filling thread.
  auto columns = [&](RepCellTexts& cells, QString& scratch) {
    auto sum = [&cells](double v) {
      char16_t b[160];
      const int n = NumDashInto(b, 11, 2, v);
      return n >= 0 ? cells.text(QStringView(b, n)) : FmtNumDash(11, 2, v);
    };
    std::vector<Col> cols;
    cols.push_back({"", 70, [&cells](const TRepObVed& r) {
                      char b[16];
                      char16_t u[16];
                      const int k = int(std::to_chars(b, b + sizeof b, TruncInt32(r.nn)).ptr - b);
                      for (int i = 0; i < k; ++i) u[i] = char16_t(b[i]);
                      return cells.text(QStringView(u, k));
                    }});
    cols.push_back({"Наименование", 250, [](const TRepObVed& r) {
                      const QString d = TovNameDiscount(r.name, true, r.sum_opt2, r.sum_cen);
                      return TrimStrMode(d.isEmpty() ? r.name : d, 5);
                    }});
    cols.push_back({"Количество", 70, [&cells](const TRepObVed& r) {
                      char16_t b[160];
                      const int n = KolZeroInto(b, 12, KolDigits2(r.rk), u"- ", r.rk);
                      return n >= 0 ? cells.text(QStringView(b, n))
                                    : FmtKolZero(12, KolDigits2(r.rk), QStringLiteral("- "), r.rk);
                    }});
    if (C.CBoxDopKol) {
      cols.push_back({"МП", 50, [](const TRepObVed& r) { return FmtKolZero(11, 2, QStringLiteral("- "), r.mip); }});
      // The apostrophe keeps "2 / 3" a text in the spreadsheets.
      cols.push_back(
          {"Кол-во МП", 70, [](const TRepObVed& r) { return QLatin1Char('\'') + KolToStrBoxSl(r.rk, r.mip); }});
    }
    if (C.CBoxMip2) {
      auto w = [](double v) { return FmtKolZero(11, 3, QStringLiteral("- "), v); };
      if (yield) {
        cols.push_back(
            {"% выхода ГП", 50, [w](const TRepObVed& r) { return r.mip2 > 0 ? w(r.mip2) : QStringLiteral("- "); }});
        cols.push_back({"Сырье", 70, [w](const TRepObVed& r) {
                          return r.mip2 > 0 ? w(r.rk * 100 / r.mip2) : QStringLiteral("- ");
                        }});
      } else {
        cols.push_back({"Вес ед.", 50, [w](const TRepObVed& r) { return w(r.mip2); }});
        cols.push_back({"Вес", 70, [w](const TRepObVed& r) { return w(r.rk * r.mip2); }});
      }
    }
    if (sumZ) cols.push_back({"Зак.сумма", 70, [sum](const TRepObVed& r) { return sum(r.rzs); }});
    if (!C.CBoxNotSum) cols.push_back({"Розн.сумма", 70, [sum](const TRepObVed& r) { return sum(r.rrs); }});
    if (sumZ) {
      cols.push_back({"Наценка", 70, [sum](const TRepObVed& r) { return sum(r.rrs - r.rzs); }});
      cols.push_back({"% наценки", 70, [sum](const TRepObVed& r) {
                        return r.rzs != 0 ? sum((r.rrs - r.rzs) * 100 / r.rzs) : QStringLiteral("- ");
                      }});
    }
    if (C.CBoxCen)
      cols.push_back({"Средняя цена", 70, [this, sum](const TRepObVed& r) {
                        if (zero(r.rk) || !(GetSum(r) > 0)) return QStringLiteral("- ");
                        return sum(GetSum(r) / r.rk);
                      }});
    if (C.CBoxUCen) {
      cols.push_back({"Учетная цена", 70,
                      [sum](const TRepObVed& r) { return zero(r.rk) ? QStringLiteral("- ") : sum(r.usum / r.rk); }});
      cols.push_back({"Учетная сумма", 70, [sum](const TRepObVed& r) { return sum(r.usum); }});
    }
    if (C.CBoxProc)
      cols.push_back({"% от полного объема", 70, [&cells, &scratch](const TRepObVed& r) {
                        scratch.resize(0);
                        appendFixed(scratch, r.proc, 11, 1);
                        return cells.text(scratch);
                      }});
    if (C.CBoxCodePr) cols.push_back({"Код товара у производителя", 120, [](const TRepObVed& r) { return r.name5; }});
    auto date = [](TDateTime d) { return d > 0 ? DateToShortStr(d) : QString(); };
    if (C.CBoxLastPr)
      cols.push_back({"Дата последнего прихода", 70, [date](const TRepObVed& r) { return date(r.Dat); }});
    if (C.CBoxLastMove)
      cols.push_back({"Дата последнего перемещения", 70, [date](const TRepObVed& r) { return date(r.DatMove); }});
    if (C.CBoxNormCen) {
      cols.push_back({"ПЦ сумма", 70, [sum](const TRepObVed& r) { return sum(r.sum_norm_cen); }});
      cols.push_back({"ПЦ-ЗЦ сумма", 70, [sum](const TRepObVed& r) { return sum(r.sum_norm_cen - r.rzs); }});
      cols.push_back({"% нац.ПЦ", 70, [](const TRepObVed& r) { return FmtNumDash(11, 2, r.procNormCen()); }});
    }
    if (C.CBoxDivGr) {
      cols.push_back({"Товарная группа", 120, [](const TRepObVed& r) { return GrupNameStr(r.gr).trimmed(); }});
      cols.push_back({"Код товарной группы", 70, [](const TRepObVed& r) { return QString::number(r.gr); }});
    }
    if (C.CBoxDKDM) cols.push_back({"ДК/ДМ", 90, [](const TRepObVed& r) { return SNFlagsMark(r.art3); }});
    return cols;
  };

  RepCellTexts cells;
  QString scratch;
  const std::vector<Col> cols = columns(cells, scratch);
  StGrid.clear();
  const int n = int(StGRep.size());
  StGrid.resize(n + 1, int(cols.size()));
  StGrid.fixedRows = n > 0 ? 1 : 0;
  StGrid.fixedCols = 1;
  for (size_t c = 0; c < cols.size(); ++c) {
    StGrid.cell(int(c), 0) = QString::fromUtf8(cols[c].head);
    StGrid.widthsPx.push_back(cols[c].width);
  }
  QString* const cell = StGrid.texts.data();
  const size_t width = cols.size();
  auto fill = [&](const std::vector<Col>& with, int from, int to) {
    for (int i = from; i < to; ++i) {
      QString* at = cell + size_t(i + 1) * width;
      const TRepObVed& r = *StGRep[size_t(i)];
      for (size_t c = 0; c < width; ++c) at[c] = with[c].text(r);
    }
  };
  // A large grid's second half of rows is filled on a thread of its own,
  // with its own columns; each cell's text is the same either way.
  if (n < kGridSplitRows) {
    fill(cols, 0, n);
    return;
  }
  const int half = n / 2;
  std::exception_ptr failed;
  std::thread second;
  try {
    second = std::thread([&] {
      try {
        RepCellTexts ownCells;
        QString ownScratch;
        fill(columns(ownCells, ownScratch), half, n);
      } catch (...) {
        failed = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    fill(cols, 0, n);  // no thread to be had: the rows one after another
    return;
  }
  try {
    fill(cols, 0, half);
  } catch (...) {
    second.join();
    throw;
  }
  second.join();
  if (failed) std::rethrow_exception(failed);
}

QString RatingTempPath() {
  return globals().DirTemp + QStringLiteral("/rating") + QString::number(globals().CurOperCode) +
         QStringLiteral(".tmp");
}

QByteArray THitSale::ratingTempBytes() const {
  return RatingTempBytes(qsizetype(StGRep.size()),
                         [this](qsizetype i) -> const QString& { return StGRep[size_t(i)]->name; });
}

void THitSale::SaveRatingTemp() { WriteRatingTempBytes(RatingTempPath(), ratingTempBytes()); }

// The purchase structure.

THitSalePr::THitSalePr() {
  ComponentName = QStringLiteral("FormHitSalePr");
  Chart.setTitle(QStringLiteral("Структура покупок"));
}

void THitSalePr::prepare() {
  const int keep = RealCodeSort;
  THitSale::prepare();
  // The purchases keep the last run's sort key while collecting.
  RealCodeSort = keep;
  SelName = C.CBoxName1 ? C.EdName : QString();
  SelNameNot.clear();
  SelNabCode = 1000;
  KodDelKl = -1;
}

bool THitSalePr::receiptPasses(int32_t h, int32_t kp) const {
  const TParamRec& p = ParamRec();
  if (globals().UserRep && !operList().IsAccessR(KlientDir().RightKl(h), h, false)) return false;
  if (!MatchKSFilter(h, sh, h_set)) return false;
  if (!TestAccessKl(kp) || !TestKlGrup(kp, p.k)) return false;
  return SelMCode == 1000 || TestMCodeKl(kp, SelMCode);
}

void THitSalePr::addReceiptLine(const Prihod_2& line) {
  // A line is copied only when a sign or a price is to change.
  if (!C.CBoxReturn && !CBoxNotNDS) {
    SetData(line, ObExp, ObLineRecv);
    return;
  }
  Prihod_2 t = line;
  if (C.CBoxReturn) t.setKol(std::fabs(t.kol()));
  if (CBoxNotNDS) {
    t.setCz(SumWithoutNDS(false, t.cz(), t.pnds()));
    t.setCen(SumWithoutNDS(false, t.cen(), t.pnds()));
  }
  SetData(t, ObExp, ObLineRecv);
}

void THitSalePr::SetPr() {
  // The lines are read where they lie in the file's read window.
  forEachDocumentInPlace<Prihod_1>(fileTable().pz_a.path, fileTable().pt_a.path, [&](const Prihod_1& h, auto lines) {
    if (!counts(h)) return;
    if (!receiptPasses(h.h(), h.k_p())) return;
    if ((KodProv != -1 && h.prov() != KodProv) || (SelOrg != 1000 && h.org_code() != SelOrg)) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    if (!(datb <= d && d < date)) return;
    for (const Prihod_2& t : lines()) {
      if (!IsGrupRight(t.s()) || (!GrSet.empty() && !GrSet.count(t.s())) || NotGrSet.count(t.s())) continue;
      if (!SelName.isEmpty() && !t.name().contains(SelName, Qt::CaseSensitive)) continue;
      if (SelSek != -1 && t.sek() != SelSek) continue;
      if (C.CBoxPst && KodPst != -1 && t.pst() != KodPst) continue;
      if ((C.CBoxReturn && !(t.kol() < 0)) || (C.CBoxNotReturn && !(t.kol() > 0))) continue;
      addReceiptLine(t);
    }
  });
}

void THitSalePr::SetPrSQL() {
  TDmReports& dm = DataModReports();
  const TDataModCore::TGrSet gs = groupBits(GrSet), ngs = groupBits(NotGrSet);
  try {
    fb::Query* z = dm.SelectRepPrhNoBuf(datb, date, KodProv, SelOrg, SelSek, C.CBoxPst ? KodPst : -1, SelName, gs,
                                        ngs, true, C.CBoxReturn,
                                        C.ListSelModel.isEmpty() ? nullptr : &C.ListSelModel);
    if (opened(z)) {
      if (progress) progress(1, 30);
      while (!z->eof()) {
        const Prihod_1 h = TDmDocs::FieldsToZagPrh(*z);
        if (receiptPasses(h.h(), h.k_p())) {
          const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*z);
          if (!(C.CBoxNotReturn && !(t.kol() > 0))) addReceiptLine(t);
        }
        z->next();
      }
      z->close();
    }
  } catch (const std::exception&) {
  }
}

void THitSalePr::collectRows() {
  collectBy([this] { SetPrSQL(); }, [this] { SetPr(); });
}

void THitSalePr::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("hit_pr-") + ComponentName + QStringLiteral(".txt");
  const bool sums = !C.CBoxNotSum;
  QStringList out;
  out << LogStampOperator(Start) << QString();
  out << RepName() + QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) +
             QStringLiteral(" по ") + DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  out << QStringLiteral(" учетные счета ");
  if (h_set == decltype(h_set){}) {
    out << QLatin1Char(' ') + shName(sh) + QLatin1Char('/') + QString::number(sh) + QLatin1Char('/');
  } else {
    for (int a = 0; a <= std::min(int(globals().KSMax), 103); ++a)
      if (h_set[size_t(a / 8)] & (1u << (a % 8)))
        out << QLatin1Char(' ') + (a <= 100 ? shName(a) : QString::number(a)) + QLatin1Char('/') +
                   QString::number(a) + QLatin1Char('/');
  }
  if (p.k != -1)
    out << QStringLiteral(" только продажи покупателю ") + NameKl(p.k, false) + QLatin1Char('/') +
               QString::number(p.k) + QLatin1Char('/');
  if (C.CBoxTOnly)
    out << codeLine(u" только документы типа ", C.TOnlyName, KodProv);
  if (C.CBoxReturn) out << QStringLiteral(" только возвраты ");
  if (C.CBoxNotReturn) out << QStringLiteral(" только покупки ");
  if (C.CBoxGr) groupLines(out, u" только товары из групп ", GrSet);
  if (C.CBoxNotGr) groupLines(out, u" кроме товаров из групп ", NotGrSet);
  if (!C.StSelModel.isEmpty()) out << QStringLiteral(" выборка по отдельным товарам ");
  if (C.CBoxPst)
    out << codeLine(u" только товары поставщика ", NameKl(KodPst, false), KodPst);
  if (C.CBoxName1) out << QStringLiteral(" только выбанное наименование товара ") + SelName;
  if (SelSek >= 1) out << QStringLiteral(" только секция ") + QString::number(SelSek);
  out << QStringLiteral(" менеджер ") + C.MgText << QStringLiteral(" организация ") + C.OrgText << QString();

  const bool yield = C.UsePV;
  QString h = QString(5, QLatin1Char(' ')) + right(30, QStringLiteral("Наименование      "));
  h += right(12, QStringLiteral(" Количество"));
  if (C.CBoxDopKol) h += right(8, QStringLiteral("МП")) + right(10, QStringLiteral("Кол-во МП"));
  if (C.CBoxMip2)
    h += yield ? right(8, QStringLiteral("% вых.")) + right(10, QStringLiteral("Сырье"))
               : right(8, QStringLiteral("Вес ед.")) + right(10, QStringLiteral("Вес"));
  if (sums)
    h += right(12, QStringLiteral("Зак.сумма")) + right(12, QStringLiteral(" Розн.сумма")) +
         right(12, QStringLiteral("Наценка")) + right(12, QStringLiteral("% наценки"));
  if (C.CBoxCen) h += right(12, QStringLiteral("Ср.ц.покуп."));
  if (C.CBoxCode) h += right(12, QStringLiteral("Код товара"));
  out << h << QString();

  struct Sums {
    long double rk = 0, pk = 0, w = 0, zs = 0, rs = 0;
    void add(const TRepObVed& r) {
      rk += r.rk;
      pk += r.mip != 0 ? r.rk / r.mip : 0;
      w += static_cast<long double>(r.rk) * r.mip2;
      zs += r.rzs;
      rs += r.rrs;
    }
  };
  auto sumsLine = [&](const Sums& s) {
    QString l = q(12, double(s.rk));
    if (C.CBoxDopKol) l += q(18, double(s.pk));
    if (C.CBoxMip2) l += q(18, double(s.w));
    if (sums) {
      l += num(12, 2, s.zs) + num(12, 2, s.rs) + num(12, 2, s.rs - s.zs);
      l += s.zs == 0 ? dash(12) : num(12, 2, (s.rs - s.zs) * 100 / s.zs);
    }
    return l;
  };
  Sums all, grp;
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const TRepObVed& r = *StGRep[i];
    QString l = right(4, QString::number(i + 1)) + QLatin1Char(' ') + r.name.leftJustified(30, QLatin1Char('_'), true);
    l += q(12, r.rk);
    if (C.CBoxDopKol) l += q(8, r.mip) + right(10, KolToStrBox(r.rk, r.mip));
    if (C.CBoxMip2) {
      if (!yield) l += num(8, 2, r.mip2) + q(10, r.rk * r.mip2);
      else if (r.mip2 > 0) l += num(8, 2, r.mip2) + q(10, r.rk * 100 / r.mip2);
      else l += right(8, QStringLiteral("- ")) + right(10, QStringLiteral("- "));
    }
    if (sums) {
      l += num(12, 2, r.rzs) + num(12, 2, r.rrs) + num(12, 2, static_cast<long double>(r.rrs) - r.rzs);
      l += r.rzs == 0 ? dash(12) : num(12, 2, (static_cast<long double>(r.rrs) - r.rzs) * 100 / r.rzs);
    }
    if (C.CBoxCen) l += r.rk > 0 ? num(12, 2, r.rzs / r.rk) : dash(12);
    if (C.CBoxCode) l += right(12, QString::number(TruncInt32(r.nn)));
    out << l;
    all.add(r);
    grp.add(r);
    if (C.CBoxDivGr && (i + 1 == StGRep.size() || StGRep[i + 1]->gr != r.gr)) {
      const QString gname = r.gr >= 1 && r.gr <= 200 ? namedLists().GrupNames[size_t(r.gr - 1)].Name() : QString();
      out << QString() << right(35, QStringLiteral(" Итог по тов.группе ") + gname.left(15)) + sumsLine(grp)
          << QString();
      grp = Sums{};
    }
  }
  out << QString() << QString(35, QLatin1Char(' ')) + sumsLine(all) << QString() << QString();
  afterPrint(out);
}

// The structure of transfers.

THitMove::THitMove() { ComponentName = QStringLiteral("FormHitMove"); }

THitMoveSource THitMove::source() {
  THitMoveSource s;
  s.datb = datb;
  s.date = date;
  s.KodProv = KodProv;
  s.KodPst = C.CBoxPst ? KodPst : -1;
  s.SelSek = SelSek;
  s.sh = sh;
  s.h_set = h_set;
  s.GrSet = GrSet;
  s.NotGrSet = NotGrSet;
  s.SelName = SelName;
  s.CBoxUseShP = CBoxUseShP;
  s.EdH2 = EdH2;
  s.SetData = [this](const Prihod_2& t, int kind) { SetData(t, ObExp, int8_t(kind)); };
  return s;
}

void THitMove::SetDk() {
  if (progress) progress(1, 0);
  source().SetDk();
}

void THitMove::SetDkSQL() {
  if (progress) progress(1, 10);
  source().SetDkSQL();
}

void THitMove::RunPostFilter() {
  if (C.StSelModel.isEmpty()) return;
  std::vector<std::unique_ptr<TRepObVed>> kept;
  for (auto& r : StGRep)
    if (C.StSelModel.contains(QLatin1Char(';') + QString::number(TruncInt32(r->nn)) + QLatin1Char(';')))
      kept.push_back(std::move(r));
  StGRep = std::move(kept);
  index_.clear();
}

void THitMove::collectRows() {
  collectBy(
      [this] {
        SetDkSQL();
        RunPostFilter();
      },
      [this] { SetDk(); });
}

void THitMove::prepare() {
  THitSale::prepare();
  // The transfers' name filter compares the text as typed.
  SelName = C.CBoxName1 ? C.EdName : QString();
}

}  // namespace lmw::reports
