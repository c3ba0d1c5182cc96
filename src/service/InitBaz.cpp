#include "service/InitBaz.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "base/Dates.h"
#include "base/Globals.h"
#include "db/DataMod.h"
#include "model/goods/BzElem.h"
#include "model/RowHelpers.h"
#include "service/FastSnapshots.h"
#include "store/FileTable.h"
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

QByteArray TInitBazCollect::KeyOf(double model) {
  const int32_t code = truncCode(model);
  QByteArray k = QByteArray::number(std::abs(static_cast<qint64>(code))).rightJustified(10, '0');
  if (code < 0) k.prepend('-');
  return k;
}

void TInitBazCollect::Open(TDateTime D_) {
  win_.clear();
  winFrom_ = 0;
  sums_.clear();
  sumsHeld_ = false;
  if (!globals().FlagSQL) {
    QString bz = fileTable().initbaza.path, kc = fileTable().initb_kc.path;
    if (D_ > 0 && globals().DadezRep) {
      bz = FastFileName(1, D_);
      kc = FastFileName(2, D_);
    }
    ensureFile(bz, Baz::kSize);
    ensureFile(kc, Kcc::kSize);
    baza_ = std::make_unique<TypedFile<Baz>>(bz);
    kcc_ = std::make_unique<TypedFile<Kcc>>(kc);
    baza_->open();
    kcc_->open();
  }
  SetData();
}

void TInitBazCollect::SetData() {
  items_.clear();
  if (!globals().FlagSQL) {
    const qint64 n = baza_->count();
    items_.reserve(static_cast<size_t>(n));
    for (qint64 from = 0; from < n; from += 1024)
      for (const Baz& b : baza_->readMany(from, std::min<qint64>(1024, n - from)))
        items_.push_back({KeyOf(b.model()), TBazElement::Create01(b, 0)});
  } else {
    std::vector<TBzElem> rows;
    DataMod().SelectInitBaza(rows);
    items_.reserve(rows.size());
    for (const TBzElem& r : rows) items_.push_back({KeyOf(r.b.model()), TBazElement::Create01(r.b, r.ID)});
  }
  // The cards are large: order their places by key, then move each once.
  std::vector<size_t> order(items_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return items_[a].key < items_[b].key; });
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  for (size_t i : order) sorted.push_back(std::move(items_[i]));
  items_ = std::move(sorted);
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

std::vector<Kcc> TInitBazCollect::recordsOf(int32_t uk, int32_t H) {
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
    if (from < 0 || from + n > count) return kcc_->readMany(from, n);  // the file's own error
    win_ = kcc_->readMany(from, std::min<qint64>(std::max<qint64>(n, 4096), count - from));
    winFrom_ = from;
  }
  const auto at = win_.begin() + (from - winFrom_);
  return std::vector<Kcc>(at, at + n);
}

size_t TInitBazCollect::firstOf(double Model) const {
  if (Model == -1) return 0;
  const QByteArray key = KeyOf(Model);
  auto it = std::lower_bound(items_.begin(), items_.end(), key, [](const Item& a, const QByteArray& k) { return a.key < k; });
  return it != items_.end() && it->key == key ? static_cast<size_t>(it - items_.begin()) : items_.size();
}

long double TInitBazCollect::scan(Fig f, int32_t Pst, int32_t Sek, double Model, int32_t H, int32_t Size) {
  long double sum = 0;
  // The cards are sorted by code: only the run of the code can match.
  const QByteArray key = Model == -1 ? QByteArray() : KeyOf(Model);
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
  const TDataMod::TRecInitSum s =
      DataMod().GetInitBazaSum(truncCode(Model), Pst, Sek, H, f == Fig::Kol ? Size : 0, -1, -1, -1);
  switch (f) {
    case Fig::Kol: return s.SumKol;
    case Fig::RKol: return s.SumRKol;
    case Fig::SumZ: return s.SumZ;
    default: return s.SumU;
  }
}

#define LMW_INIT_QUERY(Name, F, Type)                                                   \
  Type TInitBazCollect::Name(int32_t Pst, int32_t Sek, double Model, int32_t H) {       \
    if (globals().FlagSQL) return static_cast<Type>(sqlSum(F, Pst, Sek, Model, H, 0));   \
    return static_cast<Type>(scan(F, Pst, Sek, Model, H, 0));                            \
  }

double TInitBazCollect::Kol(int32_t Pst, int32_t Sek, double Model, int32_t H, int32_t Size) {
  if (globals().FlagSQL) return sqlSum(Fig::Kol, Pst, Sek, Model, H, Size);
  return R48(scan(Fig::Kol, Pst, Sek, Model, H, Size));
}
double TInitBazCollect::RKol(int32_t Pst, int32_t Sek, double Model, int32_t H) {
  if (globals().FlagSQL) return sqlSum(Fig::RKol, Pst, Sek, Model, H, 0);
  return R48(scan(Fig::RKol, Pst, Sek, Model, H, 0));
}
double TInitBazCollect::SumZ(int32_t Pst, int32_t Sek, double Model, int32_t H) {
  if (globals().FlagSQL) return sqlSum(Fig::SumZ, Pst, Sek, Model, H, 0);
  return R48(scan(Fig::SumZ, Pst, Sek, Model, H, 0));
}
double TInitBazCollect::SumU(int32_t Pst, int32_t Sek, double Model, int32_t H) {
  if (globals().FlagSQL) return sqlSum(Fig::SumU, Pst, Sek, Model, H, 0);
  return R48(scan(Fig::SumU, Pst, Sek, Model, H, 0));
}
LMW_INIT_QUERY(Box1, Fig::Box1, int32_t)
LMW_INIT_QUERY(Box2, Fig::Box2, int32_t)
LMW_INIT_QUERY(Box3, Fig::Box3, int32_t)
LMW_INIT_QUERY(RBox1, Fig::RBox1, int32_t)
LMW_INIT_QUERY(RBox2, Fig::RBox2, int32_t)
LMW_INIT_QUERY(RBox3, Fig::RBox3, int32_t)
#undef LMW_INIT_QUERY

void TInitBazCollect::ReadKolSum(int32_t Pst, int32_t H, double Model, double& Kol, double& SumZ, double& SumU) {
  if (globals().FlagSQL) {
    if (Model == -1) {
      const TDataMod::TRecInitSum s = DataMod().GetInitBazaSum(-1, Pst, -1, H, 0, -1, -1, -1);
      Kol = s.SumKol, SumZ = s.SumZ, SumU = s.SumU;
      return;
    }
    // One grouped read instead of one aggregate per goods code.
    if (!sumsHeld_ || sumsPst_ != Pst || sumsH_ != H) {
      sums_.clear();
      for (const auto& [model, s] : DataMod().GetInitBazaSumByModel(Pst, H)) sums_[model] = {s.SumKol, s.SumZ, s.SumU};
      sumsHeld_ = true, sumsPst_ = Pst, sumsH_ = H;
    }
    const auto it = sums_.find(truncCode(Model));
    const Sums s = it == sums_.end() ? Sums{} : it->second;
    Kol = s.kol, SumZ = s.z, SumU = s.u;
    return;
  }
  long double k = 0, z = 0, u = 0;
  const QByteArray key = Model == -1 ? QByteArray() : KeyOf(Model);
  for (size_t i = firstOf(Model); i < items_.size(); ++i) {
    const Baz& b = items_[i].e.bz;
    if (Model != -1 && items_[i].key != key) break;
    if ((Model != -1 && b.model() != Model) || (Pst != -1 && b.ps() != Pst)) continue;
    for (const Kcc& r : recordsOf(b.uk(), H)) {
      k += r.kol();
      z += static_cast<long double>(r.kol()) * b.z_c();
      u += static_cast<long double>(r.kol()) * b.p_c();
    }
  }
  Kol = R48(k);
  SumZ = R48(z);
  SumU = R48(u);
}

double TInitBazCollect::ReadKol(int32_t Pst, int32_t H, double Model, double CenZ, double CenU, int32_t DtPr,
                                int32_t Sek) {
  if (globals().FlagSQL)
    return DataMod()
        .GetInitBazaSum(truncCode(Model), Pst, Sek, H, 0, CenZ, CenU, DtPr != -1 ? PackDateToDate(DtPr) : -1)
        .SumKol;
  long double k = 0;
  const QByteArray key = Model == -1 ? QByteArray() : KeyOf(Model);
  for (size_t i = firstOf(Model); i < items_.size(); ++i) {
    const Baz& b = items_[i].e.bz;
    if (Model != -1 && items_[i].key != key) break;
    if ((Model != -1 && b.model() != Model) || (Pst != -1 && b.ps() != Pst) || (Sek != -1 && b.sek() != Sek)) continue;
    // A negative price and the production date -1 take any, as the database's sum does.
    if ((CenZ >= 0 && b.z_c() != CenZ) || (CenU >= 0 && b.p_c() != CenU) || (DtPr != -1 && b.dt_pr() != DtPr)) continue;
    for (const Kcc& r : recordsOf(b.uk(), H)) k += r.kol();
  }
  return R48(k);
}

void TInitBazCollect::ReadRecKolSum(const Baz& b, int32_t hh, int32_t ID, double& Kol, double& SumZ, double& SumU) {
  Kol = GetKol(b.uk(), ID, hh);
  if (globals().FlagSQL) {
    SumZ = Kol * b.z_c();
    SumU = Kol * b.p_c();
    return;
  }
  long double z = 0, u = 0;
  for (const Kcc& r : recordsOf(b.uk(), hh)) {
    z += static_cast<long double>(r.kol()) * b.z_c();
    u += static_cast<long double>(r.kol()) * b.p_c();
  }
  SumZ = R48(z);
  SumU = R48(u);
}

double TInitBazCollect::GetKol(int32_t uk, int32_t ID, int32_t hh) {
  if (globals().FlagSQL) return DataMod().GetInitBazaKol(ID, hh);
  long double k = 0;
  for (const Kcc& r : recordsOf(uk, hh)) k += r.kol();
  return R48(k);
}

// ---- the current collection and the one-shot questions ----

namespace {

std::unique_ptr<TInitBazCollect>& current() {
  static std::unique_ptr<TInitBazCollect> c;
  return c;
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

TInitBazCollect* CurInitBaz() { return current().get(); }

void OpenInitBaz(TDateTime D_) {
  current() = std::make_unique<TInitBazCollect>();
  current()->Open(D_);
}

void CloseInitBaz() { current().reset(); }

double GetInitKol(int32_t Pst, int32_t Sek, int32_t H, double Model, int32_t Size) {
  return oneShot<double>([&](TInitBazCollect& c) { return c.Kol(Pst, Sek, Model, H, Size); });
}
double GetInitRKol(int32_t Pst, int32_t Sek, int32_t H, double Model) {
  return oneShot<double>([&](TInitBazCollect& c) { return c.RKol(Pst, Sek, Model, H); });
}

#define LMW_INIT_BOX(Name, Method)                                                                   \
  int32_t Name(int32_t Pst, int32_t Sek, int32_t H, double Model) {                                  \
    if (globals().FlagSQL) return 0;                                                                 \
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
  if (globals().FlagSQL) {
    for (int h = 0; h <= ks; ++h) DataMod().GetSumInitBaza(h, fresh.z[size_t(h)], fresh.u[size_t(h)]);
  } else {
    // Opened with checks: a missing file raises and the totals stay to do.
    TypedFile<Baz> baza(fileTable().initbaza);
    TypedFile<Kcc> kcc(fileTable().initb_kc);
    baza.open();
    kcc.open();
    std::array<long double, 101> z{}, u{};
    const qint64 n = baza.count();
    for (qint64 from = 0; from < n; from += 1024)
      for (const Baz& b : baza.readMany(from, std::min<qint64>(1024, n - from))) {
        const std::vector<Kcc> block = kcc.readMany(b.uk(), globals().KSMax + 1);
        for (int j = 0; j <= ks; ++j) {
          const Kcc& k = block[size_t(j)];
          z[size_t(j)] += static_cast<long double>(k.kol()) * b.z_c();
          u[size_t(j)] += static_cast<long double>(k.kol()) * b.p_c();
          fresh.box[0][size_t(j)] += k.box1();
          fresh.box[1][size_t(j)] += k.box2();
          fresh.box[2][size_t(j)] += k.box3();
        }
      }
    baza.close();
    kcc.close();
    for (size_t j = 0; j < 101; ++j) {
      fresh.z[j] = R48(z[j]);
      fresh.u[j] = R48(u[j]);
    }
  }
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

}  // namespace lmw
