#include "clients/KlientDir.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>

#include "base/Globals.h"
#include "clients/ClientStorageImpl.h"
#include "clients/KlCondOnce.h"
#include "common/StGCollectBlock.h"
#include "db/dm/Clients.h"
#include "model/clients/KlientCard.h"
#include "store/records/RecordsGoods.h"
#include "model/journals/OperList.h"
#include "platform/fs/MappedFile.h"
#include "platform/fs/RecordFile.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"
#include "store/records/RecordSpan.h"

namespace lmw {

namespace {

constexpr int kMaxDepth = 64;  // a longer group chain is a circle in the data

int64_t fileTimeNs(const QString& path) {
  struct stat st {};
  if (::stat(path.toLocal8Bit().constData(), &st) != 0) return 0;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

TDateTime now() { return fromQDateTime(sys::clock().now()); }

bool isAccount(int32_t k) { return (k >= 0 && k <= 100) || (k >= 500 && k <= 699); }
bool isGroup(int32_t k) { return k >= 101 && k <= 499; }
bool isClient(int32_t k) { return k > 1000; }

QString rtrim(QString s) {
  while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
  return s;
}

QString cut(QString s, int n) {
  if (s.size() > n) s.truncate(n);
  return s;
}

bool network() { return globals().FlagNetWork; }

// The card files kept open by a KlientCardsKept of this thread. Made
// under the store's lock (which the maker then holds for its life), the
// cards are copied from the files' kept mappings: a run of thousands of
// cards then makes no system call for each. A card past the mapped end, or
// a file that cannot be mapped, is read as before.
struct KeptCardFiles {
  explicit KeptCardFiles(bool locked) : mapped(locked) {}
  struct Mapped {
    QString path;
    std::shared_ptr<const fs::MappedFile> map;
  };
  bool mapped;
  Mapped accountsMap, clientsMap;
  fs::RecordFile accounts, clients;
  // The card's bytes in the kept mapping; null where the file is not
  // mapped or does not reach the code.
  const Pk* inPlace(const StoreFile& file, int32_t kod) {
    if (!mapped || kod < 0) return nullptr;
    Mapped& m = &file == &fileTable().bz_pk ? accountsMap : clientsMap;
    if (m.path != file.path) m = {file.path, fs::mapKept(file.path)};
    if (!m.map || (qint64(kod) + 1) * Pk::kSize > qint64(m.map->size())) return nullptr;
    // A record is its bytes (fields read at their offsets), as the
    // directory's load looks at the cards where the mapping shows them.
    return reinterpret_cast<const Pk*>(m.map->data() + qint64(kod) * Pk::kSize);
  }
  Pk read(const StoreFile& file, int32_t kod) {
    const bool isAccounts = &file == &fileTable().bz_pk;
    if (const Pk* at = inPlace(file, kod)) {
      Pk r;
      std::memcpy(r.data(), at->data(), Pk::kSize);
      return r;
    }
    fs::RecordFile& f = isAccounts ? accounts : clients;
    if (!f.isOpen() || f.path() != file.path) {
      f.bind(file.path, Pk::kSize);
      f.open(flatRecordFilesReadOnly() ? fs::RecordFile::ReadOnly : fs::RecordFile::ReadWrite);
    }
    Pk r;
    f.readDirect(kod, 1, r.data());
    return r;
  }
};
// The database side of the kept cards, by kind (1 accounts, 2 clients, 3
// groups). A run over one document asks a card or two: those are read
// alone. Past a share of the kind's cards, the kind is read whole, and a
// code it lacks is read alone again.
struct KeptCardRows {
  // A card read alone costs the embedded engine about three rows of a whole
  // read (18 and 6.6 us), a server a round trip, many rows' worth: the
  // whole kind is read once a run has asked a sixteenth of it alone.
  static constexpr int kRowsPerStatement = 16;
  static constexpr int kMinAlone = 2;
  static constexpr int kUnknownAlone = 24;
  struct Kind {
    std::unordered_map<int32_t, Pk> cards;
    int alone = 0;
    bool whole = false;
  };
  std::array<Kind, 4> kinds;
  uint64_t writes = TDmClients::KlientCardWrites();

  Pk card(int kind, int32_t kod, int count) {
    if (writes != TDmClients::KlientCardWrites()) {
      kinds = {};
      writes = TDmClients::KlientCardWrites();
    }
    Kind& k = kinds[static_cast<size_t>(kind)];
    if (auto it = k.cards.find(kod); it != k.cards.end()) return it->second;
    TDmClients& dm = DataModClients();
    // A directory whose buffer is not loaded gives no size: the whole kind
    // is read only once the run has asked as many cards alone as a small
    // directory's sixteenth would not reach.
    const int least = count > 0 ? std::max(kMinAlone, count / kRowsPerStatement) : kUnknownAlone;
    if (!k.whole && k.alone >= least) {
      k.whole = true;
      k.cards.reserve(static_cast<size_t>(std::max(count, 0)));
      dm.SelectKlientCards(kind, [&](const Pk& c) { k.cards.insert_or_assign(c.kod(), c); });
      if (auto it = k.cards.find(kod); it != k.cards.end()) return it->second;
    }
    ++k.alone;
    Pk r = Pk::empty();
    const int errors = dm.errorCount();
    dm.SelectOneKlient(kind, kod, r);
    // A card missing or read with an error is asked again next time, as
    // without the scope.
    if (r.kod() == kod && dm.errorCount() == errors) k.cards.insert_or_assign(kod, r);
    return r;
  }
};

struct KeptCards {
  explicit KeptCards(bool locked) : files(locked) {}
  KeptCardFiles files;
  KeptCardRows rows;
};
thread_local KeptCards* t_keptCards = nullptr;

}  // namespace

KlientCardsKept::KlientCardsKept() {
  if (t_keptCards) {
    // A run under the lock inside one that began without it maps the files
    // for its own life, as it would alone.
    KeptCardFiles& f = t_keptCards->files;
    if (!f.mapped && flatStoreLockHeld()) f.mapped = mappedHere_ = true;
    return;
  }
  t_keptCards = new KeptCards(flatStoreLockHeld());
  owner_ = true;
}

KlientCardsKept::~KlientCardsKept() {
  if (mappedHere_) {
    KeptCardFiles& f = t_keptCards->files;
    f.mapped = false;
    f.accountsMap = {};
    f.clientsMap = {};
  }
  if (!owner_) return;
  delete t_keptCards;
  t_keptCards = nullptr;
}

TKlientDir::TKlientDir() {
  StGBufKl.SetData = [this](TStGCollect*) { StGBufKlSetData(); };
  StGBufSh.SetData = [this](TStGCollect*) { StGBufShSetData(); };
  StGBufGr.SetData = [this](TStGCollect*) { StGBufGrSetData(); };
  StGBufOrg.SetData = [this](TStGCollect*) { StGBufOrgSetData(); };
  BufRec = Pk::empty();
}

TKlientDir::~TKlientDir() {
  if (klientSource() == this) setKlientSource(nullptr);
  if (&KlientDir() == this) SetKlientDir(nullptr);
}

void TKlientDir::Init() {
  DTReadKl = DTReadSh = DTReadGr = DTReadOrg = 0;
  FlagReadKl = FlagReadSh = FlagReadGr = FlagReadOrg = false;
  VerKl = VerSh = VerGr = VerOrg = 0;
  GrupList.clear();
  StGBufKlSetData();
  StGBufShSetData();
  StGBufGrSetData();
  StGBufOrgSetData();
  BufKod = -1001;
  BufTime = 0;
  orgCacheN_ = -999;
  orgCacheTime_ = 0;
  if (globals().UseTreeK) SetFlagGrup();
}

void TKlientDir::SetFlagWrite() {
  FlagWriteKl = FlagWriteSh = FlagWriteGr = true;
  DTReadKl = DTReadSh = DTReadGr = 0;
}

void TKlientDir::ClearReadFlags() { FlagReadKl = FlagReadSh = FlagReadGr = FlagReadOrg = false; }

// ---- loading ----

namespace {
// The byte ranges of a card that TKlElemOpt::Create reads.
constexpr std::pair<int, int> kCardFields[] = {{0, 105}, {412, 433}, {534, 700}, {1095, 1116},
                                              {1343, 1412}, {1513, 1564}, {1757, 1769}};
}  // namespace

void TKlientDir::loadFile(KlDirBuf which) {
  const int b = static_cast<int>(which);
  FileTable& t = fileTable();
  TStGCollect* bufs[] = {&StGBufKl, &StGBufSh, &StGBufGr, &StGBufOrg};
  bool* reads[] = {&FlagReadKl, &FlagReadSh, &FlagReadGr, &FlagReadOrg};
  int64_t* times[] = {&DTReadKl, &DTReadSh, &DTReadGr, &DTReadOrg};
  const StoreFile& file = (b == bKl || b == bGr) ? t.klient : t.bz_pk;
  TStGCollect& buf = *bufs[b];
  if (!*reads[b] || writeFlag(b)) {
    const int64_t ft = fileTimeNs(file.path);
    if (ft != *times[b]) {
      buf.FreeAll();
      const bool group = b == bKl || b == bGr;
      {
        FlatStoreLockerIfFree lock(FlatLockRead);
        TypedFile<Pk> f(file);
        if (f.tryOpen()) {
          const qint64 n = f.count();
          qint64 from = 0, to = -1;
          switch (b) {
            case bKl: from = kFirstClient; to = n - 1; break;
            case bSh: from = 0; to = std::min<qint64>(n, kAccountSlots) - 1; break;
            case bGr: from = kFirstClientGroup; to = std::min<qint64>(n, 1000) - 1; break;
            case bOrg: from = kAccountSlots; to = n - 1; break;
          }
          if (to >= from) {
            buf.SetCapacity(static_cast<int>(to - from + 1));
            // The items made in one block that the list keeps for its next
            // load; the cards looked at where the store's kept mapping shows
            // them (a card's fields are a few of its 1,882 bytes, and a copy
            // of the file was a third of the load), a megabyte at a time
            // through the file's read window where it cannot be mapped.
            TStGBlock<TKlElemOpt> block(size_t(to - from + 1), &buf);
            RecordSpan<Pk> cardsIn(file);
            constexpr qint64 kChunk = (qint64(1) << 20) / Pk::kSize;
            for (qint64 at = from; at <= to; at += kChunk) {
              const qint64 m = std::min(kChunk, to - at + 1);
              const auto* cards = reinterpret_cast<const Pk*>(cardsIn.view(at, m));
              for (qint64 k = 0; k < m; ++k) {
                // The fields the item takes, asked for some cards ahead.
                for (const auto& [lo, hi] : kCardFields) prefetchFields(&cards[k], 8, lo, hi);
                const Pk& c = cards[k];
                if (b == bGr && c.kod() == -1) continue;
                buf.Insert(block.Make([&] { return TKlElemOpt::Create(c, group); }));
              }
            }
          }
          f.close();
        }
      }
      *times[b] = ft;
    }
    *reads[b] = true;
    if (b == bKl) indexClients();
    if (b == bKl && globals().UseTreeK) {
      LoadGrupList();
      SetFlagGrup();
    }
  }
  clearWriteFlag(b);
}

void TKlientDir::loadSql(KlDirBuf which) {
  const int b = static_cast<int>(which);
  auto& dm = DataModClients();
  const int64_t ver = dm.GetVerKlient();
  int64_t* vers[] = {&VerKl, &VerSh, &VerGr, &VerOrg};
  // This workstation's own write reloads whatever the counter says: a new
  // database's counter reads the same before and after its first change.
  const bool own = writeFlag(b);
  clearWriteFlag(b);
  if (!own && *vers[b] >= ver) return;
  *vers[b] = ver;
  static const int kinds[] = {2, 1, 3, 4};
  TStGCollect* bufs[] = {&StGBufKl, &StGBufSh, &StGBufGr, &StGBufOrg};
  bufs[b]->FreeAll();
  dm.SelectListKlient(kinds[b], *bufs[b], b == bKl || b == bGr, false);
  if (b != bKl) return;
  indexClients();
  if (globals().UseTreeK) {
    LoadGrupList();
    SetFlagGrup();
  }
}

bool TKlientDir::writeFlag(int b) const {
  switch (b) {
    case bKl: return FlagWriteKl;
    case bSh: return FlagWriteSh;
    case bGr: return FlagWriteGr;
    default: return FlagWriteOrg;
  }
}

void TKlientDir::clearWriteFlag(int b) {
  switch (b) {
    case bKl: FlagWriteKl = false; break;
    case bSh: FlagWriteSh = false; break;
    case bGr: FlagWriteGr = false; break;
    default: FlagWriteOrg = false; break;
  }
}

void TKlientDir::indexClients() {
  int32_t maxKod = 0;
  for (int i = 0; i < StGBufKl.Count(); ++i) maxKod = std::max(maxKod, StGBufKl.As<TKlElemOpt>(i)->Kod);
  const size_t n = static_cast<size_t>(maxKod) + 1;
  GrArray.assign(n, -1);
  klNames_.assign(n, QStringLiteral("Все"));
  std::vector<bool> there(n, false);
  for (int i = 0; i < StGBufKl.Count(); ++i) {
    const TKlElemOpt* e = StGBufKl.As<TKlElemOpt>(i);
    if (e->Kod <= 1000) continue;
    const size_t k = static_cast<size_t>(e->Kod);
    if (there[k]) continue;  // the first item of a code wins, as a scan finds it
    GrArray[k] = e->Gr;
    klNames_[k] = e->Name.size() > 255 ? e->Name.left(255) : e->Name;  // shared, not a call a card
    there[k] = true;
  }
  FlagWriteKl.setSpan(n > 1001 ? static_cast<uint32_t>(n - 1001) : 0);  // GrArray's codes from 1001 on
}

void FileClientStorage::loadDirBuffer(TKlientDir& dir, KlDirBuf buf) { dir.loadFile(buf); }
void SqlClientStorage::loadDirBuffer(TKlientDir& dir, KlDirBuf buf) { dir.loadSql(buf); }
bool FileClientStorage::reloadsCheaply() const { return true; }
bool SqlClientStorage::reloadsCheaply() const { return false; }
bool FileClientStorage::slotsWithoutRecords() const { return false; }
bool SqlClientStorage::slotsWithoutRecords() const { return true; }

void TKlientDir::StGBufKlSetData() { clientStorage().loadDirBuffer(*this, KlDirBuf::Kl); }
void TKlientDir::StGBufShSetData() { clientStorage().loadDirBuffer(*this, KlDirBuf::Sh); }
void TKlientDir::StGBufGrSetData() { clientStorage().loadDirBuffer(*this, KlDirBuf::Gr); }
void TKlientDir::StGBufOrgSetData() { clientStorage().loadDirBuffer(*this, KlDirBuf::Org); }

void TKlientDir::LoadGrupList() {
  GrupList.clear();
  for (int i = 0; i < StGBufKl.Count(); ++i) GrupList.insert(QString::number(StGBufKl.As<TKlElemOpt>(i)->Gr));
}

void TKlientDir::SetFlagGrup() {
  for (int i = 0; i < StGBufKl.Count(); ++i) {
    TKlElemOpt* e = StGBufKl.As<TKlElemOpt>(i);
    e->FGrup = GrupList.count(QString::number(e->Kod)) > 0;
  }
}

// ---- the refresh rule ----

// A stale flag is this workstation's own write, in SQL mode too: the next
// lookup then sees the record just stored (one counter query), not the
// buffer as it was before. The storage is asked only on a network, where
// another workstation's change may be waiting.
void TKlientDir::refreshSh() {
  if (FlagWriteSh || (network() && clientStorage().reloadsCheaply())) StGBufShSetData();
}
void TKlientDir::refreshGr() {
  if (FlagWriteGr || (network() && clientStorage().reloadsCheaply())) StGBufGrSetData();
}
void TKlientDir::refreshOrg() {
  if (FlagWriteOrg || (network() && clientStorage().reloadsCheaply())) StGBufOrgSetData();
}
void TKlientDir::refreshKl(int32_t Kod) {
  if (!FlagWriteKl && !network()) return;
  if (FlagWriteKl || Kod - kFirstClient >= StGBufKl.Count() || clientStorage().reloadsCheaply()) StGBufKlSetData();
}

const TKlElemOpt* TKlientDir::scan(const TStGCollect& c, int32_t Kod) {
  for (int i = 0; i < c.Count(); ++i) {
    const TKlElemOpt* e = c.As<TKlElemOpt>(i);
    if (e->Kod == Kod) return e;
  }
  return nullptr;
}

bool TKlientDir::HasAccountRow(int32_t Kod) {
  refreshSh();
  return scan(StGBufSh, Kod) != nullptr;
}

const TKlElemOpt* TKlientDir::findKl(int32_t Kod) {
  const int idx = Kod - kFirstClient;
  if (idx >= 0 && idx < StGBufKl.Count()) {
    const TKlElemOpt* e = StGBufKl.As<TKlElemOpt>(idx);
    if (e->Kod == Kod) return e;
  }
  return scan(StGBufKl, Kod);
}

// The item of a code after its buffer's refresh, from the kinds allowed.
const TKlElemOpt* TKlientDir::findAny(int32_t Kod, bool sh, bool gr, bool kl, bool klDirect) {
  if (sh && isAccount(Kod)) {
    refreshSh();
    return scan(StGBufSh, Kod);
  }
  if (gr && isGroup(Kod)) {
    refreshGr();
    return scan(StGBufGr, Kod);
  }
  if (kl && isClient(Kod)) {
    refreshKl(Kod);
    return klDirect ? findKl(Kod) : scan(StGBufKl, Kod);
  }
  return nullptr;
}

// ---- cards ----

Pk TKlientDir::AttrKS(int32_t Kod) {
  Pk r = Pk::empty();
  if (Kod == -50) {
    r.setName(QStringLiteral("Перемещение"));
    return r;
  }
  return clientStorage().dirCard(*this, Kod);
}

const StoreFile* FileClientStorage::dirCardFile(TKlientDir& d, int32_t Kod) {
  const TKlElemOpt* e = nullptr;
  const StoreFile* file = nullptr;
  if (Kod >= 0 && Kod <= 100) {
    d.refreshSh();
    e = TKlientDir::scan(d.StGBufSh, Kod);
    file = &fileTable().bz_pk;
  } else if (Kod >= 101 && Kod <= 999) {
    d.refreshGr();
    e = TKlientDir::scan(d.StGBufGr, Kod);
    file = &fileTable().klient;
  } else if (isClient(Kod)) {
    d.refreshKl(Kod);
    e = d.findKl(Kod);
    file = &fileTable().klient;
  }
  return e ? file : nullptr;
}

Pk FileClientStorage::dirCard(TKlientDir& d, int32_t Kod) {
  const StoreFile* file = dirCardFile(d, Kod);
  if (!file) return Pk::empty();
  FlatStoreLockerIfFree lock(FlatLockRead);
  if (t_keptCards) return t_keptCards->files.read(*file, Kod);
  TypedFile<Pk> f(*file);
  f.open();
  return f.read(Kod);
}
void FileClientStorage::useDirCard(TKlientDir& d, int32_t Kod, const std::function<void(const Pk&)>& use) {
  if (!t_keptCards) return use(dirCard(d, Kod));
  const StoreFile* file = dirCardFile(d, Kod);
  if (!file) return use(Pk::empty());
  FlatStoreLockerIfFree lock(FlatLockRead);
  if (const Pk* at = t_keptCards->files.inPlace(*file, Kod)) return use(*at);
  use(t_keptCards->files.read(*file, Kod));
}
void SqlClientStorage::useDirCard(TKlientDir& d, int32_t Kod, const std::function<void(const Pk&)>& use) {
  use(dirCard(d, Kod));
}
Pk SqlClientStorage::dirCard(TKlientDir& d, int32_t Kod) {
  Pk r = Pk::empty();
  int kind = 0;
  const TStGCollect* buf = nullptr;
  if (isAccount(Kod)) kind = 1, buf = &d.StGBufSh;
  else if (isGroup(Kod)) kind = 3, buf = &d.StGBufGr;
  else if (isClient(Kod)) kind = 2, buf = &d.StGBufKl;
  if (!kind) return r;
  if (t_keptCards) return t_keptCards->rows.card(kind, Kod, buf->Count());
  DataModClients().SelectOneKlient(kind, Kod, r);
  return r;
}

Pk TKlientDir::AttrKS(int32_t Kod, std::map<QString, TKlElem>& L) {
  const QString key = QString::number(Kod);
  auto it = L.find(key);
  if (it != L.end()) return it->second.kl;
  Pk r = AttrKS(Kod);
  L.emplace(key, TKlElem::Create(r));
  return r;
}

Pk TKlientDir::AttrKSBuf(int32_t Kod) {
  const TDateTime t = now();
  if (Kod == BufKod && BufTime > 0 && std::abs(t - BufTime) * 86400.0 < 60.0) return BufRec;
  BufRec = AttrKS(Kod);
  BufKod = Kod;
  BufTime = t;
  return BufRec;
}

const TKlElemOpt* TKlientDir::FastAttrKS(int32_t Kod) { return findAny(Kod, true, true, true, true); }

bool TKlientDir::CardKS(int32_t code, Pk& card) const {
  Pk r = const_cast<TKlientDir*>(this)->AttrKS(code);
  if (r.kod() == -1 && code != -50) return false;
  card = r;
  return true;
}

// ---- names and texts ----

QString TKlientDir::nameKSOutside(int32_t Kod) const {
  if (Kod == -2) return QStringLiteral("Учетные счета");
  if (isClient(Kod)) {
    if (!quiet()) const_cast<TKlientDir*>(this)->refreshKl(Kod);
    const size_t k = static_cast<size_t>(Kod);
    return k < klNames_.size() ? klNames_[k] : QStringLiteral("Все");
  }
  // Lookups refresh the buffers; the source interface is const for callers.
  const TKlElemOpt* e = const_cast<TKlientDir*>(this)->findAny(Kod, true, true, true, true);
  if (e) return cut(e->Name, 255);
  // Every account slot is there to be named, as the directory lists it: one
  // a database holds no row for is a slot without a name, as the accounts
  // file keeps it, not a code outside the store.
  if (Kod >= 0 && Kod < kAccountSlots && clientStorage().slotsWithoutRecords()) return QString();
  return QStringLiteral("Все");
}

QString TKlientDir::FullNameKS(int32_t Kod) { return AttrKS(Kod).FullName(); }
QString TKlientDir::NameAndAdresKS(int32_t Kod) {
  const Pk r = AttrKS(Kod);
  return cut(cut(r.name() + QLatin1Char(' '), 101) + r.adress(), 201);
}
QString TKlientDir::NameAndTelKS(int32_t Kod) {
  const Pk r = AttrKS(Kod);
  return cut(cut(r.name() + QLatin1Char(' '), 101) + r.telefon(), 151);
}
QString TKlientDir::AdresAndTelKS(int32_t Kod) {
  const Pk r = AttrKS(Kod);
  return cut(cut(r.adress() + QLatin1Char(' '), 101) + r.telefon(), 151);
}
QString TKlientDir::PrimAndTelKS(int32_t Kod) {
  const Pk r = AttrKS(Kod);
  return cut(cut(r.okkod01() + QLatin1Char(' '), 101) + r.telefon(), 151);
}
QString TKlientDir::NameAndKredKS(int32_t Kod, int32_t& DOfKr) {
  if (Kod == -50) return AttrKS(Kod).name();
  // Two fields of the card, read where it lies: a report asks it of every
  // buyer it lists.
  QString name;
  clientStorage().useDirCard(*this, Kod, [&](const Pk& r) {
    if (r.DayOnCred() > 0) DOfKr = r.DayOnCred();
    name = r.name();
  });
  return name;
}
QString TKlientDir::TelKS(int32_t Kod) { return AttrKS(Kod).telefon(); }
QString TKlientDir::AdresKS(int32_t Kod) { return AttrKS(Kod).adress(); }
QString TKlientDir::PrimKS(int32_t Kod) { return AttrKS(Kod).okkod01(); }
QString TKlientDir::DopInfoKS(int32_t Kod) { return AttrKS(Kod).Prim3(); }
QString TKlientDir::EMailKl(int32_t Kod) { return AttrKS(Kod).email().trimmed(); }

QString TKlientDir::UIDKl(int32_t Kod) {
  const TKlElemOpt* e = findAny(Kod, true, true, true, false);
  return e ? e->UID : QString();
}

QString TKlientDir::InfoKS(int32_t Kod, const QString& Param, int Ind) {
  const Pk r = AttrKS(Kod);
  const QString p = Param.toUpper();
  auto choose = [Ind](const QString& main, const QString& dop) {
    if (Ind == 2) return dop;
    if (Ind == 3) return dop.trimmed().isEmpty() ? main : dop;
    return main;
  };
  auto date = [](TDateTime d) { return toQDateTime(d).date().toString(globals().ShortDateFormat); };
  if (p == QStringLiteral("ИНН")) return choose(r.inn(), r.DopInn());
  if (p == QStringLiteral("КПП")) return choose(r.kpp(), r.DopKpp());
  if (p == QStringLiteral("ИНН/КПП")) return choose(r.inn(), r.DopInn()) + QLatin1Char('/') + choose(r.kpp(), r.DopKpp());
  if (p == QStringLiteral("ОКПО")) return choose(r.OKPO(), r.DopOKPO());
  if (p == QStringLiteral("ОКПД")) return choose(r.OKPD(), r.DopOKPD());
  if (p == QStringLiteral("ОГРН")) return choose(r.OGRN(), r.DopOGRN());
  if (p == QStringLiteral("БАНК")) return choose(r.bank(), r.DopBank());
  if (p == QStringLiteral("БИК")) return choose(r.bik(), r.DopBik());
  if (p == QStringLiteral("РС")) return choose(r.rs(), r.DopRs());
  if (p == QStringLiteral("КРС")) return choose(r.krs(), r.DopKrs());
  if (p == QStringLiteral("АДРЕС")) return choose(r.adress(), r.DopAdres());
  if (p == QStringLiteral("ТЕЛ") || p == QStringLiteral("ТЕЛЕФОН")) return choose(r.tel(), r.DopTel());
  if (p == QStringLiteral("ПРИМ1")) return r.okkod01();
  if (p == QStringLiteral("ПРИМ2")) return r.okkod02();
  if (p == QStringLiteral("ДОГОВОР")) return r.DogNum() + QStringLiteral(" от ") + date(r.DogDateBegin());
  if (p == QStringLiteral("ДОГОВОР.НОМЕР")) return r.DogNum();
  if (p == QStringLiteral("ДОГОВОР.ДАТА")) return date(r.DogDateBegin());
  return QString();
}

int32_t TKlientDir::KodKS(const QString& Name) {
  if (FlagWriteKl || network()) StGBufKlSetData();
  for (int i = 0; i < StGBufKl.Count(); ++i)
    if (StGBufKl.As<TKlElemOpt>(i)->Name == Name) return StGBufKl.As<TKlElemOpt>(i)->Kod;
  return 1002;
}

int32_t TKlientDir::KodKS_UID(const QString& FindUID) {
  if (FlagWriteSh || network()) StGBufShSetData();
  if (FlagWriteKl || network()) StGBufKlSetData();
  const QString u = FindUID.trimmed();
  for (const TStGCollect* c : {&StGBufSh, &StGBufKl})
    for (int i = 0; i < c->Count(); ++i)
      if (c->As<TKlElemOpt>(i)->UID.trimmed() == u) return c->As<TKlElemOpt>(i)->Kod;
  return -1;
}

// ---- attributes ----

int32_t TKlientDir::GrupKl(int32_t Kod) const { return const_cast<TKlientDir*>(this)->GrupKlDir(Kod); }

int32_t TKlientDir::grupKlOutside(int32_t Kod) {
  if (Kod > 1000 && quiet()) return -1;  // a client code past the table
  return grupKlSlow(Kod);
}

int32_t TKlientDir::grupKlSlow(int32_t Kod) {
  if (isAccount(Kod)) {
    refreshSh();
    const TKlElemOpt* e = scan(StGBufSh, Kod);
    return e ? e->Gr : -1;
  }
  if (!isClient(Kod)) return -1;
  refreshKl(Kod);
  return static_cast<size_t>(Kod) < GrArray.size() ? GrArray[static_cast<size_t>(Kod)] : -1;
}

int32_t TKlientDir::RightKl(int32_t Kod) {
  const TKlElemOpt* e = FastAttrKS(Kod);
  return e ? e->Right : 0;
}
int32_t TKlientDir::MCodeKl(int32_t Kod) {
  const TKlElemOpt* e = FastAttrKS(Kod);
  return e ? e->MCode : 0;
}
int32_t TKlientDir::MCodeKl(int32_t Kod, int32_t& Code1, int32_t& Code2, int32_t& Code3, int32_t& Code4) {
  Code1 = Code2 = Code3 = Code4 = 0;
  const TKlElemOpt* e = FastAttrKS(Kod);
  if (!e) return 0;
  Code1 = e->MCode;
  Code2 = e->MCode2;
  Code3 = e->MCode3;
  Code4 = e->MCode4;
  return e->MCode;
}
int32_t TKlientDir::MCodeKl3(int32_t Kod) {
  int32_t a, b, c, d;
  MCodeKl(Kod, a, b, c, d);
  return c;
}
int32_t TKlientDir::OrgCodeKl(int32_t Kod) {
  const TKlElemOpt* e = findAny(Kod, true, false, true, false);
  return e ? e->OrgCode : 0;
}
int32_t TKlientDir::CellCodeKl(int32_t Kod) {
  const TKlElemOpt* e = findAny(Kod, true, false, true, false);
  return e ? e->CellCode : 0;
}
int32_t TKlientDir::CodeChanKl(int32_t Kod) {
  const TKlElemOpt* e = findAny(Kod, false, true, true, true);
  return e ? e->CodeChan : 0;
}
int32_t TKlientDir::CodeChan2Kl(int32_t Kod) {
  const TKlElemOpt* e = findAny(Kod, false, true, true, true);
  return e ? e->CodeChan2 : 0;
}
int32_t TKlientDir::DayOnCredKl(int32_t Kod) {
  const TKlElemOpt* e = findAny(Kod, false, false, true, true);
  return e ? e->DayOnCred : 0;
}
int32_t TKlientDir::TTCodeKl(int32_t Kod) {
  const TKlElemOpt* e = findAny(Kod, false, false, true, false);
  return e ? e->TTCode : 0;
}
int32_t TKlientDir::CodeNetKl(int32_t Kod) {
  const TKlElemOpt* e = findAny(Kod, false, false, true, false);
  return e ? e->CodeNet : 0;
}
double TKlientDir::PSaleKl(int32_t Kod) {
  const TKlElemOpt* e = findAny(Kod, false, false, true, false);
  return e ? e->PSale : 0;
}
int32_t TKlientDir::CarCodeKl(int32_t Kod) {
  const TKlElemOpt* e = isClient(Kod) ? FastAttrKS(Kod) : nullptr;
  return e ? e->CarCode : 0;
}
int32_t TKlientDir::CarCodeKl(int32_t Kod, std::array<int32_t, 7>& ACode) {
  ACode.fill(0);
  const TKlElemOpt* e = isClient(Kod) ? FastAttrKS(Kod) : nullptr;
  if (!e) return 0;
  ACode = e->CarCodeW;
  return e->CarCode;
}
bool TKlientDir::FlagDayRKl(int32_t Kod, int IndDay) {
  if (IndDay < 0 || IndDay > 6) return true;
  const TKlElemOpt* e = findAny(Kod, false, false, true, false);
  return e ? e->FlagDayR[static_cast<size_t>(IndDay)] : true;
}
void TKlientDir::KlientGPS(int32_t Kod, double& N, double& E) {
  N = E = 0;
  const TKlElemOpt* e = findAny(Kod, false, false, true, false);
  if (!e) return;
  N = e->gN;
  E = e->gE;
}
TDateTime TKlientDir::DogDateKl(int32_t Kod) {
  const TKlElemOpt* e = findAny(Kod, false, false, true, false);
  if (e) return e->DogDate;
  const QDateTime t = sys::clock().now();
  return fromQDateTime(QDateTime(QDate(t.date().addMonths(120).year(), 1, 1), t.time()));
}
int32_t TKlientDir::OrgCodeOrg(int32_t Kod) {
  if (Kod < 0) return 0;
  refreshOrg();
  const TKlElemOpt* e = scan(StGBufOrg, Kod);
  return e ? e->OrgCode : 0;
}
int32_t TKlientDir::FindGrupKl(int32_t Kod) {
  refreshKl(Kod);
  const TKlElemOpt* e = scan(StGBufKl, Kod);
  return e ? e->Gr : -1;
}

int TKlientDir::TestInGrup(int32_t Kod, int32_t KodGr) {
  if (KodGr <= 100) return 0;
  int32_t cur = Kod;
  for (int steps = 1; cur > 1000 && steps <= kMaxDepth; ++steps) {
    cur = GrupKlDir(cur);
    if (cur == KodGr) return steps;
  }
  return 0;
}

bool TKlientDir::IsGrup(int32_t TestKod) {
  if (TestKod >= 101 && TestKod <= 999) return true;
  if ((FlagWriteKl || network()) && clientStorage().reloadsCheaply()) StGBufKlSetData();
  return GrupList.count(QString::number(TestKod)) > 0;
}

// ---- searches and organisations ----

int32_t TKlientDir::FindKlOfBarCode(const QString& Text) {
  if (FlagWriteKl) StGBufKlSetData();
  SelRec.setKod(-1);
  for (int i = 0; i < StGBufKl.Count(); ++i) {
    const TKlElemOpt* e = StGBufKl.As<TKlElemOpt>(i);
    if (e->BarCode == Text || QString::number(e->Kod) == Text) {
      const int32_t k = e->Kod;
      SelRec = AttrKS(k);
      return k;
    }
  }
  return -1;
}

const TKlElemOpt* TKlientDir::FindKlOfInn(const QString& StINN, const QString& StFind) const {
  const TKlElemOpt* last = nullptr;
  const QString find = StFind.toUpper();
  for (int i = 0; i < StGBufKl.Count(); ++i) {
    const TKlElemOpt* e = StGBufKl.As<TKlElemOpt>(i);
    if (e->Name.trimmed().isEmpty() || e->INN.trimmed() != StINN) continue;
    if (!find.isEmpty() && e->Name.toUpper().contains(find)) return e;
    last = e;
  }
  return last;
}

QString TKlientDir::NameOrgDir(int32_t N) const {
  const TKlElemOpt* e = scan(StGBufOrg, N + 100);
  return e ? e->Name : QString();
}

Pk TKlientDir::AttrOrg(int32_t N) {
  const TDateTime t = now();
  if (N == orgCacheN_ && orgCacheTime_ > 0 && (t - orgCacheTime_) * 86400.0 < 60.0) return orgCache_;
  Pk r = Pk::empty();
  if (!clientStorage().dirOrgCard(*this, N, r)) return r;
  orgCache_ = r;
  orgCacheN_ = N;
  orgCacheTime_ = t;
  return r;
}

bool TKlientDir::OrgCardKS(int32_t n, Pk& card) const {
  card = const_cast<TKlientDir*>(this)->AttrOrg(n);
  return true;
}

bool FileClientStorage::dirOrgCard(TKlientDir& d, int32_t N, Pk& card) {
  if (d.FlagWriteOrg) d.StGBufOrgSetData();
  if (!TKlientDir::scan(d.StGBufOrg, N + 100)) return false;  // an organisation not on file is not remembered
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Pk> f(fileTable().bz_pk);
  f.open();
  card = f.read(N + 100);
  return true;
}
bool SqlClientStorage::dirOrgCard(TKlientDir&, int32_t N, Pk& card) {
  DataModClients().SelectOneKlient(4, N + 100, card);
  return true;
}

int TKlientDir::OrgCount() {
  if (FlagWriteOrg) StGBufOrgSetData();
  return StGBufOrg.Count();
}

std::vector<std::pair<QString, int32_t>> TKlientDir::LoadOrgStrings() {
  if (FlagWriteOrg) StGBufOrgSetData();
  std::vector<std::pair<QString, int32_t>> out;
  for (int i = 0; i < StGBufOrg.Count(); ++i) out.emplace_back(StGBufOrg.As<TKlElemOpt>(i)->Name, StGBufOrg.As<TKlElemOpt>(i)->Kod);
  return out;
}

// ---- the instance and the unit procedures ----

namespace {
TKlientDir* g_dir = nullptr;
}

TKlientDir& KlientDir() {
  if (g_dir) return *g_dir;
  static TKlientDir own;
  return own;
}

void SetKlientDir(TKlientDir* dir) {
  g_dir = dir;
  setKlientSource(dir);
}

void InstallKlientDir() {
  TKlientDir& d = KlientDir();
  d.Init();
  SetKlientDir(&d);
}

std::set<QString>& MarkedKlList() {
  static std::set<QString> l;
  return l;
}
std::set<QString>& ExcludedKlList() {
  static std::set<QString> l;
  return l;
}

namespace {
bool inList(int32_t code, const QString& list) {
  return (QLatin1Char(';') + list + QLatin1Char(';')).contains(QLatin1Char(';') + QString::number(code) + QLatin1Char(';'));
}
bool klientDirMarked(int32_t Kod) {
  const std::set<QString>& marked = MarkedKlList();
  // Mostly empty: the walks ask it of every code, and a code's text is made
  // only to look it up.
  return !marked.empty() && marked.count(QString::number(Kod)) > 0;
}
}  // namespace

bool TestAccessKl(int32_t CodeKl) {
  if (operList().IsAllAccessR()) return true;
  return operList().IsAccessR(KlientDir().RightKl(CodeKl), CodeKl, false);
}

// The group through the installed source (the directory), as the other list
// conditions ask it.
bool TestGrupInList(int32_t Kod, const QString& List) { return inList(GrupKl(Kod), List); }

bool TestGrupInList2(int32_t Kod, const QString& List) { return TestGrupInList(Kod, List); }

bool TestKlCondSel(int32_t Kod, int32_t Cond, bool UseCond, bool UseSel) {
  if (UseSel) return klientDirMarked(Kod);
  if (UseCond) return TestKlGrup(Kod, Cond);
  return Cond == -1 || Kod == Cond;
}

bool TestKlGrupSel(int32_t Kod, int32_t Cond) { return TestKlGrup(Kod, Cond) || klientDirMarked(Kod); }

bool TestKlCondList(int32_t Kod, int32_t Cond, const QString& List) {
  const bool ok = List.isEmpty() ? TestKlGrup(Kod, Cond) : TestGrupInList(Kod, List);
  return ok || klientDirMarked(Kod);
}

KlCondOnce::KlCondOnce(int32_t cond, QString list, size_t codes)
    : cond_(cond), list_(std::move(list)), fixed_(cond_ == -1 && list_.isEmpty() ? 1 : -1),
      known_(fixed_ < 0 ? codes : 0) {}

KlCondOnce::KlCondOnce(Ask ask, int32_t cond, bool fixed, size_t codes)
    : ask_(ask), cond_(cond), fixed_(fixed ? (ask == Ask::Group ? 1 : 0) : -1), known_(fixed ? 0 : codes) {}

// A list of groups has no code of its own: every code is asked.
KlCondOnce::KlCondOnce(Ask ask, QString list, size_t codes)
    : ask_(ask), list_(std::move(list)), fixed_(-1), known_(codes) {}

KlCondOnce KlCondOnce::group(int32_t cond, size_t codes) { return KlCondOnce(Ask::Group, cond, cond == -1, codes); }

KlCondOnce KlCondOnce::notInList(int32_t cond, size_t codes) {
  // With no condition a client code is neither it nor in it (TestInGrup
  // takes no group at or below 100): only the excluded list decides.
  return KlCondOnce(Ask::NotInList, cond, cond == -1 && ExcludedKlList().empty(), codes);
}

KlCondOnce KlCondOnce::groupInList(QString list, size_t codes) {
  return KlCondOnce(Ask::GroupInList, std::move(list), codes);
}
KlCondOnce KlCondOnce::topGroupInList(QString list, size_t codes) {
  return KlCondOnce(Ask::TopGroupInList, std::move(list), codes);
}
KlCondOnce KlCondOnce::ownGroupInList(QString list, size_t codes) {
  return KlCondOnce(Ask::OwnGroupInList, std::move(list), codes);
}

bool KlCondOnce::ask(int32_t kod) const {
  switch (ask_) {
    case Ask::Group: return TestKlGrup(kod, cond_);
    case Ask::NotInList: return TestKlListNot(kod, cond_);
    case Ask::GroupInList: return TestGrupInList(kod, list_);
    case Ask::TopGroupInList: return TestTopGrupInList(kod, list_);
    case Ask::OwnGroupInList: return TestKSGrupInList(GrupKl(kod), list_);
    default: return TestKlCondList(kod, cond_, list_);
  }
}

bool KlCondOnce::operator()(int32_t kod) const {
  // A code equal to the condition passes "not in" (-1 is -1 itself).
  if (fixed_ >= 0) return fixed_ == 1 || kod == cond_;
  return known_.get(kod, [this](int32_t k) { return ask(k); });
}

void KlCondOnce::askAll(int32_t codes) {
  if (fixed_ >= 0) return known_.closeEmpty();
  known_.close(codes, [this](int32_t k) { return ask(k); });
}

bool TestKlListNot(int32_t Kod, int32_t Cond) {
  if (Kod == Cond || KlientDir().TestInGrup(Kod, Cond) > 0) return true;
  const std::set<QString>& ex = ExcludedKlList();
  // Mostly empty: the reports ask this of every document.
  if (ex.empty()) return false;
  return ex.count(QString::number(Kod)) > 0 || ex.count(QString::number(KlientDir().GrupKlDir(Kod))) > 0;
}

bool TestTopGrupInList(int32_t Kod, const QString& List) {
  if (Kod < 1001) return inList(Kod, List);
  return TestKSGrupInList(GrupOfKl(Kod), List);
}

bool TestMCodeKl(int32_t Kod, int32_t Code) {
  int32_t a, b, c, d;
  KlientDir().MCodeKl(Kod, a, b, c, d);
  if (Code != 0) return a == Code || b == Code || c == Code || d == Code;
  return a == 0 && b == 0 && c == 0 && d == 0;
}

bool TestCodeChanKl(int32_t Kod, int32_t Code) {
  const int32_t a = KlientDir().CodeChanKl(Kod), b = KlientDir().CodeChan2Kl(Kod);
  if (Code != 0) return a == Code || b == Code;
  return a == 0 && b == 0;
}

bool TestKlCode(int32_t Kod) { return Kod >= 1001 && KlientDir().NameKS(Kod) != QStringLiteral("Все"); }

QString CutNameAt(const QString& Name, const QString& Marker) {
  QString s = rtrim(Name);
  const qsizetype at = s.indexOf(Marker);
  if (at >= 0) s.truncate(at);
  return s;
}

QString InnKS(int32_t Kod) { return KlientDir().AttrKS(Kod).inn().trimmed(); }

QString InnKppKS(int32_t Kod, const QString& Sep) {
  const Pk r = KlientDir().AttrKS(Kod);
  const QString inn = r.inn().trimmed(), kpp = r.kpp().trimmed();
  if (inn.isEmpty() && kpp.isEmpty()) return QString();
  return inn + Sep + kpp;
}

QString InnKppKSCut(int32_t Kod, const QString& Sep, QString& InnOut, int MaxLen) {
  InnOut = cut(InnKS(Kod), MaxLen);
  return InnKppKS(Kod, Sep);
}

QString OrgOrFirmName(int32_t N) { return N == 0 ? globals().FirmName : KlientDir().NameOrgDir(N); }
QString OrgOrFirmAdres(int32_t N) { return N == 0 ? globals().FirmAdress : KlientDir().AttrOrg(N).adress(); }
QString OrgOrFirmTel(int32_t N) { return N == 0 ? globals().FirmTelefon : KlientDir().AttrOrg(N).telefon(); }
QString CurOrgName() { return OrgOrFirmName(globals().CurOrgNum); }
QString CurOrgAdres() { return OrgOrFirmAdres(globals().CurOrgNum); }
QString CurOrgTel() { return OrgOrFirmTel(globals().CurOrgNum); }

std::vector<std::pair<QString, int32_t>> LoadKlNameStrings() {
  TKlientDir& d = KlientDir();
  if (d.FlagWriteKl) d.StGBufKlSetData();
  std::vector<std::pair<QString, int32_t>> out;
  for (int i = 0; i < d.StGBufKl.Count(); ++i) {
    const TKlElemOpt* e = d.StGBufKl.As<TKlElemOpt>(i);
    const QString n = e->Name.trimmed();
    if (!n.isEmpty()) out.emplace_back(n + QStringLiteral(" (") + QString::number(e->Kod) + QLatin1Char(')'), e->Kod);
  }
  return out;
}

}  // namespace lmw
