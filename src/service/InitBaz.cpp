#include "service/InitBaz.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "base/Dates.h"
#include "base/Globals.h"
#include "db/dm/Goods.h"
#include "model/goods/BzElem.h"
#include "model/RowHelpers.h"
#include "platform/fs/MappedFile.h"
#include "platform/sys/HeapPolicy.h"
#include "service/FastSnapshots.h"
#include "service/ServiceStorageSides.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordView.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

int32_t truncCode(double model) {
  if (!(std::fabs(model) < 2147483648.0)) return model < 0 ? -1 : 0;
  return static_cast<int32_t>(std::trunc(model));
}

// An existing file is kept whole; a missing one (and its folder) is created.
void ensureFile(const QString& path, int size) {
  if (QFile::exists(path)) return;
  QDir().mkpath(QFileInfo(path).absolutePath());
  fs::RecordFile f;
  f.bind(path, size);
  f.rewrite();
  f.close();
}

}  // namespace

TBazElement TBazElement::Create01(const Baz& b_, int32_t NewID) {
  TBazElement e;
  e.bz = b_;
  e.ID = NewID;
  return e;
}

TInitBazCollect::TInitBazCollect() = default;
TInitBazCollect::~TInitBazCollect() { Clos(); }

void TInitBazCollect::Open(TDateTime D_) {
  hint_ = 0;
  win_.clear();
  winFrom_ = 0;
  sums_.clear();
  sumsHeld_ = false;
  serviceStorage().OpenOpening(*this, D_);
  SetData();
}

namespace {

// The cards' and their records' files of the opening (D_'s month's
// snapshot where D_ is after 0 and the snapshot option is on).
void openingPaths(TDateTime D_, QString& bz, QString& kc) {
  bz = fileTable().initbaza.path, kc = fileTable().initb_kc.path;
  if (D_ > 0 && globals().DadezRep) {
    bz = FastFileName(1, D_);
    kc = FastFileName(2, D_);
  }
}

std::atomic<long long> g_cardsLoaded{0};

// ReadKolSum's sums: of each card cardAt(i) from `from` on while keyAt(i)
// is key (to n with Model -1) whose code is Model, supplier Pst and section
// Sek (any with -1), its records recordsOf(uk). A card's prices are decoded
// once for its records.
template <class CardAt, class KeyAt, class RecordsOf>
void sumKolOf(size_t from, size_t n, int64_t key, double Model, int32_t Pst, int32_t Sek, CardAt cardAt, KeyAt keyAt,
              RecordsOf recordsOf, double& Kol, double& SumZ, double& SumU) {
  long double k = 0, z = 0, u = 0;
  for (size_t i = from; i < n; ++i) {
    if (Model != -1 && keyAt(i) != key) break;
    const Baz& b = cardAt(i);
    if ((Model != -1 && b.model() != Model) || (Pst != -1 && b.ps() != Pst) || (Sek != -1 && b.sek() != Sek)) continue;
    const double zc = b.z_c(), pc = b.p_c();
    for (const Kcc& r : recordsOf(b.uk())) {
      const double kol = r.kol();
      k += kol;
      z += static_cast<long double>(kol) * zc;
      u += static_cast<long double>(kol) * pc;
    }
  }
  Kol = R48(k);
  SumZ = R48(z);
  SumU = R48(u);
}

}  // namespace

long long openingCardsLoaded() { return g_cardsLoaded.load(std::memory_order_relaxed); }

void FileServiceStorage::OpenOpening(TInitBazCollect& c, TDateTime D_) {
  QString bz, kc;
  openingPaths(D_, bz, kc);
  ensureFile(bz, Baz::kSize);
  ensureFile(kc, Kcc::kSize);
  c.baza_ = std::make_unique<TypedFile<Baz>>(bz);
  c.kcc_ = std::make_unique<TypedFile<Kcc>>(kc);
  c.baza_->open();
  c.kcc_->open();
}

void SqlServiceStorage::OpenOpening(TInitBazCollect&, TDateTime) {}

void FileServiceStorage::LoadOpening(TInitBazCollect& c) {
  c.items_.reserve(static_cast<size_t>(std::max<qint64>(c.baza_->count(), 0)));
  // Each card copied once, from where the walk finds it (its kept mapping
  // under the store's lock), rather than through a block of cards read
  // apart first.
  viewRecords<Baz>(*c.baza_, false, [&](const Baz* part, size_t from, size_t to, size_t) {
    for (size_t i = 0; i < to - from; ++i)
      c.items_.push_back({TInitBazCollect::orderKey(part[i].model()), TBazElement::Create01(part[i], 0)});
    return true;
  });
  g_cardsLoaded.fetch_add(qint64(c.items_.size()), std::memory_order_relaxed);
}

void SqlServiceStorage::LoadOpening(TInitBazCollect& c) {
  std::vector<TBzElem> rows;
  DataModGoods().SelectInitBaza(rows);
  c.items_.reserve(rows.size());
  for (const TBzElem& r : rows)
    c.items_.push_back({TInitBazCollect::orderKey(r.b.model()), TBazElement::Create01(r.b, r.ID)});
  g_cardsLoaded.fetch_add(qint64(c.items_.size()), std::memory_order_relaxed);
}

void TInitBazCollect::SetData() {
  items_.clear();
  serviceStorage().LoadOpening(*this);
  // The cards are large: order their places by key, then move each along
  // its cycle of the order in place, so that no second block of cards is
  // asked for (and touched afresh) at every load.
  // A file already in code order (the common case) needs no moves.
  if (std::is_sorted(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.key < b.key; })) return;
  std::vector<size_t> order(items_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return items_[a].key < items_[b].key; });
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i] == i) continue;
    Item held = std::move(items_[i]);
    size_t at = i;
    while (order[at] != i) {
      const size_t from = order[at];
      items_[at] = std::move(items_[from]);
      order[at] = at;
      at = from;
    }
    items_[at] = std::move(held);
    order[at] = at;
  }
}

void TInitBazCollect::Clos() {
  items_.clear();
  win_.clear();
  winFrom_ = 0;
  sums_.clear();
  sumsHeld_ = false;
  if (baza_) baza_->close();
  if (kcc_) kcc_->close();
  baza_.reset();
  kcc_.reset();
}

void TInitBazCollect::InitBzRec(int i, Baz& RecBz) const { RecBz = items_.at(static_cast<size_t>(i)).e.bz; }
int32_t TInitBazCollect::GetID(int i) const { return items_.at(static_cast<size_t>(i)).e.ID; }

std::span<const Kcc> TInitBazCollect::recordsOf(int32_t uk, int32_t H) {
  const int ks = globals().KSMax;
  qint64 from = uk, n = ks + 1;
  if (H >= 0 && H <= ks)
    from = qint64(uk) + H, n = 1;
  else if (H != -1)
    return {};
  // The cards come in code order and their blocks mostly in file order: a
  // window of records read at once serves the next cards' questions.
  if (from < winFrom_ || from + n > winFrom_ + qint64(win_.size())) {
    const qint64 count = kcc_->count();
    if (from < 0 || from + n > count) {  // the file's own error
      spill_ = kcc_->readMany(from, n);
      return spill_;
    }
    // Read over the window's own memory: no fresh block, zeroed first, at
    // every refill.
    const qint64 m = std::min<qint64>(std::max<qint64>(n, 4096), count - from);
    win_.resize(size_t(m));
    winFrom_ = from;
    try {
      kcc_->file().readMany(from, m, win_.data());
    } catch (...) {
      win_.clear();  // a read that failed leaves no window
      throw;
    }
  }
  return {win_.data() + (from - winFrom_), size_t(n)};
}

int64_t TInitBazCollect::orderKey(double model) {
  const int32_t code = truncCode(model);
  return code < 0 ? -(int64_t(1) << 40) - int64_t(code) : int64_t(code);
}

size_t TInitBazCollect::firstOf(double Model) const {
  if (Model == -1) return 0;
  const int64_t key = orderKey(Model);
  const size_t n = items_.size();
  // The run just after the last answer is tried first; the first element
  // of a run is the one whose predecessor has another key.
  for (size_t j = hint_, end = std::min(n, hint_ + 3); j < end; ++j) {
    if (items_[j].key > key) break;
    if (items_[j].key == key) {
      if (j > 0 && items_[j - 1].key == key) break;
      hint_ = j;
      return j;
    }
  }
  auto it = std::lower_bound(items_.begin(), items_.end(), key, [](const Item& a, int64_t k) { return a.key < k; });
  if (it == items_.end() || it->key != key) return n;
  hint_ = static_cast<size_t>(it - items_.begin());
  return hint_;
}

long double TInitBazCollect::scan(Fig f, int32_t Pst, int32_t Sek, double Model, int32_t H, int32_t Size) {
  long double sum = 0;
  // The cards are sorted by code: only the run of the code can match.
  const int64_t key = Model == -1 ? 0 : orderKey(Model);
  for (size_t i = firstOf(Model); i < items_.size(); ++i) {
    const Baz& b = items_[i].e.bz;
    if (Model != -1 && items_[i].key != key) break;
    if (Model != -1 && b.model() != Model) continue;
    if (Pst != -1 && b.ps() != Pst) continue;
    if (Sek != -1 && b.sek() != Sek) continue;
    if (f == Fig::Kol && Size != 0 && b.size_code() != Size) continue;
    for (const Kcc& k : recordsOf(b.uk(), H)) {
      switch (f) {
        case Fig::Kol: sum += k.kol(); break;
        case Fig::RKol: sum += k.r_kol(); break;
        case Fig::SumZ: sum += static_cast<long double>(k.kol()) * b.z_c(); break;
        case Fig::SumU: sum += static_cast<long double>(k.kol()) * b.p_c(); break;
        case Fig::Box1: sum += k.box1(); break;
        case Fig::Box2: sum += k.box2(); break;
        case Fig::Box3: sum += k.box3(); break;
        case Fig::RBox1: sum += k.r_box1(); break;
        case Fig::RBox2: sum += k.r_box2(); break;
        case Fig::RBox3: sum += k.r_box3(); break;
      }
    }
  }
  return sum;
}

double TInitBazCollect::sqlSum(Fig f, int32_t Pst, int32_t Sek, double Model, int32_t H, int32_t Size) {
  if (f >= Fig::Box1) return 0;  // the database keeps no containers
  const TDmGoods::TRecInitSum s =
      DataModGoods().GetInitBazaSum(truncCode(Model), Pst, Sek, H, f == Fig::Kol ? Size : 0, -1, -1, -1);
  switch (f) {
    case Fig::Kol: return s.SumKol;
    case Fig::RKol: return s.SumRKol;
    case Fig::SumZ: return s.SumZ;
    default: return s.SumU;
  }
}

// The quantities and values are rounded as the store keeps them; the
// container counts are whole.
double FileServiceStorage::OpeningFigure(TInitBazCollect& c, int fig, int32_t Pst, int32_t Sek, double Model,
                                         int32_t H, int32_t Size) {
  const auto f = static_cast<TInitBazCollect::Fig>(fig);
  const long double v = c.scan(f, Pst, Sek, Model, H, Size);
  return f >= TInitBazCollect::Fig::Box1 ? static_cast<double>(static_cast<int32_t>(v)) : R48(v);
}

double SqlServiceStorage::OpeningFigure(TInitBazCollect& c, int fig, int32_t Pst, int32_t Sek, double Model,
                                        int32_t H, int32_t Size) {
  return c.sqlSum(static_cast<TInitBazCollect::Fig>(fig), Pst, Sek, Model, H, Size);
}

#define LMW_INIT_QUERY(Name, F, Type)                                                                    \
  Type TInitBazCollect::Name(int32_t Pst, int32_t Sek, double Model, int32_t H) {                        \
    return static_cast<Type>(serviceStorage().OpeningFigure(*this, static_cast<int>(F), Pst, Sek, Model, H, 0)); \
  }

double TInitBazCollect::Kol(int32_t Pst, int32_t Sek, double Model, int32_t H, int32_t Size) {
  return serviceStorage().OpeningFigure(*this, static_cast<int>(Fig::Kol), Pst, Sek, Model, H, Size);
}
LMW_INIT_QUERY(RKol, Fig::RKol, double)
LMW_INIT_QUERY(SumZ, Fig::SumZ, double)
LMW_INIT_QUERY(SumU, Fig::SumU, double)
LMW_INIT_QUERY(Box1, Fig::Box1, int32_t)
LMW_INIT_QUERY(Box2, Fig::Box2, int32_t)
LMW_INIT_QUERY(Box3, Fig::Box3, int32_t)
LMW_INIT_QUERY(RBox1, Fig::RBox1, int32_t)
LMW_INIT_QUERY(RBox2, Fig::RBox2, int32_t)
LMW_INIT_QUERY(RBox3, Fig::RBox3, int32_t)
#undef LMW_INIT_QUERY

void TInitBazCollect::ReadKolSum(int32_t Pst, int32_t H, double Model, double& Kol, double& SumZ, double& SumU) {
  serviceStorage().OpeningKolSum(*this, Pst, H, Model, Kol, SumZ, SumU);
}

void SqlServiceStorage::OpeningKolSum(TInitBazCollect& c, int32_t Pst, int32_t H, double Model, double& Kol,
                                      double& SumZ, double& SumU) {
  if (Model == -1) {
    const TDmGoods::TRecInitSum s = DataModGoods().GetInitBazaSum(-1, Pst, -1, H, 0, -1, -1, -1);
    Kol = s.SumKol, SumZ = s.SumZ, SumU = s.SumU;
    return;
  }
  // One grouped read instead of one aggregate per goods code.
  if (!c.sumsHeld_ || c.sumsPst_ != Pst || c.sumsH_ != H) {
    c.sums_.clear();
    for (const auto& [model, s] : DataModGoods().GetInitBazaSumByModel(Pst, H)) c.sums_[model] = {s.SumKol, s.SumZ, s.SumU};
    c.sumsHeld_ = true, c.sumsPst_ = Pst, c.sumsH_ = H;
  }
  const auto it = c.sums_.find(truncCode(Model));
  const TInitBazCollect::Sums s = it == c.sums_.end() ? TInitBazCollect::Sums{} : it->second;
  Kol = s.kol, SumZ = s.z, SumU = s.u;
}

void FileServiceStorage::OpeningKolSum(TInitBazCollect& c, int32_t Pst, int32_t H, double Model, double& Kol,
                                       double& SumZ, double& SumU) {
  const int64_t key = Model == -1 ? 0 : TInitBazCollect::orderKey(Model);
  sumKolOf(
      c.firstOf(Model), c.items_.size(), key, Model, Pst, -1, [&c](size_t i) -> const Baz& { return c.items_[i].e.bz; },
      [&c](size_t i) { return c.items_[i].key; }, [&c, H](int32_t uk) { return c.recordsOf(uk, H); }, Kol, SumZ, SumU);
}

OpeningInPlace::OpeningInPlace(TDateTime D_) {
  if (!flatStoreLockHeld()) return;
  QString bz, kc;
  openingPaths(D_, bz, kc);
  cardsMap_ = fs::mapKept(bz);
  recordsMap_ = fs::mapKept(kc);
  if (!cardsMap_ || !recordsMap_) return;
  cards_ = cardsMap_->data(), records_ = recordsMap_->data();
  count_ = qint64(cardsMap_->size()) / Baz::kSize;
  const qint64 records = qint64(recordsMap_->size()) / Kcc::kSize, accounts = qint64(globals().KSMax) + 1;
  // The collection orders its cards by code (a stable sort): in place they
  // must lie in that order already, each with its accounts' records.
  if (accounts < 1) return;
  keys_.resize(size_t(count_));
  int64_t last = std::numeric_limits<int64_t>::min();
  for (qint64 i = 0; i < count_; ++i) {
    const Baz& b = card(i);
    const int64_t key = TInitBazCollect::orderKey(b.model());
    const qint64 uk = b.uk();
    if (key < last || uk < 0 || uk + accounts > records) return;
    keys_[size_t(i)] = last = key;
  }
  ready_ = true;
}

OpeningInPlace::~OpeningInPlace() = default;

void OpeningInPlace::ReadKolSum(qint64 i, int32_t Pst, int32_t Sek, double Model, int32_t H, double& Kol,
                                double& SumZ, double& SumU) const {
  const int64_t key = TInitBazCollect::orderKey(Model);
  size_t from = size_t(i);
  while (from > 0 && keys_[from - 1] == key) --from;
  // The records recordsOf(uk, H) gives: one account's, every account's
  // with -1, none of an account past the last.
  const int ks = globals().KSMax;
  const qint64 at = H >= 0 && H <= ks ? H : 0;
  const size_t count = H == -1 ? size_t(ks) + 1 : H >= 0 && H <= ks ? 1 : 0;
  sumKolOf(
      from, size_t(count_), key, Model, Pst, Sek, [this](size_t j) -> const Baz& { return card(qint64(j)); },
      [this](size_t j) { return keys_[j]; },
      [this, at, count](int32_t uk) {
        return std::span<const Kcc>(reinterpret_cast<const Kcc*>(records_ + (qint64(uk) + at) * Kcc::kSize), count);
      },
      Kol, SumZ, SumU);
}

double TInitBazCollect::ReadKol(int32_t Pst, int32_t H, double Model, double CenZ, double CenU, int32_t DtPr,
                                int32_t Sek) {
  return serviceStorage().OpeningKol(*this, Pst, H, Model, CenZ, CenU, DtPr, Sek);
}

double SqlServiceStorage::OpeningKol(TInitBazCollect&, int32_t Pst, int32_t H, double Model, double CenZ,
                                     double CenU, int32_t DtPr, int32_t Sek) {
  return DataModGoods()
      .GetInitBazaSum(truncCode(Model), Pst, Sek, H, 0, CenZ, CenU, DtPr != -1 ? PackDateToDate(DtPr) : -1)
      .SumKol;
}

double FileServiceStorage::OpeningKol(TInitBazCollect& c, int32_t Pst, int32_t H, double Model, double CenZ,
                                      double CenU, int32_t DtPr, int32_t Sek) {
  long double k = 0;
  const int64_t key = Model == -1 ? 0 : TInitBazCollect::orderKey(Model);
  for (size_t i = c.firstOf(Model); i < c.items_.size(); ++i) {
    const Baz& b = c.items_[i].e.bz;
    if (Model != -1 && c.items_[i].key != key) break;
    if ((Model != -1 && b.model() != Model) || (Pst != -1 && b.ps() != Pst) || (Sek != -1 && b.sek() != Sek)) continue;
    // A negative price and the production date -1 take any, as the database's sum does.
    if ((CenZ >= 0 && b.z_c() != CenZ) || (CenU >= 0 && b.p_c() != CenU) || (DtPr != -1 && b.dt_pr() != DtPr)) continue;
    for (const Kcc& r : c.recordsOf(b.uk(), H)) k += r.kol();
  }
  return R48(k);
}

void TInitBazCollect::ReadRecKolSum(const Baz& b, int32_t hh, int32_t ID, double& Kol, double& SumZ, double& SumU) {
  Kol = GetKol(b.uk(), ID, hh);
  serviceStorage().OpeningRecSums(*this, b, hh, Kol, SumZ, SumU);
}

void SqlServiceStorage::OpeningRecSums(TInitBazCollect&, const Baz& b, int32_t, double Kol, double& SumZ,
                                       double& SumU) {
  SumZ = Kol * b.z_c();
  SumU = Kol * b.p_c();
}

void FileServiceStorage::OpeningRecSums(TInitBazCollect& c, const Baz& b, int32_t hh, double, double& SumZ,
                                        double& SumU) {
  long double z = 0, u = 0;
  for (const Kcc& r : c.recordsOf(b.uk(), hh)) {
    z += static_cast<long double>(r.kol()) * b.z_c();
    u += static_cast<long double>(r.kol()) * b.p_c();
  }
  SumZ = R48(z);
  SumU = R48(u);
}

double TInitBazCollect::GetKol(int32_t uk, int32_t ID, int32_t hh) {
  return serviceStorage().OpeningCardKol(*this, uk, ID, hh);
}

double SqlServiceStorage::OpeningCardKol(TInitBazCollect&, int32_t, int32_t ID, int32_t hh) {
  return DataModGoods().GetInitBazaKol(ID, hh);
}

double FileServiceStorage::OpeningCardKol(TInitBazCollect& c, int32_t uk, int32_t, int32_t hh) {
  long double k = 0;
  for (const Kcc& r : c.recordsOf(uk, hh)) k += r.kol();
  return R48(k);
}

// ---- the current collection and the one-shot questions ----

namespace {

// The collection stays made between a close and the next open, so that the
// next report loads its cards into the memory the last one had instead of
// asking the system for it (and touching it afresh) at every run; once no
// window wants memory, a closed one goes.
struct Current {
  std::unique_ptr<TInitBazCollect> c;
  bool open = false;
};
Current& current() {
  static Current c;
  return c;
}
void dropClosed() {
  Current& cur = current();
  if (!cur.open) cur.c.reset();
}

template <class T, class Fn>
T oneShot(Fn fn) {
  OpenInitBaz(0);
  struct Closer {
    ~Closer() { CloseInitBaz(); }
  } closer;
  return fn(*CurInitBaz());
}

struct InitSums {
  bool computed = false;
  std::array<double, 101> z{}, u{};
  std::array<std::array<int32_t, 101>, 3> box{};
};
InitSums& initSums() {
  static InitSums s;
  return s;
}

}  // namespace

TInitBazCollect* CurInitBaz() { return current().open ? current().c.get() : nullptr; }

void OpenInitBaz(TDateTime D_) {
  Current& cur = current();
  if (cur.c) {
    cur.c->Clos();
  } else {
    static const bool dropsWhenIdle = (sys::AddIdleSpare(dropClosed), true);
    (void)dropsWhenIdle;
    cur.c = std::make_unique<TInitBazCollect>();
  }
  // Current from here on, as it was when an open raised before.
  cur.open = true;
  cur.c->Open(D_);
}

void CloseInitBaz() {
  Current& cur = current();
  if (cur.c) cur.c->Clos();
  cur.open = false;
}

double GetInitKol(int32_t Pst, int32_t Sek, int32_t H, double Model, int32_t Size) {
  return oneShot<double>([&](TInitBazCollect& c) { return c.Kol(Pst, Sek, Model, H, Size); });
}
double GetInitRKol(int32_t Pst, int32_t Sek, int32_t H, double Model) {
  return oneShot<double>([&](TInitBazCollect& c) { return c.RKol(Pst, Sek, Model, H); });
}

#define LMW_INIT_BOX(Name, Method)                                                                   \
  int32_t Name(int32_t Pst, int32_t Sek, int32_t H, double Model) {                                  \
    if (!serviceStorage().KeepsBoxes()) return 0;                                                    \
    return oneShot<int32_t>([&](TInitBazCollect& c) { return c.Method(Pst, Sek, Model, H); });      \
  }
LMW_INIT_BOX(GetInitBox1, Box1)
LMW_INIT_BOX(GetInitBox2, Box2)
LMW_INIT_BOX(GetInitBox3, Box3)
LMW_INIT_BOX(GetInitRBox1, RBox1)
LMW_INIT_BOX(GetInitRBox2, RBox2)
LMW_INIT_BOX(GetInitRBox3, RBox3)
#undef LMW_INIT_BOX

void CalcInitSumKS() {
  InitSums& s = initSums();
  if (s.computed) return;
  InitSums fresh;
  const int ks = std::min(globals().KSMax, 100);
  serviceStorage().OpeningTotals(ks, fresh.z, fresh.u, fresh.box);
  fresh.computed = true;
  s = fresh;
}

double GetInitSumZKS(int32_t n) { return n >= 0 && n <= 100 ? initSums().z[size_t(n)] : 0; }
double GetInitSumUKS(int32_t n) { return n >= 0 && n <= 100 ? initSums().u[size_t(n)] : 0; }
int32_t GetInitBoxKS(int32_t k, int32_t n) {
  if (n < 0 || n > 100) return 0;
  if (k < 1 || k > 3) throw std::out_of_range("container kind out of range");
  return initSums().box[size_t(k - 1)][size_t(n)];
}
void ForgetInitSumKS() { initSums() = InitSums{}; }

void SqlServiceStorage::OpeningTotals(int ks, std::array<double, 101>& z, std::array<double, 101>& u,
                                      std::array<std::array<int32_t, 101>, 3>&) {
  for (int h = 0; h <= ks; ++h) DataModGoods().GetSumInitBaza(h, z[size_t(h)], u[size_t(h)]);
}

void FileServiceStorage::OpeningTotals(int ks, std::array<double, 101>& z, std::array<double, 101>& u,
                                       std::array<std::array<int32_t, 101>, 3>& box) {
  // Opened with checks: a missing file raises and the totals stay to do.
  TypedFile<Baz> baza(fileTable().initbaza);
  TypedFile<Kcc> kcc(fileTable().initb_kc);
  baza.open();
  kcc.open();
  std::array<long double, 101> lz{}, lu{};
  const qint64 n = baza.count();
  for (qint64 from = 0; from < n; from += 1024)
    for (const Baz& b : baza.readMany(from, std::min<qint64>(1024, n - from))) {
      const std::vector<Kcc> block = kcc.readMany(b.uk(), globals().KSMax + 1);
      for (int j = 0; j <= ks; ++j) {
        const Kcc& k = block[size_t(j)];
        lz[size_t(j)] += static_cast<long double>(k.kol()) * b.z_c();
        lu[size_t(j)] += static_cast<long double>(k.kol()) * b.p_c();
        box[0][size_t(j)] += k.box1();
        box[1][size_t(j)] += k.box2();
        box[2][size_t(j)] += k.box3();
      }
    }
  baza.close();
  kcc.close();
  for (size_t j = 0; j < 101; ++j) {
    z[j] = R48(lz[j]);
    u[j] = R48(lu[j]);
  }
}

// The database keeps no containers.
bool SqlServiceStorage::KeepsBoxes() const { return false; }
bool FileServiceStorage::KeepsBoxes() const { return true; }

}  // namespace lmw
