// The workplace exchange set: its export, its import with the code
// translation, the synchronisation of the transfer tables.
#include "exchange/files/workplace/Workplace.h"
#include "exchange/files/workplace/WpFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "clients/KlientDir.h"
#include "common/FileCopy.h"
#include "docs/DocStandartStorage.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "base/Identity.h"
#include "platform/fs/IoError.h"
#include "platform/sys/Clock.h"
#include "reports/framework/FlatIndex.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsLists.h"
#include "store/records/RecordsMoney.h"
#include "store/records/RecordView.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::exchange {

namespace {

// A subfolder of dir by its name in any letter case (name as given when
// none exists yet).
QString wpSubFolder(const QString& dir, const QString& name) {
  const QDir d(dir);
  for (const QString& e : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (e.compare(name, Qt::CaseInsensitive) == 0) return d.filePath(e);
  return d.filePath(name);
}

// A file of a folder by its name in any letter case.
QString wpFileIn(const QString& dir, const QString& name) {
  const QDir d(dir);
  for (const QString& e : d.entryList(QDir::Files))
    if (e.compare(name, Qt::CaseInsensitive) == 0) return d.filePath(e);
  return d.filePath(name);
}


int32_t wpFirstInt(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray b = f.read(4);
  if (b.size() < 4) return 0;
  int32_t v = 0;
  std::memcpy(&v, b.constData(), 4);
  return v;
}

template <class H>
std::vector<Prihod_2> wpLines(TypedFile<Prihod_2>& t, const H& h) {
  if (h.ep() < h.bp()) return {};
  return t.readMany(h.bp(), qint64(h.ep()) - h.bp() + 1);
}

// The same into lines, its room kept.
template <class H>
void wpLinesInto(TypedFile<Prihod_2>& t, const H& h, std::vector<Prihod_2>& lines) {
  const qint64 n = h.ep() < h.bp() ? 0 : qint64(h.ep()) - h.bp() + 1;
  lines.resize(size_t(n));
  if (n > 0) t.file().readMany(h.bp(), n, lines.data());
}

template <class H>
void wpCopyDocs(const StoreFile& hz, const StoreFile& ht, TypedFile<H>& sz, TypedFile<Prihod_2>& st,
              const std::function<bool(const H&)>& pass, const WpProgress& progress, int stage) {
  WpFile<H> z(hz);
  WpFile<Prihod_2> t(ht);
  const qint64 n = z.file.count();
  for (qint64 i = 0; i < n; ++i) {
    H h = z.file.read(i);
    if (h.n() > 0 && h.f2() && pass(h)) {
      const std::vector<Prihod_2> l = wpLines(t.file, h);
      const qint64 bp = l.empty() ? st.count() : st.appendMany(l.data(), qint64(l.size()));
      h.setBp(int32_t(bp));
      h.setEp(int32_t(bp + qint64(l.size())) - 1);
      sz.append(h);
    }
    if (progress) progress(i + 1, n, 6, stage);
  }
}

template <class R>
void wpCopyWhole(const QString& from, const QString& to) {
  WpFile<R> a(from);
  WpFile<R> b(to, true);
  const qint64 n = a.file.count();
  if (n > 0) {
    const std::vector<R> all = a.file.readMany(0, n);
    for (const R& r : all) b.file.append(r);
  }
}

}  // namespace

TWpSet::TWpSet(const QString& d) : dir(d) {
  dat = wpSubFolder(d, QStringLiteral("DAT"));
  common = wpSubFolder(d, QStringLiteral("COMMON"));
  auto D = [&](const char* n) { return wpFileIn(dat, QString::fromLatin1(n)); };
  nz = D("nz_a.dat"), nt = D("nt_a.dat"), pz = D("pz_a.dat"), pt = D("pt_a.dat"), vz = D("vz_a.dat");
  vt = D("vt_a.dat"), az = D("az_a.dat"), at = D("at_a.dat"), wz = D("wz_a.dat"), wt = D("wt_a.dat");
  balans = D("balans.dat"), numwp = D("numwp.dat"), dcodekl = D("dcodekl.dat"), dcodenn = D("dcodenn.dat");
  version = D("version.dat");
  klient = wpFileIn(common, QStringLiteral("klient.dat"));
}

// ---- selection ----

bool WpMoveNkl(const TIECond& c, const Naklad_1& r) {
  return c.InPeriod(r.d(), r.m(), r.g()) && PassMode(c.FlagTypeNkl, r.prov(), c.CodeTypeNkl) &&
         (c.FlagKlNkl == 0 || (c.FlagKlNkl == 1) == (r.kod() == c.CodeKlNkl)) &&
         PassMode(c.FlagShNkl, r.h(), c.CodeShNkl) && PassMark(c.FlagNalNkl, r.fnal()) && PassMark(c.FlagWbNkl, r.fw());
}
bool WpMovePrh(const TIECond& c, const Prihod_1& r) {
  return c.InPeriod(r.d(), r.m(), r.g()) && PassMode(c.FlagTypePrh, r.prov(), c.CodeTypePrh) &&
         PassMode(c.FlagKlPrh, r.k_p(), c.CodeKlPrh) && PassMode(c.FlagShPrh, r.h(), c.CodeShPrh);
}
bool WpMoveVnk(const TIECond& c, const Vdok_1& r) {
  return c.InPeriod(r.d(), r.m(), r.g()) && PassMode(c.FlagTypeVnk, r.prov(), c.CodeTypeVnk);
}
bool WpMoveRePr(const TIECond& c, const Prihod_1& r) { return c.InPeriod(r.d(), r.m(), r.g()); }
bool WpMoveWork(const TIECond& c, const Work_1& r) { return c.InPeriod(r.d(), r.m(), r.g()); }
bool WpMoveAc(const TIECond& c, const TAccountRec& r) {
  return c.InPeriod(r.d(), r.m(), r.g()) && PassMode(c.FlagTypeAc, r.CodeB(), c.CodeTypeAc);
}

// ---- export ----

void ExportWorkplaceSet(const TIECond& c, const WpProgress& progress) {
  FlatStoreLocker lock(FlatLockWrite);
  QDir().mkdir(c.Dir + QStringLiteral("/DAT"));
  QDir().mkdir(c.Dir + QStringLiteral("/COMMON"));
  const TWpSet s(c.Dir);
  const FileTable& ft = fileTable();
  // Every document file of the set made anew, also for kinds not chosen.
  WpFile<Naklad_1> nz(s.nz, true);
  WpFile<Prihod_2> nt(s.nt, true);
  WpFile<Prihod_1> pz(s.pz, true);
  WpFile<Prihod_2> pt(s.pt, true);
  WpFile<Vdok_1> vz(s.vz, true);
  WpFile<Prihod_2> vt(s.vt, true);
  WpFile<Prihod_1> az(s.az, true);
  WpFile<Prihod_2> at(s.at, true);
  WpFile<Work_1> wz(s.wz, true);
  WpFile<Prihod_2> wt(s.wt, true);
  WpFile<TAccountRec> bal(s.balans, true);
  if (c.UseNkl)
    wpCopyDocs<Naklad_1>(ft.nz_a, ft.nt_a, nz.file, nt.file, [&](const Naklad_1& h) { return WpMoveNkl(c, h); },
                       progress, 1);
  if (c.UsePrh)
    wpCopyDocs<Prihod_1>(ft.pz_a, ft.pt_a, pz.file, pt.file, [&](const Prihod_1& h) { return WpMovePrh(c, h); },
                       progress, 2);
  if (c.UseVnk)
    wpCopyDocs<Vdok_1>(ft.vz_a, ft.vt_a, vz.file, vt.file, [&](const Vdok_1& h) { return WpMoveVnk(c, h); }, progress,
                     3);
  if (c.UseRePr)
    wpCopyDocs<Prihod_1>(ft.az_a, ft.at_a, az.file, at.file, [&](const Prihod_1& h) { return WpMoveRePr(c, h); },
                       progress, 4);
  if (c.UseWork)
    wpCopyDocs<Work_1>(ft.wz_a, ft.wt_a, wz.file, wt.file, [&](const Work_1& h) { return WpMoveWork(c, h); },
                     progress, 5);
  if (c.UseAc) {
    WpFile<TAccountRec> b(ft.balans);
    const qint64 n = b.file.count();
    for (qint64 i = 0; i < n; ++i) {
      TAccountRec r = b.file.read(i);
      if (r.n() > 0 && WpMoveAc(c, r)) {
        r.setN(int32_t(bal.file.count()));
        bal.file.append(r);
      }
      if (progress) progress(i + 1, n, 6, 6);
    }
  }
  wpCopyWhole<Pk>(ft.klient.path, s.klient);  // MoveKl
  {                                          // MoveWP
    WpFile<StoreInt32> a(ft.numwp);
    WpFile<StoreInt32> b(s.numwp, true);
    b.file.append(a.file.read(0));
  }
  CopyFileKeepDate(ft.version.path, s.version);
  wpCopyWhole<TDecodeKl>(ft.dcodekl.path, s.dcodekl);  // MoveDCT
  wpCopyWhole<TDecodeNN>(ft.dcodenn.path, s.dcodenn);
}

void SaveNumWP(int32_t n) {
  globals().DBNumber = n;
  FlatStoreLocker lock(FlatLockWrite);
  WpFile<StoreInt32> f(fileTable().numwp);
  f.file.write(0, StoreInt32::of(n));
}

// ---- free numbers ----

int32_t TFreeNumbers::FreeNom() {
  for (int32_t i = from_; i <= kMax; ++i) {
    if (!marks_[size_t(i - 1)]) {
      marks_[size_t(i - 1)] = 1;
      from_ = i + 1;
      LastFreeNom = i;
      return i;
    }
  }
  from_ = kMax + 1;
  ShowMessCode(232);
  return ++LastFreeNom;
}

// Each header's number looked at where it lies: the headers of years, read
// for a field of four bytes each, where the page cache holds them (the
// import holds the store's lock), not copied out a part at a time.
template <class H>
void loadFreeNom(const StoreFile& f, TFreeNumbers& nums) {
  WpFile<H> z(f);
  viewRecords<H>(z.file, false, [&](const H* part, size_t from, size_t to, size_t) {
    for (size_t k = 0; k < to - from; ++k) nums.Mark(part[k].n());
    return true;
  });
}

// ---- import ----

QString WpProtocolPath() { return globals().DirTemp + QStringLiteral("/ie_prot.txt"); }

// What one run uses; the import keeps it between its runs, so that its
// tables and line buffers are made once (its files are closed after each).
struct TWorkplaceImport::Run {
  int32_t setWP = 0;
  // This database's client table, kept open and mirrored.
  std::unique_ptr<TypedFile<TDecodeKl>> kl;
  std::unordered_map<int64_t, int32_t> klIndex;  // (WP, Code) -> LCode, the first wins
  std::unordered_map<int32_t, int32_t> setKlIndex;  // LCode -> Code of the set's table for this database
  std::unordered_map<int32_t, qint64> setDirIndex;  // kod -> record of the set's directory from 1001
  std::unique_ptr<TypedFile<Pk>> dir, setDir;
  std::unique_ptr<TypedFile<StoreInt32>> lnn;
  std::vector<TDecodeNNItem> ListNN, SListNN;
  // The goods codes' translations, the set's SListNN first, then ListNN, the
  // first of a code winning: a set brings a hundred thousand of them, looked
  // up once a line, where a node each cost more to make, walk and free than
  // the import's own reading.
  reports::RealIndex<double> nnIndex;
  QByteArray prot;
  // A document's lines as read, and the lines and headers made but not yet
  // written (see flush).
  std::vector<Prihod_2> lines, outLines;
  std::vector<unsigned char> outHeads;
  void line(const QString& s) {
    prot += cp::toCp1251(s);
    prot += "\r\n";
  }
  static int64_t key(int32_t wp, int32_t code) { return (int64_t(wp) << 32) ^ uint32_t(code); }
  // Ready for a new run: everything emptied, the memory kept.
  void start() {
    klIndex.clear();
    setKlIndex.clear();
    setDirIndex.clear();
    ListNN.clear();
    SListNN.clear();
    prot.clear();
    outLines.clear();
    outHeads.clear();
  }
  void closeFiles() {
    kl.reset();
    dir.reset();
    setDir.reset();
    lnn.reset();
  }
};

TWorkplaceImport::TWorkplaceImport() { ThisWP = globals().DBNumber; }
TWorkplaceImport::~TWorkplaceImport() = default;

bool TWorkplaceImport::TestNumWP(bool visible) {
  const TWpSet s(cond.Dir);
  bool ok = true;
  int32_t here = 0, there = 0;
  {
    FlatStoreLocker lock(FlatLockWrite);
    fs::RecordFile f(s.numwp, 4);
    if (!f.tryOpen(fs::RecordFile::ReadOnly) || f.count() < 1) {
      if (visible) ShowMessCode(210);
      cond.WorkP = 0;
      ok = false;
    } else {
      StoreInt32 r;
      f.read(0, r.data());
      cond.WorkP = r.value();
    }
    here = wpFirstInt(fileTable().version.path);
    there = wpFirstInt(s.version);
  }
  if (here != there) {
    if (visible) ShowMessCode(there != 0 ? 219 : 218);
    return false;
  }
  return ok;
}

int32_t TWorkplaceImport::NewCodeKl(int32_t OldCode) {
  if (opt.NotDec || OldCode <= 100 || OldCode == 1001) return OldCode;
  Run& r = *run_;
  if (auto it = r.klIndex.find(Run::key(r.setWP, OldCode)); it != r.klIndex.end()) return it->second;
  if (auto it = r.setKlIndex.find(OldCode); it != r.setKlIndex.end()) return it->second;
  if (auto it = r.setDirIndex.find(OldCode); it != r.setDirIndex.end()) {
    Pk e = r.setDir->read(it->second);
    const int32_t code = int32_t(r.dir->count());
    e.setKod(code);
    e.setHh(code);
    r.dir->append(e);
    r.line(QString::number(code).rightJustified(11) + QString::number(OldCode).rightJustified(11) +
           QLatin1Char(' ') + e.name());
    TDecodeKl d;
    d.setWP(r.setWP);
    d.setCode(OldCode);
    d.setLCode(code);
    r.kl->append(d);
    r.klIndex.emplace(Run::key(r.setWP, OldCode), code);
    return code;
  }
  r.line(QStringLiteral("1001").rightJustified(11) + QString::number(OldCode).rightJustified(11) +
         QStringLiteral("  /*** БЕЗ ИМЕНИ ***/"));
  return 1001;
}

double TWorkplaceImport::NewCodeNN(double OldCode) {
  Run& r = *run_;
  if (opt.NotDec) {
    if (r.lnn->read(0).value() <= OldCode) r.lnn->write(0, StoreInt32::of(int32_t(std::floor(OldCode)) + 1));
    return OldCode;
  }
  if (const double* to = r.nnIndex.find(OldCode)) return *to;
  const int32_t counter = r.lnn->read(0).value();
  r.lnn->write(0, StoreInt32::of(counter + 1));
  r.ListNN.push_back({r.setWP, OldCode, double(counter)});
  r.nnIndex.tryEmplace(OldCode, double(counter));
  return counter;
}

void TWorkplaceImport::SinhroKl() {
  Run& r = *run_;
  const qint64 n = r.setDir->count();
  if (n < r.dir->count()) return;
  for (qint64 i = 101; i < n && i <= 999; ++i) {
    const Pk e = r.setDir->read(i);
    if (e.kod() != -1) r.dir->write(i, e);
  }
  for (qint64 i = 1001; i < n; ++i) r.dir->write(i, r.setDir->read(i));
}

void TWorkplaceImport::CompresTl(std::vector<Prihod_2>& l) const {
  if (l.size() < 2) return;
  std::vector<GoodsIdentity> ids;
  ids.reserve(l.size());
  for (const Prihod_2& t : l) ids.push_back(TNkElem::Create02(t).Identity());
  for (size_t i = 1; i < l.size(); ++i) {
    if (l[i].nn() == -2) continue;
    for (size_t j = i + 1; j < l.size(); ++j) {
      if (l[j].nn() == -2 || !SameTlFull(ids[i], ids[j])) continue;
      l[i].setKol(l[i].kol() + l[j].kol());
      l[i].setBox1(l[i].box1() + l[j].box1());
      l[i].setBox2(l[i].box2() + l[j].box2());
      l[i].setBox3(l[i].box3() + l[j].box3());
      l[j].setNn(-2);
    }
  }
  for (size_t i = l.size(); i-- > 1;)
    if (l[i].nn() == -2) l.erase(l.begin() + qsizetype(i));
}

void TWorkplaceImport::StopStrangeTl(std::vector<Prihod_2>& l) const {
  // The database number is the code's two decimals, rounded: the 6-byte
  // real keeps 734.02 as 734.0199…, which must still be database 2.
  for (size_t i = l.size(); i-- > 1;) {
    const long long hundredths = std::llround(std::fabs(l[i].nn()) * 100.0);
    const int wp = int(hundredths % 100);
    if (wp != 0 && wp != ThisWP) l.erase(l.begin() + qsizetype(i));
  }
}

void TWorkplaceImport::StopStrangeGrup(std::vector<Prihod_2>& l) const {
  for (size_t i = l.size(); i-- > 1;)
    if (SetOutGrup.count(GrupOfKl(l[i].pst()))) l.erase(l.begin() + qsizetype(i));
}

namespace {

enum class WpKind { Nkl, Prh, Vnk, RePr, Work };

}  // namespace

bool TWorkplaceImport::Work() {
  if (!TestNumWP(true)) return false;
  SetOutGrup.clear();
  for (int32_t k = 101; k <= 250; ++k)
    if (KlientDir().PrimKS(k).trimmed() == QStringLiteral("Out")) SetOutGrup.insert(k);
  ThisWP = globals().DBNumber;
  const TWpSet s(cond.Dir);
  const FileTable& ft = fileTable();
  if (!run_) run_ = std::make_unique<Run>();
  Run& r = *run_;
  r.start();
  r.setWP = cond.WorkP;
  const bool divPost = globals().DivPost;
  FlatStoreLocker lock(FlatLockWrite);
  struct Finish {
    TWorkplaceImport& w;
    const FileTable& ft;
    bool tableRead = false;  // the goods table was read whole
    ~Finish() {
      // The goods table is saved as far as it grew, also after an error:
      // the documents already written use its translations. One that could
      // not be read whole is left as it is: rewritten from what was read it
      // would lose the translations of every import before.
      try {
        Run& r = *w.run_;
        if (tableRead) {
          TypedFile<TDecodeNN> f(ft.dcodenn);
          f.rewrite();
          std::vector<TDecodeNN> recs(r.ListNN.size());
          for (size_t k = 0; k < recs.size(); ++k) {
            const TDecodeNNItem& i = r.ListNN[k];
            recs[k].setWP(i.WP);
            recs[k].setCode(i.Code);
            recs[k].setLCode(i.LCode);
          }
          f.appendMany(recs.data(), qint64(recs.size()));  // the records one after another, in one write
          f.close();
        }
        r.line(QString());
        QFile p(WpProtocolPath());
        if (p.open(QIODevice::WriteOnly | QIODevice::Truncate)) p.write(r.prot);
      } catch (...) {
      }
      w.run_->closeFiles();
    }
  } finish{*this, ft};
  // Tables and files of the run.
  r.kl = std::make_unique<TypedFile<TDecodeKl>>(ft.dcodekl);
  if (!r.kl->tryOpen()) r.kl->rewrite();
  r.kl->forEach(0, r.kl->count(), [&](const TDecodeKl& d, qint64) {
    r.klIndex.try_emplace(Run::key(d.WP(), d.Code()), d.LCode());
  });
  {
    TypedFile<TDecodeNN> f(ft.dcodenn);
    if (!f.tryOpen()) f.rewrite();
    r.ListNN.reserve(10000);
    f.forEach(0, f.count(), [&](const TDecodeNN& d, qint64) { r.ListNN.push_back({d.WP(), d.Code(), d.LCode()}); });
    f.close();
    finish.tableRead = true;
    WpFile<TDecodeNN> sf(s.dcodenn);
    sf.file.forEach(0, sf.file.count(), [&](const TDecodeNN& d, qint64) {
      if (d.WP() == ThisWP) r.SListNN.push_back({r.setWP, d.LCode(), d.Code()});
    });
    r.nnIndex.start(r.SListNN.size() + r.ListNN.size());
    for (const TDecodeNNItem& i : r.SListNN) r.nnIndex.tryEmplace(i.Code, i.LCode);
    for (const TDecodeNNItem& i : r.ListNN)
      if (i.WP == r.setWP) r.nnIndex.tryEmplace(i.Code, i.LCode);
  }
  r.dir = std::make_unique<TypedFile<Pk>>(ft.klient);
  r.dir->open();
  r.lnn = std::make_unique<TypedFile<StoreInt32>>(ft.l_nn);
  r.lnn->open();
  r.setDir = std::make_unique<TypedFile<Pk>>(s.klient);
  r.setDir->open();
  {
    WpFile<TDecodeKl> skl(s.dcodekl);
    skl.file.forEach(0, skl.file.count(), [&](const TDecodeKl& d, qint64) {
      if (d.WP() == ThisWP) r.setKlIndex.try_emplace(d.LCode(), d.Code());
    });
  }
  const qint64 nDir = r.setDir->count();
  for (qint64 i = 1001; i < nDir; ++i) r.setDirIndex.try_emplace(r.setDir->read(i).kod(), i);
  if (opt.NotDec) SinhroKl();
  r.line(QLatin1Char(' ') + sys::clock().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
  r.line(QStringLiteral(" Протокол переноса клиентов с р.м. ") + QString::number(r.setWP) + QStringLiteral(" на р.м.") +
         QString::number(ThisWP));
  r.line(QString());
  r.line(QStringLiteral("Новый код").rightJustified(11) + QStringLiteral("Старый код").rightJustified(11) +
         QStringLiteral(" Наименование"));
  r.line(QString());

  auto importKind = [&]<class H>(WpKind kind, const StoreFile& hz, const StoreFile& ht, const QString& sz,
                                 const QString& st, auto pass, int stage) {
    TFreeNumbers nums;
    loadFreeNom<H>(hz, nums);
    WpFile<H> z(hz);
    WpFile<Prihod_2> t(ht);
    WpFile<H> zs(sz);
    WpFile<Prihod_2> ts(st);
    const qint64 n = zs.file.count();
    // The snapshot mark goes down to the earliest date imported, also when
    // an error stops the kind: once per kind gives what once per document
    // would.
    struct Mark {
      std::optional<std::pair<TDateTime, std::array<int, 3>>> earliest;
      ~Mark() {
        if (earliest) docStandartStorage().FixDate(earliest->second[0], earliest->second[1], earliest->second[2]);
      }
    } mark;
    auto& earliest = mark.earliest;
    // The documents' lines and headers go out a megabyte of lines at a time,
    // the lines before their headers; an error writes what was made before
    // it, as writing each document at once would have left the files.
    std::vector<H> heads;
    std::vector<Prihod_2>& out = r.outLines;
    out.clear();
    qint64 outAt = t.file.count();  // where out goes
    // A write that fails ends the writing: the documents whose lines went
    // out whole get their headers (as writing each document at once would
    // have left them), and nothing is written again after it.
    bool writeFailed = false;
    const auto flush = [&] {
      if (writeFailed) return;
      writeFailed = true;
      try {
        if (!out.empty()) t.file.appendMany(out.data(), qint64(out.size()));
      } catch (...) {
        try {
          const qint64 whole = t.file.count();
          size_t k = 0;
          while (k < heads.size() && heads[k].ep() < whole) ++k;
          if (k > 0) z.file.appendMany(heads.data(), qint64(k));
        } catch (...) {
          // The lines' own error is the one told.
        }
        throw;
      }
      if (!heads.empty()) z.file.appendMany(heads.data(), qint64(heads.size()));
      writeFailed = false;
      out.clear();
      heads.clear();
      outAt = t.file.count();
    };
    constexpr size_t kOutLines = (size_t(1) << 20) / Prihod_2::kSize;
    std::vector<Prihod_2>& l = r.lines;
    try {
      for (qint64 i = 0; i < n; ++i) {
        H h = zs.file.read(i);
        if (h.n() > 0 && h.f2() && pass(h)) {
          h.setN(nums.FreeNom());
          int32_t kp = 0;
          if constexpr (std::is_same_v<H, Naklad_1>)
            h.setKod(NewCodeKl(h.kod()));
          else if constexpr (std::is_same_v<H, Prihod_1>) {
            kp = NewCodeKl(h.k_p());
            h.setK_p(kp);
          }
          wpLinesInto(ts.file, h, l);
          for (size_t j = 1; j < l.size(); ++j) {
            Prihod_2& x = l[j];
            if (divPost) x.setPst(kind == WpKind::Prh || kind == WpKind::RePr ? kp : NewCodeKl(x.pst()));
            if (opt.BuhCen && kind != WpKind::Work) {
              x.setCz(x.cbut());
              if (kind == WpKind::RePr) x.setCzg(x.cbut());
            }
          }
          if (opt.BuhCen || opt.Dadez) CompresTl(l);
          if (opt.StopStrange) StopStrangeTl(l);
          if (opt.StopGrup) StopStrangeGrup(l);
          if (l.size() > 1) {
            // The lines are written once translated; a translation that
            // fails leaves the lines before it written, as appending each
            // after its translation would.
            const qint64 at = outAt + qint64(out.size());
            h.setBp(int32_t(at));
            size_t ready = 0;
            try {
              for (; ready < l.size(); ++ready)
                if (ready > 0) l[ready].setNn(NewCodeNN(l[ready].nn()));
            } catch (...) {
              out.insert(out.end(), l.begin(), l.begin() + std::ptrdiff_t(ready));
              throw;
            }
            out.insert(out.end(), l.begin(), l.end());
            h.setEp(int32_t(at + qint64(l.size())) - 1);
            if constexpr (std::is_same_v<H, Work_1>) {
              Prihod_2 e = h.tl();
              e.setNn(NewCodeNN(e.nn()));
              h.setTl(e);
            }
            heads.push_back(h);
            const TDateTime x = EncodeDateSafe(h.d(), h.m(), h.g());
            if (!earliest || x < earliest->first) earliest = {x, {h.d(), h.m(), h.g()}};
            if (out.size() >= kOutLines) flush();
          }
        }
        if (progress) progress(i + 1, n, 6, stage);
      }
    } catch (...) {
      flush();
      throw;
    }
    flush();
  };
  const TIECond& c = cond;
  if (c.UseNkl)
    importKind.operator()<Naklad_1>(WpKind::Nkl, ft.nz_a, ft.nt_a, s.nz, s.nt,
                                    [&](const Naklad_1& h) { return WpMoveNkl(c, h); }, 1);
  if (c.UsePrh)
    importKind.operator()<Prihod_1>(WpKind::Prh, ft.pz_a, ft.pt_a, s.pz, s.pt,
                                    [&](const Prihod_1& h) { return WpMovePrh(c, h); }, 2);
  if (c.UseVnk)
    importKind.operator()<Vdok_1>(WpKind::Vnk, ft.vz_a, ft.vt_a, s.vz, s.vt,
                                  [&](const Vdok_1& h) { return WpMoveVnk(c, h); }, 3);
  if (c.UseRePr)
    importKind.operator()<Prihod_1>(WpKind::RePr, ft.az_a, ft.at_a, s.az, s.at,
                                    [&](const Prihod_1& h) { return WpMoveRePr(c, h); }, 4);
  if (c.UseWork)
    importKind.operator()<Work_1>(WpKind::Work, ft.wz_a, ft.wt_a, s.wz, s.wt,
                                  [&](const Work_1& h) { return WpMoveWork(c, h); }, 5);
  if (c.UseAc) {
    WpFile<TAccountRec> b(ft.balans);
    WpFile<TAccountRec> sb(s.balans);
    const qint64 n = sb.file.count();
    for (qint64 i = 0; i < n; ++i) {
      TAccountRec a = sb.file.read(i);
      if (a.n() >= 0 && WpMoveAc(c, a)) {
        a.setKodI(NewCodeKl(a.KodI()));
        a.setKodP(NewCodeKl(a.KodP()));
        a.setN(int32_t(b.file.count()));
        b.file.append(a);
      }
      if (progress) progress(i + 1, n, 6, 6);
    }
  }
  for (auto* f : {static_cast<fs::RecordFile*>(&r.kl->file()), &r.dir->file(), &r.lnn->file(), &r.setDir->file()})
    f->close();
  KlientDir().SetFlagWrite();  // new counterparties show
  return true;
}

QStringList TWorkplaceImport::Info() {
  if (!TestNumWP(true)) return {};
  const TWpSet s(cond.Dir);
  struct Count {
    qint64 n = 0;
    TDateTime lo = 0, hi = 0;
    void add(int d, int m, int g) {
      const TDateTime x = EncodeDateSafe(d, m, g);
      if (n == 0 || x < lo) lo = x;
      if (n == 0 || x > hi) hi = x;
      ++n;
    }
  };
  Count nkl, prh, vnk, repr, work, ac;
  {
    FlatStoreLocker lock(FlatLockWrite);
    auto docs = [&]<class H>(const QString& p, Count& cnt) {
      WpFile<H> f(p);
      f.file.forEach(0, f.file.count(), [&](const H& h, qint64) {
        if (h.n() > 0 && h.f2()) cnt.add(h.d(), h.m(), h.g());
      });
    };
    docs.operator()<Naklad_1>(s.nz, nkl);
    docs.operator()<Prihod_1>(s.pz, prh);
    docs.operator()<Vdok_1>(s.vz, vnk);
    docs.operator()<Prihod_1>(s.az, repr);
    docs.operator()<Work_1>(s.wz, work);
    WpFile<TAccountRec> b(s.balans);
    b.file.forEach(0, b.file.count(), [&](const TAccountRec& a, qint64) {
      if (a.n() >= 0) ac.add(a.d(), a.m(), a.g());
    });
  }
  QStringList out{QStringLiteral("Информация об импорте с рабочего места ") + QString::number(cond.WorkP), QString()};
  const std::pair<const char16_t*, const Count*> kinds[] = {
      {u"Приходные накладные ", &prh},           {u"Расходные накладные ", &nkl},
      {u"Внутренние накладные ", &vnk},          {u"Акты переоценки по поставщику ", &repr},
      {u"Приемо-сдаточные акты ", &work},        {u"Операции с деньгами ", &ac}};
  for (const auto& [title, cnt] : kinds) {
    if (cnt->n == 0) continue;
    out << QString::fromUtf16(title);
    out << QStringLiteral("кол-во ") + QString::number(cnt->n) + QStringLiteral(" минимальная дата ") +
               DateToShortStr(cnt->lo) + QStringLiteral(" максимальная дата ") + DateToShortStr(cnt->hi);
  }
  out << QString();
  return out;
}

// ---- synchronisation ----

void SinhroWork(int32_t NewWP, const WpProgress& progress) {
  FlatStoreLocker lock(FlatLockWrite);
  const FileTable& ft = fileTable();
  {
    TypedFile<TDecodeKl> kl(ft.dcodekl);
    if (!kl.tryOpen()) kl.rewrite();
    std::set<int32_t> have;
    kl.forEach(0, kl.count(), [&](const TDecodeKl& d, qint64) {
      if (d.WP() == NewWP) have.insert(d.Code());
    });
    WpFile<Pk> dir(ft.klient);
    const qint64 n = dir.file.count();
    for (qint64 i = 1002; i < n; ++i) {
      const int32_t code = dir.file.read(i).kod();
      if (have.insert(code).second) {
        TDecodeKl d;
        d.setWP(NewWP);
        d.setCode(code);
        d.setLCode(code);
        kl.append(d);
      }
      if (progress) progress(i + 1, n, 7, 1);
    }
    kl.close();
  }
  std::vector<TDecodeNNItem> list;
  {
    TypedFile<TDecodeNN> f(ft.dcodenn);
    if (!f.tryOpen()) f.rewrite();
    f.forEach(0, f.count(), [&](const TDecodeNN& d, qint64) { list.push_back({d.WP(), d.Code(), d.LCode()}); });
    f.close();
  }
  std::set<double> have;
  for (const TDecodeNNItem& i : list)
    if (i.WP == NewWP) have.insert(i.Code);
  auto TestNN = [&](double code) {
    if (have.insert(code).second) list.push_back({NewWP, code, code});
  };
  {
    WpFile<Baz> b(ft.baza);
    const qint64 n = b.file.count();
    b.file.forEach(0, n, [&](const Baz& z, qint64 i) {
      TestNN(z.model());
      if (progress) progress(i + 1, n, 7, 2);
    });
  }
  auto docs = [&]<class H>(const StoreFile& hz, const StoreFile& ht, int stage) {
    WpFile<H> z(hz);
    WpFile<Prihod_2> t(ht);
    const qint64 n = z.file.count();
    for (qint64 i = 0; i < n; ++i) {
      const H h = z.file.read(i);
      if (h.n() > 0) {
        if constexpr (std::is_same_v<H, Work_1>) TestNN(h.tl().nn());
        if (h.ep() > h.bp())
          for (const Prihod_2& x : t.file.readMany(h.bp() + 1, h.ep() - h.bp())) TestNN(x.nn());
      }
      if (progress) progress(i + 1, n, 7, stage);
    }
  };
  docs.operator()<Prihod_1>(ft.pz_a, ft.pt_a, 3);
  docs.operator()<Naklad_1>(ft.nz_a, ft.nt_a, 4);
  docs.operator()<Vdok_1>(ft.vz_a, ft.vt_a, 5);
  docs.operator()<Prihod_1>(ft.az_a, ft.at_a, 6);
  docs.operator()<Work_1>(ft.wz_a, ft.wt_a, 7);
  TypedFile<TDecodeNN> f(ft.dcodenn);
  f.rewrite();
  for (const TDecodeNNItem& i : list) {
    TDecodeNN d;
    d.setWP(i.WP);
    d.setCode(i.Code);
    d.setLCode(i.LCode);
    f.append(d);
  }
  f.close();
}

}  // namespace lmw::exchange

namespace lmw::exchange {

// ---- the client transfer table's editor ----

std::vector<TDecodeKlElem> LoadDecodeKl(const std::function<void(int)>& percent) {
  WpFile<TDecodeKl> f(fileTable().dcodekl);
  const qint64 n = f.file.count();
  std::vector<TDecodeKlElem> out;
  out.reserve(size_t(n));
  f.file.forEach(0, n, [&](const TDecodeKl& d, qint64 i) {
    out.push_back({false, int32_t(i), d.WP(), d.Code(), d.LCode(), NameKl(d.LCode(), false).left(50)});
    if (percent && n > 0) percent(int((i + 1) * 100 / n));
  });
  return out;
}

void SaveDecodeKl(const std::vector<const TDecodeKlElem*>& rows) {
  WpFile<TDecodeKl> f(fileTable().dcodekl.path, true);
  for (const TDecodeKlElem* e : rows) {
    TDecodeKl d;
    d.setWP(e->WP);
    d.setCode(e->Code);
    d.setLCode(e->LCode);
    f.file.append(d);
  }
}

// ---- orders ----

namespace {
bool isOrder(const Naklad_1& h) { return h.n() > 0 && h.f4(); }
}  // namespace

bool TestOrdersVersion(const QString& dir, bool visible) {
  int32_t here = 0, there = 0;
  {
    FlatStoreLocker lock(FlatLockWrite);
    here = wpFirstInt(fileTable().version.path);
    there = wpFirstInt(TWpSet(dir).version);
  }
  if (here == there) return true;
  if (visible) ShowMessCode(there != 0 ? 219 : 218);
  return false;
}

void TOrdersRun::Export() {
  const FileTable& ft = fileTable();
  {
    FlatStoreLocker lock(FlatLockWrite);
    QDir().mkdir(Dir + QStringLiteral("/DAT"));
    const TWpSet s(Dir);
    WpFile<Naklad_1> z(ft.nz_a);
    WpFile<Prihod_2> t(ft.nt_a);
    WpFile<Naklad_1> sz(s.nz, true);
    WpFile<Prihod_2> st(s.nt, true);
    const qint64 n = z.file.count();
    for (qint64 i = 0; i < n; ++i) {
      Naklad_1 h = z.file.read(i);
      const TDateTime x = EncodeDateSafe(h.d(), h.m(), h.g());
      if (isOrder(h) && DtB <= x && x < DtE) {
        const std::vector<Prihod_2> l = wpLines(t.file, h);
        h.setBp(int32_t(st.file.count()));
        for (const Prihod_2& p : l) st.file.append(p);
        h.setEp(int32_t(st.file.count()) - 1);
        sz.file.append(h);
      }
      if (progress) progress(i + 1, n, 1, 1);
    }
    CopyFileKeepDate(ft.version.path, s.version);
  }
  ShowMessCode(242);
}

bool TOrdersRun::Import() {
  if (!TestOrdersVersion(Dir, true)) return false;
  const FileTable& ft = fileTable();
  {
    FlatStoreLocker lock(FlatLockWrite);
    const TWpSet s(Dir);
    TFreeNumbers nums;
    loadFreeNom<Naklad_1>(ft.nz_a, nums);
    WpFile<Naklad_1> z(ft.nz_a);
    WpFile<Prihod_2> t(ft.nt_a);
    WpFile<Naklad_1> sz(s.nz);
    WpFile<Prihod_2> st(s.nt);
    const qint64 n = sz.file.count();
    for (qint64 i = 0; i < n; ++i) {
      Naklad_1 h = sz.file.read(i);
      const TDateTime x = EncodeDateSafe(h.d(), h.m(), h.g());
      if (isOrder(h) && DtB <= x && x < DtE) {
        const std::vector<Prihod_2> l = wpLines(st.file, h);
        h.setN(nums.FreeNom());
        h.setBp(int32_t(t.file.count()));
        for (const Prihod_2& p : l) t.file.append(p);
        h.setEp(int32_t(t.file.count()) - 1);
        z.file.append(h);
      }
      if (progress) progress(i + 1, n, 1, 1);
    }
  }
  ShowMessCode(243);
  return true;
}

QStringList TOrdersRun::Info() {
  if (!TestOrdersVersion(Dir, true)) return {};
  qint64 count = 0;
  TDateTime lo = 0, hi = 0;
  {
    FlatStoreLocker lock(FlatLockWrite);
    WpFile<Naklad_1> sz(TWpSet(Dir).nz);
    sz.file.forEach(0, sz.file.count(), [&](const Naklad_1& h, qint64) {
      if (!isOrder(h)) return;
      const TDateTime x = EncodeDateSafe(h.d(), h.m(), h.g());
      if (count == 0 || x < lo) lo = x;
      if (count == 0 || x > hi) hi = x;
      ++count;
    });
  }
  QStringList out{QStringLiteral("Заказы ")};
  if (count == 0)
    out << QStringLiteral("кол-во 0");
  else
    out << QStringLiteral("кол-во ") + QString::number(count) + QStringLiteral(" минимальная дата ") +
               DateToShortStr(lo) + QStringLiteral(" максимальная дата ") + DateToShortStr(hi);
  out << QString();
  return out;
}

}  // namespace lmw::exchange
